// Every operation of dorvane-format over every corpus document, alone and
// all together, with every option of the table run set: no output has a
// schema violation (as strictly as Word reads a file) that its input did
// not have. The operations run in this process; the checker runs once
// over the folder of outputs.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <future>
#include <map>
#include <sstream>

#include "automation/Instances.h"
#include "platform/Paths.h"
#include "tests/common/SchemaCheck.h"
#include "tests/common/TestSupport.h"
#include "tools/format/BatchRun.h"
#include "tools/format/FormatArguments.h"

namespace dorvane::tools {
namespace {

namespace fs = std::filesystem;
using ::dorvane::testing::Violations;

// Every field of the table run away from its opening value, and the body
// text layout's fields set.
const std::vector<std::string> kEveryOption = {
    "Combo1=1.5", "Combo2=仿宋_GB2312", "Combo3=五号", "Combo4=0.5", "Combo5=0.3", "Combo6=0.4",
    "Combo7=指定宽度", "Combo13=14", "Combo8=0.55", "Combo9=居中 黑体", "Combo10=居左",
    "Combo11=数字居右,其他居中", "Combo12=Arial Narrow", "Check2=1", "Check3=1", "Check4=1", "Check5=1",
    "Check6=1", "LineStyle1=7", "LineWidth1=12", "LineStyle2=1", "LineWidth2=4", "LineStyle3=3",
    "LineWidth3=6", "Combo15=0.5", "Combo20=0.5", "Combo19=1.5", "Combo17=小四", "Combo18=宋体",
    "Combo16=2.0", "Combo14=Times New Roman"};

struct Combination {
    std::string name;                      // the output folder
    std::vector<std::string> operations;   // none: opened and saved
    std::vector<std::string> extraOptions;  // after kEveryOption
};

const std::vector<Combination> kCombinations = {
    {"saved", {}, {}},
    {"tables", {"--tables"}, {}},
    {"body", {"--format-body"}, {}},
    {"sheets", {"--convert-embedded-sheets"}, {}},
    {"rows", {"--remove-empty-rows"}, {}},
    {"fields", {"--unlink-fields"}, {}},
    {"sections", {"--remove-section-breaks"}, {}},
    {"all",
     {"--convert-embedded-sheets", "--tables", "--format-body", "--remove-empty-rows", "--unlink-fields",
      "--remove-section-breaks"},
     {"Combo7=调整到页面宽度"}},
};

std::vector<fs::path> CorpusDocuments() {
    std::vector<fs::path> files;
    auto dir = ::dorvane::testing::CorpusDir();
    if (!dir || !fs::is_directory(*dir / "docx")) return files;
    for (const auto& entry : fs::directory_iterator(*dir / "docx"))
        if (entry.path().extension() == ".docx") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

FormatArguments ArgumentsFor(const Combination& c, const std::vector<fs::path>& inputs, const fs::path& out) {
    std::vector<std::string> args;
    for (const auto& list : {kEveryOption, c.extraOptions})
        for (const std::string& option : list) args.insert(args.end(), {"--set", option});
    args.insert(args.end(), c.operations.begin(), c.operations.end());
    for (const fs::path& input : inputs) args.push_back(input.string());
    args.insert(args.end(), {"--out-dir", out.string()});
    FormatArguments arguments = ParseFormatArguments(args);
    if (c.operations.empty()) arguments.operations.clear();  // else --tables alone
    return arguments;
}

// The outputs of one input, by combination, and the files to check: an
// output identical to an earlier one of the same input is checked once.
struct Outputs {
    std::map<std::string, fs::path> byCombination;
    std::vector<fs::path> distinct;
    std::vector<std::string> contents;

    const fs::path& Add(const std::string& combination, const fs::path& file) {
        std::string bytes = platform::ReadFile(file);
        auto same = std::find(contents.begin(), contents.end(), bytes);
        if (same == contents.end()) {
            distinct.push_back(file);
            contents.push_back(std::move(bytes));
            return byCombination[combination] = file;
        }
        return byCombination[combination] = distinct[static_cast<std::size_t>(same - contents.begin())];
    }
};

TEST(SchemaCorpus, NoOperationAddsAViolationToAnyDocument) {
    auto checker = ::dorvane::testing::SchemaChecker();
    auto inputs = CorpusDocuments();
    if (inputs.empty() || !checker) GTEST_SKIP() << "corpus or schema checker (python3) absent";
    // The inputs are checked on one core while the operations run on the other.
    auto checkingInputs = std::async(std::launch::async,
                                     [&] { return ::dorvane::testing::CheckSchema(*checker, inputs, 1); });
    ::dorvane::testing::TempDir dir;
    auto app = CreateWordApplication();
    for (const Combination& c : kCombinations) {
        std::ostringstream out, err;
        RunBatch(*app, ArgumentsFor(c, inputs, dir / c.name), out, err);
    }
    app->Quit();

    std::map<fs::path, Outputs> outputs;
    std::vector<fs::path> toCheck;
    for (const fs::path& input : inputs) {
        for (const Combination& c : kCombinations) {
            fs::path file = dir / c.name / input.filename();
            if (fs::exists(file)) outputs[input].Add(c.name, file);
        }
        if (!outputs.count(input)) continue;  // damaged or encrypted: never opened
        toCheck.insert(toCheck.end(), outputs[input].distinct.begin(), outputs[input].distinct.end());
    }
    ASSERT_GT(outputs.size(), 20u);
    auto violations = ::dorvane::testing::CheckSchema(*checker, toCheck);
    for (auto& [input, found] : checkingInputs.get()) violations[input] = std::move(found);

    for (const auto& [input, out] : outputs) {
        // An operation that failed on a document writes nothing for it.
        EXPECT_EQ(out.byCombination.size(), kCombinations.size()) << input.filename();
        for (const auto& [combination, file] : out.byCombination) {
            Violations added = ::dorvane::testing::AddedViolations(violations[input], violations[file]);
            std::string listing;
            for (const std::string& v : added) listing += "\n  " + v;
            EXPECT_TRUE(added.empty()) << input.filename() << " after " << combination << ":" << listing;
        }
    }
}

}  // namespace
}  // namespace dorvane::tools
