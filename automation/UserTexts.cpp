/*
 * Builds each user-facing sentence by joining fixed Chinese wording with a file name, sheet or
 * cell name, or decimal numbers, and returns a new string every time. Most file texts pass the
 * path through QuotedFileName, so only the bare name appears. CannotRead is the only function that
 * looks at the disk; it asks the file system which of three texts fits. The table helpers compose
 * with one another: NoSuchTable falls back to NotInTable, and InTable prefixes another text with
 * the table it concerns.
 */
#include "automation/UserTexts.h"

#include <filesystem>

namespace dorvane::usertext {
namespace {

// Plain decimal with no digit grouping; a negative number keeps its minus sign.
std::string Number(int n) { return std::to_string(n); }

}  // namespace

// Example: "C:\docs\报告.docx" splits at the last backslash and yields “报告.docx”. A path that ends
// in a separator, such as "dir/", leaves an empty name, so the whole path is quoted instead. An
// empty path gives empty quotes.
std::string QuotedFileName(std::string_view path) {
    // Both separators: a path may come in Windows form.
    const std::size_t slash = path.find_last_of("/\\");
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    return "“" + std::string(name.empty() ? path : name) + "”";
}

std::string FileNotFound(std::string_view path) { return "找不到文件" + QuotedFileName(path) + "。"; }

std::string NotAFile(std::string_view path) { return QuotedFileName(path) + "是文件夹，不是文件，无法打开。"; }

std::string FileUnreadable(std::string_view path) {
    return "无法读取文件" + QuotedFileName(path) + "：没有读取权限，或者文件正被占用。";
}

std::string CannotRead(std::string_view path) {
    // The error_code overloads keep the checks from throwing; an error during `exists` counts as
    // "not found".
    std::error_code ec;
    const std::filesystem::path file{std::string(path)};
    // The order matters: missing first, then folder, and otherwise the file is taken to exist but
    // be unreadable. This last case is assumed from the caller's failed read, not tested here.
    if (!std::filesystem::exists(file, ec)) return FileNotFound(path);
    if (std::filesystem::is_directory(file, ec)) return NotAFile(path);
    return FileUnreadable(path);
}

std::string NotAnOfficeFile(std::string_view path) {
    return QuotedFileName(path) + "不是 Word 文档（.docx）或 Excel 工作簿（.xlsx），或者文件已损坏，无法打开。";
}

std::string PasswordProtectedOrOldFormat(std::string_view path) {
    return QuotedFileName(path) +
           "设有打开密码，或者是旧版（97-2003）格式的文件，无法打开。请先取消密码，或另存为 .docx 文档后再打开。";
}

std::string PasswordProtected(std::string_view path) {
    return QuotedFileName(path) + "设有打开密码（已加密），无法打开。请先取消密码后再打开。";
}

std::string DamagedFile(std::string_view path) { return QuotedFileName(path) + "已损坏，无法读取。"; }

std::string DamagedPart(std::string_view path, std::string_view part) {
    return QuotedFileName(path) + "已损坏：其中的“" + std::string(part) + "”部分无法读取。";
}

std::string PartTooLarge(std::string_view path, std::string_view part) {
    return QuotedFileName(path) + "中的“" + std::string(part) + "”部分解压后过大，为安全起见不予打开。";
}

std::string PartTooComplex(std::string_view path, std::string_view part) {
    return QuotedFileName(path) + "中的“" + std::string(part) + "”部分结构过于复杂，不像真实的文档，为安全起见不予打开。";
}

std::string TooLargeToOpen(std::string_view path) {
    return QuotedFileName(path) + "太大（单元格太多），无法打开。";
}

std::string NotAWordDocument(std::string_view path) {
    return QuotedFileName(path) + "不是 Word 文档，或者其中的正文已损坏，无法打开。";
}

std::string NotAWorkbook(std::string_view path) {
    return QuotedFileName(path) + "不是 Excel 工作簿（.xlsx 或 .xls），无法打开。";
}

std::string CannotSave(std::string_view path) {
    return "无法保存" + QuotedFileName(path) + "：所在文件夹不能写入、磁盘已满或文件正被占用。原来的文件没有改动。";
}

std::string NoFileName() { return "没有给出文件名，无法保存。"; }

std::string IsAFolder(std::string_view path) { return QuotedFileName(path) + "是文件夹，不能保存为文件。"; }

std::string ReadOnlyFile(std::string_view path) {
    return QuotedFileName(path) + "是只读文件，不能在原处保存。请用“另存为”保存到别处。";
}

std::string OldFormatNotSaved(std::string_view path) {
    return QuotedFileName(path) + "是 Excel 95 或更早版本的工作簿，不能按原格式保存，文件保持原样。请用“另存为”保存为 .xlsx 或 .xls 工作簿。";
}

std::string XlsSheetNotWritten(std::string_view path, std::string_view sheet) {
    return QuotedFileName(path) + "没有保存：工作表“" + std::string(sheet) +
           "”是图表工作表，不能写成 .xls 文件。请另存为 .xlsx 工作簿。";
}

// The limits in the text are the same 65536 rows and 256 columns that BiffCells checks when
// reading.
std::string XlsSheetTooLarge(std::string_view path, std::string_view sheet) {
    return QuotedFileName(path) + "没有保存：工作表“" + std::string(sheet) +
           "”超出 65536 行或 256 列，.xls 文件放不下。请另存为 .xlsx 工作簿。";
}

std::string XlsFormulaNotWritten(std::string_view path, std::string_view sheet, std::string_view cell) {
    return QuotedFileName(path) + "没有保存：工作表“" + std::string(sheet) + "”的单元格 " + std::string(cell) +
           " 有新输入的公式，不能写入 .xls 文件。请另存为 .xlsx 工作簿。";
}

std::string XlsCellNotWritten(std::string_view path, std::string_view sheet, std::string_view cell) {
    return QuotedFileName(path) + "没有保存：工作表“" + std::string(sheet) + "”的单元格 " + std::string(cell) +
           " 的新内容不能写入这个 .xls 文件，文件保持原样。请另存为 .xlsx 工作簿。";
}

std::string XlsSheetsChanged(std::string_view path) {
    return QuotedFileName(path) + "没有保存：工作表的个数或次序变了，不能写回这个 .xls 文件，文件保持原样。请另存为 .xlsx 工作簿。";
}

// Takes a workbook name, not a path, so the name is quoted as given without stripping any folder.
std::string NeverSaved(std::string_view workbookName) {
    return "新工作簿“" + std::string(workbookName) + "”还没有保存过。请先用“另存为”保存。";
}

std::string FileHeldByAnotherWorkbook(std::string_view path) {
    return "另一个打开的工作簿正在使用" + QuotedFileName(path) + "，不能保存到这个文件。";
}

std::string WordNotStarted() { return "无法启动 Word，排版工具打不开。"; }

std::string ExcelNotStarted() { return "无法启动 Excel。"; }

std::string NoDocumentOpen() { return "没有打开的 Word 文档。请先打开要排版的文档。"; }

std::string DocumentClosed() { return "文档已经关闭。"; }

std::string WordQuit() { return "Word 已经退出。"; }

std::string NoWorkbookOpen() { return "没有打开的工作簿。请先打开一个工作簿。"; }

std::string WorkbookClosed(std::string_view workbookName) {
    return "工作簿“" + std::string(workbookName) + "”已经关闭。";
}

std::string ExcelNotRunning() { return "Excel 没有运行。请先打开一个工作簿。"; }

std::string ExcelQuit() { return "Excel 已经退出。"; }

// A count of zero means there is no table at all, so the text about the selection is given
// instead. Example: (3, 2) gives "no 3rd table (2 in all)".
std::string NoSuchTable(int index, int count) {
    if (count == 0) return NotInTable();
    return "没有第 " + Number(index) + " 个表格（共有 " + Number(count) + " 个表格）。";
}

std::string NotInTable() { return "所选内容不在表格中。请先选中一个表格。"; }

std::string NoSuchCell(int row, int column) {
    return "表格中没有第 " + Number(row) + " 行第 " + Number(column) + " 列的单元格。";
}

std::string NoSuchRow(int index, int count) {
    return "表格中没有第 " + Number(index) + " 行（共有 " + Number(count) + " 行）。";
}

std::string NoSuchColumn(int index, int count) {
    return "表格中没有第 " + Number(index) + " 列（共有 " + Number(count) + " 列）。";
}

std::string VerticallyMergedRows() { return "表格中有上下合并的单元格，无法逐行处理。"; }

std::string HorizontallyMergedColumns() { return "表格中有左右合并的单元格，无法逐列处理。"; }

// Example: InTable(2, NoSuchRow(5, 4)) prefixes the row text with "table 2". An index of 0 or
// below names the selected table instead.
std::string InTable(int index, std::string_view message) {
    const std::string table = index > 0 ? "第 " + Number(index) + " 个表格" : std::string("所选表格");
    return table + "：" + std::string(message);
}

std::string NoSuchSheet(int index, int count) {
    return "工作簿中没有第 " + Number(index) + " 个工作表（共有 " + Number(count) + " 个）。";
}

std::string HiddenSheet(std::string_view sheetName) {
    return "工作表“" + std::string(sheetName) + "”是隐藏的，不能切换到它。";
}

// Unlike the file texts, the sheet name is quoted here without QuotedFileName.
std::string ChartSheet(std::string_view sheetName) {
    return "“" + std::string(sheetName) + "”是图表工作表，没有单元格。";
}

std::string PartOfArrayFormula() { return "不能只更改数组公式的一部分。"; }

std::string CellTextTooLong() { return "一个单元格最多只能容纳 32767 个字符。"; }

std::string NumberOutOfRange() { return "数值超出了 Excel 能表示的范围。"; }

std::string EmbeddedDataMissing() { return "内嵌工作表的数据不在文档中，无法打开。"; }

std::string EmbeddedObjectNotWorkbook() { return "这个内嵌对象不是 Excel 能打开的工作表。"; }

std::string NothingToPaste() { return "剪贴板中没有可以粘贴的表格。"; }

std::string PasteNeedsOneParagraph() { return "表格只能粘贴到一个段落之内的文字上。"; }

std::string PasteOverTableCells() { return "不能把表格粘贴到表格的单元格上。"; }

std::string FieldGone() { return "这个域（链接）已经不在文档中。"; }

}  // namespace dorvane::usertext
