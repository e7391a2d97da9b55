#pragma once

// The record of a dorvane-format run that --report writes: one row per
// document with what was done to it. A count the run did not take (its
// operation was not named, or the document failed before it) is empty.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace dorvane::tools {

enum class DocumentStatus {
    Written,  // the output was written
    DryRun,   // every operation ran in memory; nothing was written
    Failed,   // read, processed or written with a failure; nothing written
};

struct DocumentRecord {
    std::string input;
    std::string output;
    DocumentStatus status = DocumentStatus::Failed;
    std::optional<int> tablesVisited, tablesFormatted, tablesSkipped;
    std::optional<int> rowsDeleted, fieldsUnlinked, sectionBreaksRemoved, worksheetsConverted;
    std::string message;  // the failure, for a failed document
};

// The report as CSV, its headings and statuses in the user's language
// (UTF-8 with a byte-order mark, so that a spreadsheet reads Chinese), or,
// for a name ending in .json, as a JSON array of objects with fixed keys.
std::string FormatReport(const std::vector<DocumentRecord>& records, bool json);

// Writes the report to `file`, JSON when its name ends in .json. Throws
// std::runtime_error naming the file when it cannot be written.
void WriteReport(const std::filesystem::path& file, const std::vector<DocumentRecord>& records);

}  // namespace dorvane::tools
