/*
 * Turns .xls bytes into a new workbook document. ImportXls reads the bytes through ReadXls, which
 * takes a compound file's workbook stream or a bare BIFF stream, and maps read failures to
 * AutomationError. ImportWorkbook rejects encrypted or sheetless books, creates the document with
 * cleaned, distinct sheet names and hidden flags, and maps each XF to a style. Then, sheet by
 * sheet, it writes the cells, the column widths and the merged areas.
 */
#include "automation/embedded/excel/XlsImport.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <stdexcept>

#include "automation/AutomationError.h"
#include "automation/UserTexts.h"
#include "automation/embedded/excel/CompoundFile.h"

namespace dorvane::embedded::excel {

namespace fs = std::filesystem;
using dorvane::excel::CellValue;

namespace {

constexpr unsigned char kCompoundFileMagic[4] = {0xD0, 0xCF, 0x11, 0xE0};

void WriteBiffCell(const BiffCell& cell, const std::string* formula, const std::vector<int>& styleOf, bool date1904,
                   WorksheetXml& grid, CellContext& context) {
    CellValue value = cell.value;
    // An XF index that is negative or beyond the table gives style 0.
    int style = cell.xf >= 0 && static_cast<std::size_t>(cell.xf) < styleOf.size() ? styleOf[cell.xf] : 0;
    if (value.kind() == CellValue::Kind::Number) {
        // NaN and infinities become a #NUM! error.
        if (!std::isfinite(value.AsNumber())) value = CellValue::Error("#NUM!");
        // The new workbook counts dates from 1900.
        else if (date1904 && context.styles->IsDate(style)) value = CellValue::Number(value.AsNumber() + 1462);
    }
    pugi::xml_node node = grid.Ensure(cell.row, cell.column);
    if (formula) {
        WriteFormula(node, *formula, grid.names());
        WriteFormulaResult(node, grid.names(), value);
        // Counting the formula makes the grid report HasFormulas.
        grid.FormulaWritten();
    } else {
        WriteCell(node, value, grid.names(), context);
    }
    // Style 0 leaves the cell without an s attribute; any other style sets it, adding the
    // attribute first if it is absent.
    if (style != 0) {
        if (!node.attribute("s")) node.append_attribute("s");
        node.attribute("s") = style;
    }
}

// The cells in row and column order, so that each one is added at the end
// of the grid; of two records for one cell, the later one stays. The
// cells read are let go once written.
void WriteSheetCells(BiffSheet& sheet, const std::vector<int>& styleOf, bool date1904, WorksheetXml& grid,
                     CellContext& context) {
    std::vector<BiffCell>& cells = sheet.cells;
    auto inGridOrder = [](const BiffCell& a, const BiffCell& b) {
        return a.row != b.row ? a.row < b.row : a.column < b.column;
    };
    // stable_sort keeps duplicate addresses in file order. Ensure then hands the later record the
    // node the earlier one made, so the later value overwrites it.
    if (!std::is_sorted(cells.begin(), cells.end(), inGridOrder))
        std::stable_sort(cells.begin(), cells.end(), inGridOrder);
    for (const auto& cell : cells) {
        auto formula = sheet.formulas.find({cell.row, cell.column});
        WriteBiffCell(cell, formula == sheet.formulas.end() ? nullptr : &formula->second, styleOf, date1904, grid,
                      context);
    }
    sheet.formulas.clear();
    // Swapping with an empty vector also releases the capacity, which clear would keep.
    std::vector<BiffCell>().swap(cells);
    // Touch marks the part changed, so the written cells are saved.
    grid.Touch();
}

// Each column's width once, the last record naming it winning (however
// many records a file holds).
void WriteColumnWidths(const std::vector<BiffSheet::Columns>& records, WorksheetXml& grid) {
    // Entries 1–256 are used, and -1 marks a column no record named.
    std::vector<double> widths(257, -1);
    for (const auto& columns : records)
        for (int column = columns.first; column <= columns.last; ++column) widths[static_cast<std::size_t>(column)] = columns.width;
    for (int column = 1; column <= 256; ++column)
        if (widths[static_cast<std::size_t>(column)] >= 0) grid.SetStoredColumnWidth(column, widths[static_cast<std::size_t>(column)]);
}

// A sheet name as Excel allows it: no control characters nor any of
// : \ / ? * [ ], at most 31 characters.
std::string CleanSheetName(const std::string& name) {
    std::string clean;
    int characters = 0;
    for (char c : name) {
        unsigned char u = static_cast<unsigned char>(c);
        bool starts = (u & 0xC0) != 0x80;
        if (starts && characters == 31) break;
        // Dropped characters count toward nothing; only UTF-8 lead bytes are counted, so the cut
        // at 31 characters never splits a multi-byte character.
        if (u < 0x20 || std::strchr(":\\/?*[]", c)) continue;
        characters += starts;
        clean += c;
    }
    return clean;
}

std::string AsciiLower(std::string text) {
    // Only ASCII letters are folded, so names differing only in the case of other letters count as
    // different.
    for (char& c : text) c = c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
    return text;
}

// The sheets' names, each one allowed and different from the others (as
// Excel compares them); a file's own damaged or repeated names are
// replaced. Excel names the one sheet of an Excel 2-4 file after the file.
std::vector<std::string> SheetNames(const BiffWorkbook& book, const fs::path& file) {
    std::vector<std::string> names;
    std::set<std::string> taken;
    for (const auto& sheet : book.sheets) {
        // Only a lone sheet with an empty name takes the file's stem.
        std::string name = CleanSheetName(book.sheets.size() == 1 && sheet.name.empty() ? file.stem().string()
                                                                                         : sheet.name);
        // The numbering starts at the sheet's own position. Example: a third sheet repeating the
        // first's name becomes "Sheet3", or "Sheet4" if that is taken.
        for (int n = static_cast<int>(names.size()) + 1; name.empty() || taken.count(AsciiLower(name)); ++n)
            name = "Sheet" + std::to_string(n);
        taken.insert(AsciiLower(name));
        names.push_back(name);
    }
    return names;
}

std::unique_ptr<WorkbookDocument> ImportWorkbook(BiffWorkbook& book, const fs::path& file, const std::string& member) {
    const std::string name = file.string();
    if (book.encrypted)
        throw AutomationError(member, name + ": the workbook is password-protected (an encrypted .xls "
                                             "file); remove the password and open it again", usertext::PasswordProtected(name));
    if (book.sheets.empty()) throw AutomationError(member, name + ": the workbook is damaged (it lists no sheet)", usertext::DamagedFile(name));
    std::vector<bool> hidden;
    for (const auto& sheet : book.sheets) hidden.push_back(sheet.hidden);
    auto document = WorkbookDocument::Create(SheetNames(book, file), hidden);
    CellContext& context = document->Context();
    std::vector<int> styleOf;
    // styleOf is indexed by XF number. A built-in format id wins over a format code.
    for (const auto& format : book.xfFormats)
        styleOf.push_back(format.builtinId >= 0 ? context.styles->XfForBuiltinFormat(format.builtinId)
                                                : context.styles->XfForFormatCode(format.code));
    for (std::size_t i = 0; i < book.sheets.size(); ++i) {
        // Document sheets follow book.sheets one for one, since both were built from the same
        // list.
        WorksheetXml& grid = *document->Sheets()[i].cells;
        WriteSheetCells(book.sheets[i], styleOf, book.date1904, grid, context);
        WriteColumnWidths(book.sheets[i].columns, grid);
        grid.AddMergedAreas(book.sheets[i].merges);
    }
    return document;
}

}  // namespace

BiffWorkbook ReadXls(std::string_view bytes, std::size_t maxCells) {
    // Bytes starting with the compound file signature are searched for a workbook stream; anything
    // else is read as bare BIFF.
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), kCompoundFileMagic, 4) == 0) {
        auto stream = ReadCompoundStream(bytes, {u"Workbook", u"Book"});
        // A runtime_error here is reported by ImportXls as a damaged file.
        if (!stream) throw std::runtime_error("the file holds no workbook stream");
        return ReadBiffWorkbook(*stream, maxCells);
    }
    return ReadBiffWorkbook(bytes, maxCells);
}

std::unique_ptr<WorkbookDocument> ImportXls(std::string_view bytes, const fs::path& file, const std::string& member) {
    const std::string name = file.string();
    BiffWorkbook book;
    try {
        book = ReadXls(bytes);
    } catch (const BiffTooLarge& e) {
        throw AutomationError(member, name + ": the workbook is too large to open (" + e.what() + ")", usertext::TooLargeToOpen(name));
    } catch (const std::runtime_error& e) {
        throw AutomationError(member, name + ": the workbook is damaged (" + e.what() + ")", usertext::DamagedFile(name));
    }
    // Errors thrown by ImportWorkbook are already AutomationErrors and pass through unchanged.
    return ImportWorkbook(book, file, member);
}

}  // namespace dorvane::embedded::excel
