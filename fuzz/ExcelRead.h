#pragma once

// Opens a workbook through the embedded Excel's public open path and reads
// every sheet's used range, cell by cell, as the summation reads them.

#include <string>

namespace dorvane::fuzz {

void OpenAndReadWorkbook(const std::string& file);

// Opens the workbook, changes a few cells (a number, a text, a formula, a
// cleared cell) and saves it under `copy`, whose extension chooses the
// format written; then opens and reads the copy.
void ChangeSaveAndReopen(const std::string& file, const std::string& copy);

}  // namespace dorvane::fuzz
