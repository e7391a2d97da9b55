/*
 * Models a w:tbl as a grid: each physical w:tc becomes a GridCell with a starting column, column
 * span, row span and merge state. Lookups work by row and column, by 1-based index among a row's
 * cells, or by node. The constructor makes three passes: it places cells using gridBefore and
 * gridSpan within a column limit, then resolves owners of legacy hMerge and vMerge continuations
 * while growing the owners' spans, and finally numbers cells and indexes their nodes. The flags
 * mixedWidths_ and verticalMerge_ record irregular rows and vertical merges, and the GridCell
 * pointers handed out point into cells_.
 */
#include "automation/embedded/word/TableGrid.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

#include "automation/embedded/word/Blocks.h"

namespace dorvane::embedded::word {

namespace {

enum class Merge { None, Restart, Continue };

// Word's widest table. A count of columns read from the file is kept
// within it (or within the table's own grid when that is wider), so that
// no arithmetic on columns can overflow and no walk over them is longer
// than the file.
constexpr int kWordMaxColumns = 63;

// A positive count of columns read from `element`'s w:val, at most `limit`;
// `fallback` when it is missing, zero or negative.
int ColumnCountAttr(const Names& n, pugi::xml_node element, int fallback, int limit) {
    // For example, a val of 5 with a limit of 3 gives 3. The comparison uses long, so a large
    // value is clamped before it is narrowed to int.
    auto value = IntAttr(n, element, "val");
    if (!value || *value <= 0) return fallback;
    return static_cast<int>(std::min<long>(*value, limit));
}

Merge MergeOf(const Names& n, pugi::xml_node mergeElement) {
    if (!mergeElement) return Merge::None;
    pugi::xml_attribute val = n.Attr(mergeElement, "val");
    // The element counts as Continue when it is present with no val, or with any val other than
    // "restart".
    return val && std::strcmp(val.value(), "restart") == 0 ? Merge::Restart : Merge::Continue;
}

}  // namespace

TableGrid::TableGrid(const Names& n, pugi::xml_node table) : table_(table) {
    rows_ = TableRows(n, table);
    int gridColumns = 0;
    if (pugi::xml_node grid = n.Child(table, "tblGrid"))
        for (pugi::xml_node col = n.Child(grid, "gridCol"); col; col = col.next_sibling(n.W("gridCol")))
            ++gridColumns;

    // The limit is 63, or the grid's own column count when that is larger.
    const int limit = std::max(kWordMaxColumns, gridColumns);

    cells_.resize(rows_.size());
    std::vector<std::vector<Merge>> vertical(rows_.size());
    int widest = 0;
    std::vector<int> rowEnds(rows_.size());
    for (std::size_t r = 0; r < rows_.size(); ++r) {
        pugi::xml_node trPr = n.Child(rows_[r], "trPr");
        // The columns skipped and spanned leave room for every cell of the
        // row within the limit; a row of more cells than that takes one
        // column for each.
        const std::vector<pugi::xml_node> tcs = RowCells(n, rows_[r]);
        int unplaced = static_cast<int>(tcs.size());
        // With a limit of 63 and 10 cells, gridBefore can be at most 53. gridAfter is clamped only
        // to the limit here and is limited further when the widest row is measured.
        int before = ColumnCountAttr(n, n.Child(trPr, "gridBefore"), 0, std::max(0, limit - unplaced));
        int after = ColumnCountAttr(n, n.Child(trPr, "gridAfter"), 0, limit);
        if (before || after) mixedWidths_ = true;
        int column = before;
        for (pugi::xml_node tc : tcs) {
            --unplaced;
            pugi::xml_node tcPr = n.Child(tc, "tcPr");
            GridCell cell;
            cell.tc = tc;
            cell.row = static_cast<int>(r);
            cell.column = column;
            // Each cell still to come keeps one column. For example, at column 50 with 4 cells
            // after this one, the span is at most 63 − 50 − 4 = 9. std::max keeps the span at 1 or
            // more even when the row has already run past the limit.
            cell.span = ColumnCountAttr(n, n.Child(tcPr, "gridSpan"), 1, std::max(1, limit - column - unplaced));
            if (cell.span > 1) mixedWidths_ = true;
            // A legacy horizontal merge: the continuing cell widens the one before.
            if (MergeOf(n, n.Child(tcPr, "hMerge")) == Merge::Continue && !cells_[r].empty()) {
                cell.covered = true;
                cell.joinsLeft = true;
                mixedWidths_ = true;
            }
            column += cell.span;
            // vertical[r] runs parallel to cells_[r], index for index.
            vertical[r].push_back(MergeOf(n, n.Child(tcPr, "vMerge")));
            cells_[r].push_back(cell);
        }
        rowEnds[r] = column;
        // A row's trailing gridAfter counts toward the table's width only up to the limit.
        widest = std::max(widest, column + std::min(after, std::max(0, limit - column)));
    }
    columns_ = std::max(gridColumns, widest);
    for (int end : rowEnds)
        if (end != columns_) mixedWidths_ = true;

    // Owners: horizontal continuations belong to the cell before them,
    // vertical ones to the top cell of the merge above.
    for (std::size_t r = 0; r < rows_.size(); ++r) {
        auto& row = cells_[r];
        for (std::size_t i = 0; i < row.size(); ++i) {
            GridCell& cell = row[i];
            if (cell.covered) {
                // A continuation joins the cell on its left, or that cell's owner when it is
                // itself covered, so a chain of continuations all widen the first cell. For
                // example, spans 2, 1 and 1 give the owner a span of 4.
                GridCell& left = i > 0 ? row[i - 1] : cell;
                GridCell& owner = left.covered && left.owner ? const_cast<GridCell&>(*left.owner) : left;
                owner.span += cell.span;
                cell.owner = &owner;
                continue;
            }
            // A vertical continuation in the first row has nothing above it and stays a plain
            // cell.
            if (vertical[r][i] != Merge::Continue || r == 0) continue;
            const GridCell* above = At(static_cast<int>(r) - 1, cell.column);
            // The cell above has to start at the same column. An overlap that is offset does not
            // merge.
            if (!above || above->column != cell.column) continue;
            std::size_t aboveIndex = static_cast<std::size_t>(above - cells_[r - 1].data());
            bool mergesDown = above->covered || vertical[r - 1][aboveIndex] == Merge::Restart ||
                              vertical[r - 1][aboveIndex] == Merge::Continue;
            if (!mergesDown) continue;
            GridCell& owner = const_cast<GridCell&>(Visible(*above));
            cell.covered = true;
            cell.owner = &owner;
            // Rows are visited top-down, so rowSpan ends at the lowest continuation. For example,
            // an owner in row 2 with continuations down to row 4 gets a rowSpan of 3.
            owner.rowSpan = static_cast<int>(r) - owner.row + 1;
            verticalMerge_ = true;
        }
    }
    for (std::size_t r = 0; r < rows_.size(); ++r) {
        int index = 0;
        for (std::size_t i = 0; i < cells_[r].size(); ++i) {
            GridCell& cell = cells_[r][i];
            // Indexes count from 1 and skip cells that join their left neighbour. Vertically
            // covered cells still take a number. Every tc, covered or not, gets an entry in
            // where_.
            if (!cell.joinsLeft) cell.index = ++index;
            where_[cell.tc.internal_object()] = {static_cast<int>(r), static_cast<int>(i)};
        }
    }
}

const GridCell* TableGrid::Existing(int row, int index) const {
    if (row < 0 || row >= RowCount() || index < 1) return nullptr;
    for (const GridCell& cell : cells_[row])
        if (cell.index == index) return cell.covered ? nullptr : &cell;
    return nullptr;
}

const GridCell* TableGrid::At(int row, int column) const {
    if (row < 0 || row >= RowCount()) return nullptr;
    for (const GridCell& cell : cells_[row])
        if (column >= cell.column && column < cell.column + cell.span) return &cell;
    return nullptr;
}

const GridCell* TableGrid::Find(pugi::xml_node tc) const {
    auto it = where_.find(tc.internal_object());
    if (it == where_.end()) return nullptr;
    return &cells_[it->second.first][it->second.second];
}

GridRect TableGrid::Expand(GridRect rect) const {
    // Grows the rectangle until every cell touching it, taken at its owner, lies wholly inside.
    // The scan repeats because a rectangle that has grown can touch new merges. The loop ends once
    // a full pass leaves the rectangle unchanged.
    for (bool grown = true; grown;) {
        grown = false;
        for (const GridCell* cell : PhysicalIn(rect)) {
            const GridCell& v = Visible(*cell);
            GridRect want = rect;
            want.row1 = std::min(want.row1, v.row);
            want.row2 = std::max(want.row2, v.row + v.rowSpan - 1);
            want.column1 = std::min(want.column1, v.column);
            want.column2 = std::max(want.column2, v.LastColumn());
            if (!(want == rect)) {
                rect = want;
                grown = true;
            }
        }
    }
    return rect;
}

bool TableGrid::HasMergedOrMixed(const GridRect& rect) const {
    for (int r = rect.row1; r <= rect.row2; ++r) {
        for (int c = rect.column1; c <= rect.column2; ++c) {
            const GridCell* cell = At(r, c);
            // True at the first slot that has no cell, is covered, or spans more than one column
            // or row.
            if (!cell || cell->covered || cell->span > 1 || cell->rowSpan > 1) return true;
        }
    }
    return false;
}

std::vector<const GridCell*> TableGrid::PhysicalIn(const GridRect& rect) const {
    std::vector<const GridCell*> out;
    // Rows are clamped to the table. A cell, covered or not, is included when its columns overlap
    // the rectangle.
    for (int r = std::max(rect.row1, 0); r <= rect.row2 && r < RowCount(); ++r)
        for (const GridCell& cell : cells_[r])
            if (cell.LastColumn() >= rect.column1 && cell.column <= rect.column2) out.push_back(&cell);
    return out;
}

std::vector<const GridCell*> TableGrid::CellsIn(const GridRect& rect) const {
    std::vector<const GridCell*> out;
    std::unordered_set<const GridCell*> seen;
    // Each physical cell is mapped to its visible cell, and duplicates are dropped while the order
    // of first sight is kept.
    for (const GridCell* cell : PhysicalIn(rect)) {
        const GridCell* v = &Visible(*cell);
        if (seen.insert(v).second) out.push_back(v);
    }
    return out;
}

}  // namespace dorvane::embedded::word
