// Every file of the hostile folder through dorvane-format (every
// operation) and, for workbooks, dorvane-sum: each run ends with status 0,
// 1 or 2, says why when not 0, and writes no entry named outside the
// package. The time and peak memory of each run are printed, not asserted
// (they are goals of the programs, measured here by the runner).

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>


#include "automation/embedded/package/EntryName.h"
#include "platform/Paths.h"
#include "tests/common/TestSupport.h"
#include "tests/common/ZipEntries.h"
#include "tests/common/XlsxFixture.h"

namespace fs = std::filesystem;
using dorvane::testing::EntryNamesOf;

namespace {

// A run that takes longer is stopped: a hang, not a slow refusal.
constexpr int kStopAfterSeconds = 120;
// Nor may it take more address space than this.
constexpr rlim_t kAddressSpace = rlim_t{4} << 30;

struct Outcome {
    int status = -1;  // exit status, -1 when killed by a signal
    int signal = 0;
    std::string err;
    double seconds = 0;
    long peakKiB = 0;
};

// Runs `program` with `args`, standard output and error into files of
// `dir`; waits for it (stopping it past kStopAfterSeconds).
Outcome RunProgram(const std::string& program, const std::vector<std::string>& args, const fs::path& dir) {
    const fs::path out = dir / "stdout", err = dir / "stderr";
    const auto start = std::chrono::steady_clock::now();
    std::fflush(stdout);
    std::fflush(stderr);
    pid_t child = ::fork();
    if (child == 0) {
        std::freopen(out.c_str(), "w", stdout);
        std::freopen(err.c_str(), "w", stderr);
        dorvane::testing::UseLanguage(dorvane::testing::ToolLanguage::English);
        ::alarm(kStopAfterSeconds);  // SIGALRM ends it
        // Spares the machine a run that grows without bound.
        struct rlimit memory {kAddressSpace, kAddressSpace};
        ::setrlimit(RLIMIT_AS, &memory);
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    Outcome outcome;
    int status = 0;
    struct rusage usage {};
    ::wait4(child, &status, 0, &usage);
    outcome.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    outcome.peakKiB = usage.ru_maxrss;
    if (WIFEXITED(status)) outcome.status = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) outcome.signal = WTERMSIG(status);
    outcome.err = dorvane::platform::ReadFile(err);
    return outcome;
}

void ExpectCleanEnd(const Outcome& o, const std::string& what) {
    std::printf("  %-60s status %d, %.2f s, peak %.0f MiB\n", what.c_str(), o.status, o.seconds, o.peakKiB / 1024.0);
    EXPECT_EQ(o.signal, 0) << what << " ended by signal " << o.signal << "\n" << o.err;
    EXPECT_TRUE(o.status == 0 || o.status == 1 || o.status == 2) << what << " status " << o.status;
    if (o.status != 0) {
        EXPECT_FALSE(o.err.empty()) << what << " failed without a message";
    }
}

void ExpectOnlyPackageNames(const fs::path& file) {
    for (const std::string& name : EntryNamesOf(file)) {
        EXPECT_TRUE(dorvane::embedded::PartNameOfEntry(name)) << file << " holds entry " << name;
        EXPECT_EQ(name.find('\\'), std::string::npos) << file << " holds entry " << name;
    }
}

const std::vector<std::string> kEveryOperation = {"--tables",           "--format-body",   "--convert-embedded-sheets",
                                                  "--remove-empty-rows", "--unlink-fields", "--remove-section-breaks"};

Outcome FormatEverything(const fs::path& input, const fs::path& output, const fs::path& dir) {
    std::vector<std::string> args = kEveryOperation;
    args.push_back(input.string());
    args.push_back("-o");
    args.push_back(output.string());
    return RunProgram(DORVANE_FORMAT_PROGRAM, args, dir);
}

// Adds up A1:D10 of the first sheet of `source`, the one workbook of the
// summary folder beside a small result workbook.
Outcome SumOne(const fs::path& source, const fs::path& dir) {
    const fs::path workspace = dir / "workspace";
    fs::remove_all(workspace);
    fs::create_directories(workspace / "自动汇总");
    dorvane::testing::XlsxFixture().Sheet("Sheet1", "").Write(workspace / "result.xlsx");
    fs::copy_file(source, workspace / "自动汇总" / source.filename());
    return RunProgram(DORVANE_SUM_PROGRAM,
                      {(workspace / "result.xlsx").string(), "--sheet", "1", "--range", "A1:D10", "-o",
                       (dir / "sum.xlsx").string()},
                      dir);
}

bool IsWorkbook(const fs::path& file) {
    std::string extension = file.extension().string();
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension.rfind(".xl", 0) == 0;
}

}  // namespace

TEST(HostileFiles, EveryFileEndsCleanlyThroughTheBatchPrograms) {
    const fs::path folder = DORVANE_HOSTILE_DIR;
    if (!fs::is_directory(folder)) GTEST_SKIP() << "no hostile files folder";
    dorvane::testing::TempDir dir;
    int files = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const fs::path file = entry.path();
        if (!entry.is_regular_file() || file.extension() == ".md") continue;
        ++files;
        if (IsWorkbook(file)) {
            ExpectCleanEnd(SumOne(file, dir.path()), "dorvane-sum " + file.filename().string());
        } else {
            const fs::path output = dir / ("out-" + file.filename().string());
            const Outcome o = FormatEverything(file, output, dir.path());
            ExpectCleanEnd(o, "dorvane-format " + file.filename().string());
            if (o.status == 0) ExpectOnlyPackageNames(output);
        }
    }
    EXPECT_GT(files, 0);
}

// A document whose zip holds entries named outside it: they are dropped,
// the tool says so, and the output holds only the document's parts.
TEST(HostileFiles, EntriesNamedOutsideTheDocumentAreDroppedWithAMessage) {
    dorvane::testing::TempDir dir;
    const std::string w = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
    dorvane::testing::WriteZip(
        dir / "in.docx",
        {{"[Content_Types].xml",
          "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
          "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
          "<Override PartName=\"/word/document.xml\" ContentType=\"application/"
          "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/></Types>"},
         {"word\\document.xml", "<w:document xmlns:w=\"" + w + "\"><w:body><w:p><w:r><w:t>正文</w:t></w:r></w:p>"
                                "<w:sectPr/></w:body></w:document>"},
         {"../../../tmp/marker.txt", "x"},
         {"/tmp/marker.txt", "x"},
         {"..\\..\\marker.txt", "x"},
         {"C:\\marker.txt", "x"}});
    const Outcome o = FormatEverything(dir / "in.docx", dir / "out.docx", dir.path());
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_NE(o.err.find("4 zip entries of the file are named outside the document"), std::string::npos) << o.err;
    EXPECT_NE(o.err.find("../../../tmp/marker.txt"), std::string::npos) << o.err;
    EXPECT_EQ(EntryNamesOf(dir / "out.docx"), (std::vector<std::string>{"[Content_Types].xml", "word/document.xml"}));
}
