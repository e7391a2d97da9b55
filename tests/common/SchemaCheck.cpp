/*
 * Runs the external schema checker over saved documents in several background shell processes and
 * returns each file's violations. SchemaChecker finds the script and python3 first; CheckSchema
 * deals the files into shares, runs one checker per share with its standard output and error going
 * to files in a temporary folder, waits for all of them, then parses those files. AddedViolations
 * compares two lists of violations with element indices removed, so that violations whose elements
 * only moved are not counted as new.
 */
#include "tests/common/SchemaCheck.h"

#include <algorithm>
#include <cstdlib>
#include <regex>
#include <sstream>
#include <stdexcept>

#include "platform/Paths.h"
#include "tests/common/TestSupport.h"

namespace dorvane::testing {
namespace {

namespace fs = std::filesystem;

// "part /w:document[1]/w:body[1]: kind: detail" without "[1]".
std::string WithoutIndices(const std::string& violation) {
    // Strips every bracketed number, so "/w:body[1]/w:tbl[2]" becomes "/w:body/w:tbl".
    static const std::regex index(R"(\[[0-9]+\])");
    return std::regex_replace(violation, index, "");
}

// Reads the checker's lines "FILE: violation" for the files it was given.
void ReadViolations(const std::string& output, const std::vector<fs::path>& files,
                    std::map<fs::path, Violations>& out) {
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        for (const fs::path& file : files) {
            const std::string prefix = file.string() + ": ";
            // A line counts for the first file whose "path: " prefix it starts with; lines that
            // start with no file's prefix are dropped.
            if (line.compare(0, prefix.size(), prefix) == 0) {
                out[file].push_back(line.substr(prefix.size()));
                break;
            }
        }
    }
}

// Whether the checker's summary (on its error stream) names every file:
// it prints "FILE: N violation(s)" once a file is checked.
void RequireSummaries(const std::string& summaries, const std::vector<fs::path>& files) {
    for (const fs::path& file : files)
        if (summaries.find(file.string() + ": ") == std::string::npos)
            throw std::runtime_error("the schema checker did not report on " + file.string() + ":\n" + summaries);
}

}  // namespace

std::optional<fs::path> SchemaChecker() {
    auto corpus = CorpusDir();
    if (!corpus) return std::nullopt;
    fs::path script = corpus->parent_path() / "ooxml" / "check.py";
    std::error_code ec;
    if (!fs::is_regular_file(script, ec)) return std::nullopt;
    // std::system returns nonzero when python3 cannot be run, and then the tests that need the
    // checker skip.
    if (std::system("python3 -c pass >/dev/null 2>&1") != 0) return std::nullopt;
    return script;
}

std::map<fs::path, Violations> CheckSchema(const fs::path& checker, const std::vector<fs::path>& files,
                                           int processes) {
    TempDir dir;
    // The largest files first, dealt round so that the processes finish
    // close together.
    std::vector<fs::path> order = files;
    // Largest first; stable_sort keeps files of equal size in the order given. fs::file_size
    // throws if a file is missing.
    std::stable_sort(order.begin(), order.end(),
                     [](const fs::path& a, const fs::path& b) { return fs::file_size(a) > fs::file_size(b); });
    std::vector<std::vector<fs::path>> shares(static_cast<std::size_t>(std::max(processes, 1)));
    // Dealt in turn: with sizes ordered a, b, c and 2 processes, the first share gets a and c, the
    // second b.
    for (std::size_t i = 0; i < order.size(); ++i) shares[i % shares.size()].push_back(order[i]);
    std::string command;
    for (std::size_t k = 0; k < shares.size(); ++k) {
        // With fewer files than processes some shares stay empty and start no process.
        if (shares[k].empty()) continue;
        command += "python3 " + ShellQuote(checker.string());
        for (const fs::path& file : shares[k]) command += " " + ShellQuote(file.string());
        command += " >" + ShellQuote((dir / ("out" + std::to_string(k))).string());
        command += " 2>" + ShellQuote((dir / ("err" + std::to_string(k))).string()) + " & ";
    }
    command += "wait";
    // The exit status is not used, because violations also make it nonzero; the summaries on the
    // error stream show instead whether every file was checked.
    std::system(command.c_str());  // exits 1 when it finds violations
    std::map<fs::path, Violations> out;
    // Every file gets an entry, so a file with no violations maps to an empty list.
    for (const fs::path& file : files) out[file];
    for (std::size_t k = 0; k < shares.size(); ++k) {
        if (shares[k].empty()) continue;
        RequireSummaries(platform::ReadFile(dir / ("err" + std::to_string(k))), shares[k]);
        ReadViolations(platform::ReadFile(dir / ("out" + std::to_string(k))), shares[k], out);
    }
    return out;
}

Violations AddedViolations(const Violations& before, const Violations& after) {
    std::map<std::string, int> had;
    for (const std::string& v : before) ++had[WithoutIndices(v)];
    Violations added;
    for (const std::string& v : after)
        if (--had[WithoutIndices(v)] < 0) added.push_back(v);
    return added;
}

}  // namespace dorvane::testing
