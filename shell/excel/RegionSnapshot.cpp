/*
 * Records and puts back the contents of a list of sheet areas. TakeRegion clips each area to the
 * sheet's used area and keeps only cells with a formula or a non-empty value. RestoreRegion first
 * clears each clipped area and then writes those cells back, formula before value. The clearing
 * pass has to come first: cells that were empty when the snapshot was taken end up empty again
 * only because of it.
 */
#include "shell/excel/RegionSnapshot.h"

#include <algorithm>
#include <optional>

namespace dorvane::shell {

namespace {

namespace grid = embedded::grid;
using grid::CellArea;

// Intersection of two inclusive areas. For example, rows 2 to 5 and rows 4 to 9 give rows 4 to 5.
// Areas that do not meet give nothing.
std::optional<CellArea> Overlap(const CellArea& a, const CellArea& b) {
    CellArea both{std::max(a.top, b.top), std::max(a.left, b.left), std::min(a.bottom, b.bottom),
                  std::min(a.right, b.right)};
    if (both.top > both.bottom || both.left > both.right) return std::nullopt;
    return both;
}

// The part of `area` holding cells present now.
std::optional<CellArea> PresentPart(excel::Sheet& sheet, const CellArea& area) {
    const auto used = grid::UsedArea(sheet);
    // A sheet with no used area has no cells to read or to clear.
    if (used.empty()) return std::nullopt;
    return Overlap(area, used.front());
}

}  // namespace

RegionSnapshot TakeRegion(excel::Sheet& sheet, const std::vector<CellArea>& areas) {
    RegionSnapshot snapshot{areas, {}};
    for (const auto& area : areas) {
        const auto present = PresentPart(sheet, area);
        if (!present) continue;
        for (int row = present->top; row <= present->bottom; ++row) {
            for (int column = present->left; column <= present->right; ++column) {
                CellContent cell{row, column, {}, grid::Value(sheet, row, column)};
                auto range = sheet.Cells(row, column);
                if (range->HasFormula()) cell.formula = range->Formula();
                // Empty cells are not stored. On restore, the clear of the whole area empties
                // them.
                if (!cell.formula.empty() || !cell.value.IsEmpty()) snapshot.cells.push_back(std::move(cell));
            }
        }
    }
    return snapshot;
}

void RestoreRegion(excel::Sheet& sheet, const RegionSnapshot& snapshot) {
    for (const auto& area : snapshot.areas) {
        const auto present = PresentPart(sheet, area);
        if (present) sheet.Range(embedded::excel::AreaReference(*present))->ClearContents();
    }
    for (const auto& cell : snapshot.cells) {
        auto range = sheet.Cells(cell.row, cell.column);
        if (!cell.formula.empty()) range->SetFormula(cell.formula);
        else range->SetValue(cell.value);
    }
}

}  // namespace dorvane::shell
