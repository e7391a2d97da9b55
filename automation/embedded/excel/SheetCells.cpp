// A worksheet's cell work for ranges: values, displayed texts, clearing,
// copying to the clipboard and fitting column widths.

#include <algorithm>
#include <cmath>

#include "automation/AutomationError.h"
#include "automation/UserTexts.h"
#include "automation/embedded/excel/ExcelObjects.h"
#include "automation/embedded/excel/FormulaShift.h"
#include "automation/embedded/excel/WorkbookCalculation.h"
#include "platform/Clipboard.h"

namespace dorvane::embedded::excel {

namespace {

// More cells than this in one write or enumeration is refused rather than
// filling memory.
constexpr long long kMaxCellsAtOnce = 4 << 20;

// Overlapping areas are counted once for each area, so the total can exceed the number of distinct
// cells.
long long CellCount(const std::vector<CellArea>& areas) {
    long long count = 0;
    for (const auto& area : areas) count += area.CellCount();
    return count;
}

// Code points in these ranges, and every code point from 0x20000 up, take two digit widths in
// TextUnits.
bool WideCharacter(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6) || c >= 0x20000;
}

// Width of a displayed text in digit widths: East Asian characters count
// double; of several lines the longest counts.
int TextUnits(const std::string& text) {
    int longest = 0, current = 0;
    for (std::size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // The lead byte sets how many continuation bytes follow: below 0x80 none, below 0xE0 one,
        // below 0xF0 two, otherwise three. Each continuation byte adds its low 6 bits, and a
        // sequence cut short by the end of the string keeps the bits read so far.
        int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
        char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        for (int k = 1; k <= extra && i + k < text.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        i += static_cast<std::size_t>(extra) + 1;
        // A newline closes the current line, so "日本\nab" measures max(4, 2) = 4 units.
        if (cp == '\n') {
            longest = std::max(longest, current);
            current = 0;
            continue;
        }
        current += WideCharacter(cp) ? 2 : 1;
    }
    return std::max(longest, current);
}

// The stored width of a column fitting `units` digit widths: the digits'
// pixels plus 5 pixels of padding, in characters, in 1/256 steps.
double StoredWidthForUnits(int units) {
    constexpr double kDigitPixels = 7;
    // The width is truncated to a multiple of 1/256. For 10 units: (70 + 5) / 7 * 256 = 2742.857,
    // which truncates to 2742, and 2742 / 256 = 10.7109375.
    return std::trunc((units * kDigitPixels + 5) / kDigitPixels * 256) / 256;
}

// Replacing the first cell of a shared formula would leave the cells that
// share it without their formula text: each of them gets the formula moved
// to its own place instead.
void ReleaseSharedFormula(WorksheetXml& grid, pugi::xml_node c) {
    const Names& names = grid.names();
    pugi::xml_node f = names.Child(c, "f");
    // Only a cell holding the shared master (t="shared" with a ref area) has dependents to
    // release; every other cell returns unchanged.
    if (!f || std::string_view(f.attribute("t").value()) != "shared" || !f.attribute("ref")) return;
    auto area = ParseArea(f.attribute("ref").value());
    auto master = ParseCellReference(c.attribute("r").value());
    if (!area || !master) return;
    std::string si = f.attribute("si").value();
    std::string text = f.text().get();
    grid.ForEachCellIn(*area, [&](int row, int column, pugi::xml_node cell) {
        pugi::xml_node other = names.Child(cell, "f");
        // The master itself, cells without a formula, and cells of another shared group (a
        // different si) are left alone.
        if (cell == c || !other || si != other.attribute("si").value()) return;
        other.remove_attribute("t");
        other.remove_attribute("si");
        other.remove_attribute("ref");
        // The dependent becomes an ordinary formula, shifted by its offset from the master. With
        // master B2 holding "A1*2", cell B4 gets the text moved by 2 rows and 0 columns.
        other.text().set(ShiftFormula(text, row - master->row, column - master->column).c_str());
    });
}

// The merged areas of more than one cell, cut to the copied area and
// counted from its first cell. One that overlaps an earlier one (only a
// damaged file has them) is left out; the cells looked at are bounded by
// twice the area's, however many merges the file lists.
std::vector<platform::ClipboardMerge> MergesWithin(const std::vector<CellArea>& merged, const CellArea& area) {
    std::vector<platform::ClipboardMerge> out;
    // One flag per cell of the copied area, set for the cells claimed by a merge already kept.
    std::vector<char> taken(static_cast<std::size_t>(area.CellCount()), 0);
    long long budget = 2 * area.CellCount();
    auto at = [&](int r, int c) {
        return static_cast<std::size_t>(r - area.top) * static_cast<std::size_t>(area.Columns()) +
               static_cast<std::size_t>(c - area.left);
    };
    for (const CellArea& m : merged) {
        CellArea cut{std::max(m.top, area.top), std::max(m.left, area.left), std::min(m.bottom, area.bottom),
                     std::min(m.right, area.right)};
        // A merge that misses the area, or is cut down to one cell, is skipped. So is one larger
        // than what is left of the budget. The budget is charged before the overlap test, so
        // rejected overlaps also use it up.
        if (cut.top > cut.bottom || cut.left > cut.right || cut.CellCount() < 2 || cut.CellCount() > budget) continue;
        budget -= cut.CellCount();
        bool free = true;
        for (int r = cut.top; r <= cut.bottom && free; ++r)
            for (int c = cut.left; c <= cut.right && free; ++c) free = !taken[at(r, c)];
        if (!free) continue;
        for (int r = cut.top; r <= cut.bottom; ++r)
            for (int c = cut.left; c <= cut.right; ++c) taken[at(r, c)] = 1;
        // Offsets are counted from the copied area's top-left cell: merge B2:C3 inside a copy of
        // A1:D4 gives row 1, column 1, 2 rows, 2 columns.
        out.push_back({static_cast<std::size_t>(cut.top - area.top), static_cast<std::size_t>(cut.left - area.left),
                       static_cast<std::size_t>(cut.Rows()), static_cast<std::size_t>(cut.Columns())});
    }
    return out;
}

}  // namespace

x::CellValue SheetImpl::ReadValue(int row, int column) const {
    const WorksheetXml& grid = Grid("Range.Value");
    pugi::xml_node c = grid.Find(row, column);
    // A cell absent from the grid reads as an empty value.
    if (!c) return {};
    return ReadCell(c, grid.names(), Book("Range.Value")->Document("Range.Value").Context());
}

// The cells present are visited in file order; the absent ones stay empty.
std::vector<x::CellValue> SheetImpl::ReadValues(const std::vector<CellArea>& areas) const {
    const WorksheetXml& grid = Grid("Range.Value");
    // The size is checked before the result vector is allocated.
    if (CellCount(areas) > kMaxCellsAtOnce)
        throw AutomationError("Range.Value", "too many cells to read at once");
    auto book = Book("Range.Value");
    const CellContext& context = book->Document("Range.Value").Context();
    // Values lie area after area, row by row within each area. For areas A1:B2 and D1, B2 lands at
    // 0 + 1*2 + 1 = 3 and D1 at 4, because `first` is 4 once the first area is done.
    std::vector<x::CellValue> values(static_cast<std::size_t>(CellCount(areas)));
    std::size_t first = 0;
    for (const auto& area : areas) {
        const auto columns = static_cast<std::size_t>(area.Columns());
        grid.ForEachCellIn(area, [&](int row, int column, pugi::xml_node c) {
            const std::size_t at = first + static_cast<std::size_t>(row - area.top) * columns +
                                   static_cast<std::size_t>(column - area.left);
            values[at] = ReadCell(c, grid.names(), context);
        });
        first += static_cast<std::size_t>(area.CellCount());
    }
    return values;
}

std::string SheetImpl::DisplayText(int row, int column) const {
    const WorksheetXml& grid = Grid("Range.Text");
    pugi::xml_node c = grid.Find(row, column);
    if (!c) return {};
    WorkbookDocument& document = Book("Range.Text")->Document("Range.Text");
    x::CellValue value = ReadCell(c, grid.names(), document.Context());
    const NumberFormat& format = document.styles().FormatOf(CellStyle(c));
    switch (value.kind()) {
        case x::CellValue::Kind::Empty: return {};
        case x::CellValue::Kind::Number:
        // A number or date goes through the cell's number format at standard General width; the
        // column's real width is applied only in FittedText.
        case x::CellValue::Kind::Date: return format.Format(value.AsNumber());
        case x::CellValue::Kind::Text: return format.FormatText(value.AsText());
        case x::CellValue::Kind::Boolean: return value.AsBoolean() ? "TRUE" : "FALSE";
        case x::CellValue::Kind::Error: return value.AsText();
    }
    return {};
}

// A number too wide for its cell: General drops decimals, then takes
// scientific notation; a fixed format (and General past one digit) fills
// the cell with #. Other values are drawn as they are.
std::string SheetImpl::FittedText(int row, int column, const std::function<bool(const std::string&)>& fits) const {
    std::string text = DisplayText(row, column);
    // Any text that already fits, and the empty text of an empty cell, is returned unchanged.
    if (text.empty() || fits(text)) return text;
    const WorksheetXml& grid = Grid("Range.Text");
    pugi::xml_node c = grid.Find(row, column);
    WorkbookDocument& document = Book("Range.Text")->Document("Range.Text");
    x::CellValue value = ReadCell(c, grid.names(), document.Context());
    if (value.kind() != x::CellValue::Kind::Number && value.kind() != x::CellValue::Kind::Date) return text;
    const NumberFormat& format = document.styles().FormatOf(CellStyle(c));
    // Only a number shown by General is retried at widths 10, 9 and so on down to 1, and the first
    // form that fits wins. A fixed format goes straight to hashes.
    if (format.ShowsGeneral(value.AsNumber())) {
        for (int width = kGeneralWidth - 1; width >= 1; --width) {
            std::string narrower = format.Format(value.AsNumber(), width);
            if (fits(narrower)) return narrower;
        }
    }
    std::string hashes;
    while (hashes.size() < 255 && fits(hashes + '#')) hashes += '#';
    return hashes;
}

void SheetImpl::WriteValue(const std::vector<CellArea>& areas, const x::CellValue& value) {
    // Writing an empty value is the same as clearing, so formatted cells keep their format.
    if (value.IsEmpty()) {
        Clear(areas);
        return;
    }
    WorksheetXml& grid = Grid("Range.Value");
    // The size and array-formula checks run before any cell is created, so a refused write leaves
    // the sheet unchanged.
    if (CellCount(areas) > kMaxCellsAtOnce)
        throw AutomationError("Range.Value", "too many cells to set at once");
    for (const auto& area : areas)
        if (grid.MeetsMultiCellArrayFormula(area))
            throw AutomationError("Range.Value", "cannot change part of an array formula", usertext::PartOfArrayFormula());
    auto book = Book("Range.Value");
    WorkbookDocument& document = book->Document("Range.Value");
    // Only a date value calls EnsureStyles, and it does so before any cell is written.
    if (value.kind() == x::CellValue::Kind::Date) document.EnsureStyles();
    bool formulaRemoved = false;
    for (const auto& area : areas) {
        for (int r = area.top; r <= area.bottom; ++r) {
            for (int col = area.left; col <= area.right; ++col) {
                pugi::xml_node c = grid.Ensure(r, col);
                // The shared master is released before it is overwritten, so the cells sharing its
                // formula keep their own copies.
                ReleaseSharedFormula(grid, c);
                formulaRemoved |= WriteCell(c, value, grid.names(), document.Context());
            }
        }
    }
    // Notifications come once after all cells are written: first the grid, then the document (told
    // whether any formula was removed), then the calculation for the written areas, then the
    // workbook.
    grid.Touch();
    document.CellsChanged(formulaRemoved);
    document.Calculation().CellsChanged(index_, areas);
    book->Changed();
}

bool SheetImpl::HasFormula(int row, int column) const {
    const WorksheetXml& grid = Grid("Range.HasFormula");
    // Find returns a null node for an absent cell, and that null node is passed to HasFormula as
    // it is.
    return excel::HasFormula(grid.Find(row, column), grid.names());
}

std::string SheetImpl::FormulaText(int row, int column) const {
    // The text comes from the workbook calculation for this sheet's index, not read directly from
    // the cell.
    return Book("Range.Formula")->Document("Range.Formula").Calculation().FormulaText(index_, row, column);
}

void SheetImpl::WriteFormula(const std::vector<CellArea>& areas, const std::string& text) {
    WorksheetXml& grid = Grid("Range.Formula");
    if (CellCount(areas) > kMaxCellsAtOnce) throw AutomationError("Range.Formula", "too many cells to set at once");
    for (const auto& area : areas)
        if (grid.MeetsMultiCellArrayFormula(area))
            throw AutomationError("Range.Formula", "cannot change part of an array formula");
    auto book = Book("Range.Formula");
    WorkbookDocument& document = book->Document("Range.Formula");
    bool formulaReplaced = false;
    for (const auto& area : areas)
        for (int r = area.top; r <= area.bottom; ++r)
            for (int col = area.left; col <= area.right; ++col) {
                pugi::xml_node c = grid.Ensure(r, col);
                ReleaseSharedFormula(grid, c);
                // Each cell gets the formula as moved from the first cell.
                std::string moved = ShiftFormula(text, r - areas.front().top, col - areas.front().left);
                formulaReplaced |= excel::WriteFormula(c, moved, grid.names());
            }
    grid.Touch();
    document.CellsChanged(formulaReplaced);
    document.Calculation().CellsChanged(index_, areas);
    book->Changed();
}

void SheetImpl::Clear(const std::vector<CellArea>& areas) {
    WorksheetXml& grid = Grid("Range.ClearContents");
    for (const auto& area : areas)
        if (grid.MeetsMultiCellArrayFormula(area))
            throw AutomationError("Range.ClearContents", "cannot change part of an array formula", usertext::PartOfArrayFormula());
    // Present cells are listed before any is changed. If none are listed, the method returns
    // without touching the grid or notifying anyone.
    std::vector<std::pair<int, int>> present;
    for (const auto& area : areas)
        grid.ForEachCellIn(area, [&](int r, int c, pugi::xml_node) { present.emplace_back(r, c); });
    if (present.empty()) return;
    auto book = Book("Range.ClearContents");
    WorkbookDocument& document = book->Document("Range.ClearContents");
    bool formulaRemoved = false;
    for (auto [r, col] : present) {
        pugi::xml_node c = grid.Find(r, col);
        if (!c) continue;  // listed twice by overlapping areas
        ReleaseSharedFormula(grid, c);
        // A formatted cell keeps its format; a plain one goes.
        if (CellStyle(c) != 0) formulaRemoved |= WriteCell(c, {}, grid.names(), document.Context());
        else {
            // Whether a formula is present is recorded before the cell is removed, because the
            // removal loses it.
            formulaRemoved |= excel::HasFormula(c, grid.names());
            grid.Remove(r, col);
        }
    }
    grid.Touch();
    document.CellsChanged(formulaRemoved);
    document.Calculation().CellsChanged(index_, areas);
    book->Changed();
}

void SheetImpl::Copy(const std::vector<CellArea>& areas) const {
    // Only a single area can be copied.
    if (areas.size() != 1) throw AutomationError("Range.Copy", "cannot copy several areas at once");
    CellArea area = areas.front();
    // Whole rows or columns are copied as far as the sheet has cells.
    if (auto used = Used()) {
        // A whole column is cut to the used rows, at least row 1: A:A on a sheet using A1:C20
        // copies A1:A20. Whole rows are cut to the used columns in the same way.
        if (area.top == 1 && area.bottom == kMaxRows) area.bottom = std::max(1, used->bottom);
        if (area.left == 1 && area.right == kMaxColumns) area.right = std::max(1, used->right);
    } else if (area.CellCount() > 1 && (area.bottom == kMaxRows || area.right == kMaxColumns)) {
        // On a sheet with no cells, a multi-cell range reaching the last row or column shrinks to
        // its first cell, so A:B copies A1 alone.
        area.bottom = std::min(area.bottom, area.top);
        area.right = std::min(area.right, area.left);
    }
    if (area.CellCount() > kMaxCellsAtOnce) throw AutomationError("Range.Copy", "too many cells to copy");
    platform::ClipboardGrid grid;
    grid.rows.assign(static_cast<std::size_t>(area.Rows()),
                     std::vector<std::string>(static_cast<std::size_t>(area.Columns())));
    // Only present cells are visited; absent cells stay as empty strings in the clipboard grid.
    Grid("Range.Copy").ForEachCellIn(area, [&](int r, int c, pugi::xml_node) {
        grid.rows[static_cast<std::size_t>(r - area.top)][static_cast<std::size_t>(c - area.left)] = DisplayText(r, c);
    });
    // Widths are in points, and a hidden column gives 0.
    for (int c = area.left; c <= area.right; ++c) grid.columnWidthsPoints.push_back(ColumnWidth(c));
    grid.merges = MergesWithin(Grid("Range.Copy").MergedAreas(), area);
    platform::Clipboard::SetGrid(std::move(grid));
}

void SheetImpl::AutoFit(const std::vector<CellArea>& areas) {
    WorksheetXml& grid = Grid("Range.AutoFit");
    for (const auto& area : areas)
        if (area.top != 1 || area.bottom != kMaxRows)
            throw AutomationError("Range.AutoFit", "only whole columns can be fitted (use EntireColumn.AutoFit)");
    auto merged = grid.MergedAreas();
    // Each visited cell is tested against every merge listed, and only merges of two or more cells
    // count.
    auto inMerge = [&](int r, int c) {
        return std::any_of(merged.begin(), merged.end(),
                           [&](const CellArea& m) { return m.CellCount() > 1 && m.Contains(r, c); });
    };
    bool changed = false;
    for (const auto& area : areas) {
        std::vector<int> units(static_cast<std::size_t>(area.Columns()), 0);
        grid.ForEachCellIn(area, [&](int r, int c, pugi::xml_node) {
            if (inMerge(r, c)) return;  // merged cells do not size their columns
            int& u = units[static_cast<std::size_t>(c - area.left)];
            // The column's width becomes that of the widest displayed text among its present,
            // unmerged cells.
            u = std::max(u, TextUnits(DisplayText(r, c)));
        });
        for (int c = area.left; c <= area.right; ++c) {
            int u = units[static_cast<std::size_t>(c - area.left)];
            if (u == 0) continue;  // an empty column keeps its width
            double width = StoredWidthForUnits(u);
            // An unchanged width is not rewritten and does not mark the workbook as changed.
            if (grid.StoredColumnWidth(c) == width) continue;
            grid.SetStoredColumnWidth(c, width);
            changed = true;
        }
    }
    if (changed) Book("Range.AutoFit")->Changed();
}

}  // namespace dorvane::embedded::excel
