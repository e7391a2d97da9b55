#pragma once

// A workbook written as a new Excel 97-2003 (.xls, BIFF8) file: its
// worksheets with their values, number formats, column widths, hidden
// columns, merged cells and hidden sheets, in a compound file of one
// "Workbook" stream. Texts go to the shared string table, Chinese
// included.

#include <string>

#include "automation/embedded/excel/WorkbookDocument.h"

namespace dorvane::embedded::excel {

// The file's bytes. Throws AutomationError(member, ...) naming the file
// (`file`) and what cannot be written as .xls: a formula (this writer
// stores values), a chart sheet, a sheet beyond 65536 rows or 256 columns.
std::string NewXlsFile(WorkbookDocument& document, const std::string& file, const std::string& member);

}  // namespace dorvane::embedded::excel
