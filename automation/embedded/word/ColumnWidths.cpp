#include "automation/embedded/word/ColumnWidths.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>
#include <vector>

#include "automation/embedded/word/DocumentData.h"
#include "automation/embedded/word/SchemaOrder.h"

namespace dorvane::embedded::word::tablefmt {

namespace {

int PositiveVal(const Names& n, pugi::xml_node element) {
    auto value = IntAttr(n, element, "val");
    return value && *value > 0 ? static_cast<int>(*value) : 0;
}

// The grid columns a cell itself spans (a legacy horizontal merge's cells
// each keep their own).
int OwnSpan(const Names& n, pugi::xml_node tc) {
    return std::max(PositiveVal(n, n.Child(n.Child(tc, "tcPr"), "gridSpan")), 1);
}

// The width a cell states for itself in twips, when it states one.
std::optional<long> StatedTwips(const Names& n, pugi::xml_node tc) {
    pugi::xml_node tcW = n.Child(n.Child(tc, "tcPr"), "tcW");
    std::string_view type = n.Attr(tcW, "type").value();
    if (!tcW || (!type.empty() && type != "dxa")) return std::nullopt;
    auto width = IntAttr(n, tcW, "w");
    return width && *width > 0 ? width : std::nullopt;
}

// The grid's columns, as many as the table uses (missing ones added).
std::vector<pugi::xml_node> GridColumns(DocumentData& doc, pugi::xml_node table) {
    const Names& n = doc.N();
    pugi::xml_node tblGrid = EnsureChild(n, table, "tblGrid", order::kTable);
    std::vector<pugi::xml_node> cols;
    for (pugi::xml_node col = n.Child(tblGrid, "gridCol"); col; col = col.next_sibling(n.W("gridCol")))
        cols.push_back(col);
    while (static_cast<int>(cols.size()) < doc.Grid(table).ColumnCount())
        cols.push_back(InsertChild(n, tblGrid, "gridCol", order::kTableGrid));
    return cols;
}

// The columns' present widths: the grid's; where the grid gives none at
// all, those of cells that span one column; a column still without one
// gets the mean of the others (all equal when none has one).
std::vector<double> PresentWidths(DocumentData& doc, pugi::xml_node table, const std::vector<pugi::xml_node>& cols) {
    const Names& n = doc.N();
    std::vector<double> widths;
    double total = 0;
    for (pugi::xml_node col : cols) {
        widths.push_back(static_cast<double>(std::max(IntAttr(n, col, "w").value_or(0), 0L)));
        total += widths.back();
    }
    if (total > 0) return widths;
    const TableGrid& grid = doc.Grid(table);
    for (int r = 0; r < grid.RowCount(); ++r) {
        for (const GridCell& cell : grid.PhysicalCells(r)) {
            auto stated = StatedTwips(n, cell.tc);
            auto c = static_cast<std::size_t>(cell.column);
            if (stated && OwnSpan(n, cell.tc) == 1 && c < widths.size() && widths[c] == 0)
                widths[c] = static_cast<double>(*stated);
        }
    }
    double known = 0;
    int count = 0;
    for (double w : widths)
        if (w > 0) known += w, ++count;
    double fill = count > 0 ? known / count : 1.0;
    for (double& w : widths)
        if (w == 0) w = fill;
    return widths;
}

// `widths` scaled to sum to `total` twips; rounded running totals keep
// the sum exact.
std::vector<long> Scaled(const std::vector<double>& widths, long total) {
    double sum = 0;
    for (double w : widths) sum += w;
    std::vector<long> twips(widths.size());
    double upTo = 0;
    long used = 0;
    for (std::size_t i = 0; i < widths.size(); ++i) {
        upTo += widths[i];
        long edge = sum > 0 ? std::lround(upTo / sum * static_cast<double>(total)) : 0;
        twips[i] = edge - used;
        used = edge;
    }
    return twips;
}

long Sum(const std::vector<long>& twips, int from, int to) {
    long sum = 0;
    for (int c = std::max(from, 0); c < to && c < static_cast<int>(twips.size()); ++c)
        sum += twips[static_cast<std::size_t>(c)];
    return sum;
}

void SetDxa(const Names& n, pugi::xml_node element, long twips) {
    SetIntAttr(n, element, "w", twips);
    n.SetAttr(element, "type", "dxa");
}

// The room of the columns a row skips before and after its cells.
void SetSkippedWidths(DocumentData& doc, const TableGrid& grid, int r, const std::vector<long>& twips) {
    const Names& n = doc.N();
    pugi::xml_node trPr = n.Child(grid.Row(r), "trPr");
    int before = PositiveVal(n, n.Child(trPr, "gridBefore"));
    int after = PositiveVal(n, n.Child(trPr, "gridAfter"));
    if (before > 0) SetDxa(n, EnsureChild(n, trPr, "wBefore", order::kRowProperties), Sum(twips, 0, before));
    if (after > 0) {
        int end = before;
        for (const GridCell& cell : grid.PhysicalCells(r)) end = std::max(end, cell.column + OwnSpan(n, cell.tc));
        SetDxa(n, EnsureChild(n, trPr, "wAfter", order::kRowProperties), Sum(twips, end, end + after));
    }
}

}  // namespace

void ResizeColumns(DocumentData& doc, pugi::xml_node table, long totalTwips) {
    const Names& n = doc.N();
    std::vector<pugi::xml_node> cols = GridColumns(doc, table);
    std::vector<long> twips = Scaled(PresentWidths(doc, table, cols), std::max(totalTwips, 0L));
    for (std::size_t i = 0; i < cols.size(); ++i) SetIntAttr(n, cols[i], "w", twips[i]);
    const TableGrid& grid = doc.Grid(table);
    for (int r = 0; r < grid.RowCount(); ++r) {
        for (const GridCell& cell : grid.PhysicalCells(r)) {
            pugi::xml_node tcPr = EnsureChild(n, cell.tc, "tcPr", order::kCell);
            long width = Sum(twips, cell.column, cell.column + OwnSpan(n, cell.tc));
            SetDxa(n, EnsureChild(n, tcPr, "tcW", order::kCellProperties), width);
        }
        SetSkippedWidths(doc, grid, r, twips);
    }
    doc.FormatChanged();
}

}  // namespace dorvane::embedded::word::tablefmt
