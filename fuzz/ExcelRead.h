#pragma once

// Opens a workbook through the embedded Excel's public open path and reads
// every sheet's used range, cell by cell, as the summation reads them.

#include <string>

namespace dorvane::fuzz {

void OpenAndReadWorkbook(const std::string& file);

}  // namespace dorvane::fuzz
