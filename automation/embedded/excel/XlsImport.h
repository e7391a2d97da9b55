#pragma once

// Reading an Excel workbook of the versions before Excel 2007 (.xls: Excel
// 2 to Excel 97-2003) into a new in-memory .xlsx workbook holding its
// sheets, values, formulas (Excel 97 on) with their stored results,
// number formats, column widths, hidden sheets and merged cells.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "automation/embedded/excel/BiffWorkbook.h"
#include "automation/embedded/excel/WorkbookDocument.h"

namespace dorvane::embedded::excel {

// The workbook an .xls file's bytes hold: a compound file with a
// "Workbook" (Excel 97-2003) or "Book" (Excel 5 and 95) stream, or the bare
// stream of Excel 2 to 4. Throws std::runtime_error saying what is damaged
// (BiffTooLarge past `maxCells`).
BiffWorkbook ReadXls(std::string_view bytes, std::size_t maxCells = kMaxXlsCells);

// The workbook of an .xls file's bytes as a new in-memory workbook; `file`
// names it in messages (and names the one sheet of an Excel 2-4 file, as
// Excel does). Throws AutomationError(member, ...) naming the file and the
// reason.
std::unique_ptr<WorkbookDocument> ImportXls(std::string_view bytes, const std::filesystem::path& file,
                                            const std::string& member);

}  // namespace dorvane::embedded::excel
