#pragma once

// The audit of a summation: one row per source added (its file, size,
// modification time, SHA-256, the sheet used, its subtotal over the region
// and its count of non-empty cells) and a last row with the grand total, so
// that a total can be traced to the files it came from. Written as CSV, or
// as a workbook when the file's name ends in .xlsx; headings in the user's
// language.

#include <filesystem>
#include <string>

#include "summary/Summation.h"

namespace dorvane::tools {

// The CSV text (UTF-8 with a byte-order mark, Chinese headings). `folder`
// holds the sources; their size, time and hash are taken from there.
std::string FormatSumAudit(const summary::SumResult& result, const std::filesystem::path& folder);

// Writes the audit atomically, as a workbook (its first sheet, sizes and
// figures as numbers) when the name ends in .xlsx, else as CSV; throws
// std::runtime_error naming the file.
void WriteSumAudit(const std::filesystem::path& file, const summary::SumResult& result,
                   const std::filesystem::path& folder);

}  // namespace dorvane::tools
