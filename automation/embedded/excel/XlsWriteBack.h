#pragma once

// Saving a workbook read from an Excel 97-2003 (.xls, BIFF8) file back
// into that file's format. The compound file keeps every stream and
// storage; the "Workbook" stream keeps every record as read but the
// records of cells whose content changed: those are written anew, cells
// that got a value get records in row order, cleared cells lose theirs.
// What depends on the places of records (the sheets' places in the
// globals, the row index of each sheet, the sheet's dimensions) follows.

#include <string>
#include <string_view>

#include "automation/embedded/excel/WorkbookDocument.h"

namespace dorvane::embedded::excel {

// Whether `bytes` is an Excel 97-2003 workbook this writer can write back
// (a compound file with a BIFF8 "Workbook" stream).
bool IsBiff8Workbook(std::string_view bytes);

// The bytes of the file `original` with the cells of `document` as they
// are now. `file` names it in messages. Throws AutomationError(member,
// ...) naming the file, sheet and cell when something cannot be written
// back (a formula typed in, a cell inside a shared formula's range...):
// then nothing is written.
std::string XlsWrittenBack(const std::string& original, WorkbookDocument& document, const std::string& file,
                           const std::string& member);

}  // namespace dorvane::embedded::excel
