#pragma once

// The texts a user reads when the embedded office refuses something: in
// Chinese, each naming the file, table, row, cell or sheet it concerns.
// Throw sites hand them to AutomationError beside the technical reason;
// the windows show them as they are.

#include <string>
#include <string_view>

namespace dorvane::usertext {

// The file's name (without its folder) in Chinese quotes: “报告.docx”.
std::string QuotedFileName(std::string_view path);

// Opening a document or workbook.
std::string FileNotFound(std::string_view path);
std::string NotAFile(std::string_view path);
std::string FileUnreadable(std::string_view path);
// One of the three above, as the file system finds the file now.
std::string CannotRead(std::string_view path);
std::string NotAnOfficeFile(std::string_view path);
std::string PasswordProtectedOrOldFormat(std::string_view path);
std::string PasswordProtected(std::string_view path);
std::string DamagedFile(std::string_view path);
std::string DamagedPart(std::string_view path, std::string_view part);
std::string PartTooLarge(std::string_view path, std::string_view part);
std::string TooLargeToOpen(std::string_view path);
std::string PartTooComplex(std::string_view path, std::string_view part);
std::string NotAWordDocument(std::string_view path);
std::string NotAWorkbook(std::string_view path);

// Saving.
std::string CannotSave(std::string_view path);
std::string NoFileName();
std::string IsAFolder(std::string_view path);
std::string ReadOnlyFile(std::string_view path);
std::string OldFormatNotSaved(std::string_view path);
// What an .xls file cannot take.
std::string XlsSheetNotWritten(std::string_view path, std::string_view sheet);
std::string XlsSheetTooLarge(std::string_view path, std::string_view sheet);
std::string XlsFormulaNotWritten(std::string_view path, std::string_view sheet, std::string_view cell);
std::string XlsCellNotWritten(std::string_view path, std::string_view sheet, std::string_view cell);
std::string XlsSheetsChanged(std::string_view path);
std::string NeverSaved(std::string_view workbookName);
std::string FileHeldByAnotherWorkbook(std::string_view path);

// What must be running or open.
std::string WordNotStarted();
std::string ExcelNotStarted();
std::string NoDocumentOpen();
std::string DocumentClosed();
std::string WordQuit();
std::string NoWorkbookOpen();
std::string WorkbookClosed(std::string_view workbookName);
std::string ExcelNotRunning();
std::string ExcelQuit();

// Tables of a document. `index` 0 in InTable means the selected table.
std::string NoSuchTable(int index, int count);
std::string NotInTable();
std::string NoSuchCell(int row, int column);
std::string NoSuchRow(int index, int count);
std::string NoSuchColumn(int index, int count);
std::string VerticallyMergedRows();
std::string HorizontallyMergedColumns();
std::string InTable(int index, std::string_view message);

// Workbooks, sheets and cells.
std::string NoSuchSheet(int index, int count);
std::string HiddenSheet(std::string_view sheetName);
std::string ChartSheet(std::string_view sheetName);
std::string PartOfArrayFormula();
std::string CellTextTooLong();
std::string NumberOutOfRange();

// Objects inside a document.
std::string EmbeddedDataMissing();
std::string EmbeddedObjectNotWorkbook();
std::string NothingToPaste();
std::string PasteNeedsOneParagraph();
std::string PasteOverTableCells();
std::string FieldGone();

}  // namespace dorvane::usertext
