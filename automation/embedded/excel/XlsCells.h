#pragma once

// The BIFF8 records of one cell's value: NUMBER for numbers and dates,
// BOOLERR for logical values and errors, LABEL or LABELSST for texts,
// BLANK for a formatted empty cell. Rows and columns from 1.

#include <cstdint>
#include <string>

#include "automation/excel/CellValue.h"

namespace dorvane::embedded::excel {

// Texts longer than this go to the shared string table: a LABEL record
// holds at most 255 characters.
constexpr std::size_t kMaxLabelCharacters = 255;

// The record of a value; a text as a LABEL record (at most 255
// characters, see above).
std::string XlsCellRecord(int row, int column, int xf, const dorvane::excel::CellValue& value);
// A LABELSST record naming shared string `index`.
std::string XlsSharedTextRecord(int row, int column, int xf, std::uint32_t index);
// The BOOLERR code of an error value ("#DIV/0!" -> 0x07); #N/A for codes
// Excel 97 does not know.
unsigned XlsErrorCode(const std::string& error);
// The eight result bytes a FORMULA record stores for `value`.
std::string XlsFormulaResult(const dorvane::excel::CellValue& value);

}  // namespace dorvane::embedded::excel
