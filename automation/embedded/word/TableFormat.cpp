/*
 * Reads and writes the formatting of WordprocessingML tables in place: preferred width, autofit
 * layout, cell margins and padding, vertical alignment, indent, row height and heading repeat, and
 * it also deletes ranges of rows. Getters look only at the node's own properties, except cell
 * margins, which fall back to the table style's sources and then to Word's defaults. Setters
 * create the property elements they need through EnsureChild with a schema order, so new elements
 * land where the schema expects them. Each change ends by telling DocumentData what kind of change
 * it was, and `Names` chooses between transitional and strict spellings.
 */
#include "automation/embedded/word/TableFormat.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "automation/AutomationError.h"
#include "automation/embedded/word/Blocks.h"
#include "automation/embedded/word/ColumnWidths.h"
#include "automation/embedded/word/DocumentData.h"
#include "automation/embedded/word/SchemaOrder.h"
#include "automation/word/WordTypes.h"

namespace dorvane::embedded::word::tablefmt {

namespace w = dorvane::word;

namespace {

// Word's default cell margins: none above and below, 0.19 cm at the sides.
constexpr long kDefaultSideMarginTwips = 108;

// Each of these returns the property element of a table, cell or row, creating it in schema order
// when it is missing. Only setters call them, so a getter never adds elements to the document.
pugi::xml_node TblPr(DocumentData& doc, pugi::xml_node table) {
    return EnsureChild(doc.N(), table, "tblPr", order::kTable);
}
pugi::xml_node TcPr(DocumentData& doc, pugi::xml_node cell) {
    return EnsureChild(doc.N(), cell, "tcPr", order::kCell);
}
pugi::xml_node TrPr(DocumentData& doc, pugi::xml_node row) { return EnsureChild(doc.N(), row, "trPr", order::kRow); }

// The names of a side in a margin or border list: the transitional name
// and the one newer files use.
const char* SideName(Side side) {
    switch (side) {
        case Side::Top: return "top";
        case Side::Left: return "left";
        case Side::Bottom: return "bottom";
        case Side::Right: return "right";
    }
    // Reached only for a value outside the four named sides.
    return "top";
}
const char* LogicalName(Side side) {
    // Left and right become start and end. Top and bottom are spelled the same in both forms.
    return side == Side::Left ? "start" : side == Side::Right ? "end" : SideName(side);
}

pugi::xml_node FindSide(const Names& n, pugi::xml_node list, Side side) {
    // The transitional name is tried first and the logical one second, so a file using either
    // spelling is read.
    pugi::xml_node found = n.Child(list, SideName(side));
    return found ? found : n.Child(list, LogicalName(side));
}

pugi::xml_node EnsureSide(const Names& n, pugi::xml_node list, Side side) {
    if (pugi::xml_node found = FindSide(n, list, side)) return found;
    // An existing side of either spelling is reused, so no side appears twice. A new one gets the
    // logical name only in strict files.
    return EnsureChild(n, list, n.Strict() ? LogicalName(side) : SideName(side), order::kMargins);
}

void SetTwipsWidth(const Names& n, pugi::xml_node element, long twips) {
    // "dxa" marks the value as twentieths of a point.
    SetIntAttr(n, element, "w", twips);
    n.SetAttr(element, "type", "dxa");
}

std::string TableStyleOf(DocumentData& doc, pugi::xml_node table) {
    const Names& n = doc.N();
    pugi::xml_node style = n.Child(n.Child(table, "tblPr"), "tblStyle");
    // An empty string when the table names no style.
    return style ? n.Attr(style, "val").value() : std::string();
}

void ThrowRange(const char* member) { throw AutomationError(member, "the value is out of range"); }

}  // namespace

int PreferredWidthType(DocumentData& doc, pugi::xml_node table) {
    const Names& n = doc.N();
    pugi::xml_node tblW = n.Child(n.Child(table, "tblPr"), "tblW");
    // A missing tblW reads as automatic, and so does any type other than pct or dxa.
    std::string_view type = tblW ? n.Attr(tblW, "type").value() : "auto";
    if (type == "pct") return w::wdPreferredWidthPercent;
    if (type == "dxa") return w::wdPreferredWidthPoints;
    return w::wdPreferredWidthAuto;
}

void SetPreferredWidthType(DocumentData& doc, pugi::xml_node table, int type) {
    // Indexed directly by the type, so Auto, Percent and Points are expected as 1, 2 and 3. The
    // range check just below keeps the index inside the array.
    static const char* kTypes[] = {nullptr, "auto", "pct", "dxa"};
    if (type < w::wdPreferredWidthAuto || type > w::wdPreferredWidthPoints) ThrowRange("Table.PreferredWidthType");
    const Names& n = doc.N();
    // The same type with an explicit tblW keeps its number. A missing tblW that only reads as
    // automatic still gets written out as an explicit automatic width of 0.
    if (PreferredWidthType(doc, table) == type && n.Child(n.Child(table, "tblPr"), "tblW")) return;
    pugi::xml_node tblW = EnsureChild(n, TblPr(doc, table), "tblW", order::kTableProperties);
    // A new kind of width starts at 0: the old number means nothing in it.
    SetIntAttr(n, tblW, "w", 0);
    n.SetAttr(tblW, "type", kTypes[type]);
    doc.FormatChanged();
}

double PreferredWidth(DocumentData& doc, pugi::xml_node table) {
    const Names& n = doc.N();
    pugi::xml_node tblW = n.Child(n.Child(table, "tblPr"), "tblW");
    long value = IntAttr(n, tblW, "w").value_or(0);
    switch (PreferredWidthType(doc, table)) {
        // Percentages are stored in fiftieths: 5000 reads as 100.
        case w::wdPreferredWidthPercent: return value / 50.0;
        case w::wdPreferredWidthPoints: return TwipsToPoints(value);
        default: return 0;
    }
}

void SetPreferredWidth(DocumentData& doc, pugi::xml_node table, double width) {
    // Written as !(width >= 0) so that NaN is rejected along with negatives.
    if (!(width >= 0) || width > 31680) ThrowRange("Table.PreferredWidth");
    const Names& n = doc.N();
    int type = PreferredWidthType(doc, table);
    pugi::xml_node tblW = EnsureChild(n, TblPr(doc, table), "tblW", order::kTableProperties);
    if (type == w::wdPreferredWidthPercent) {
        // For example, 75.5 % becomes 3775 fiftieths. Strict files get the text of 3775 / 50.0
        // from std::to_string followed by "%", which is "75.500000%".
        long fiftieths = std::lround(width * 50);
        if (n.Strict())
            n.SetAttr(tblW, "w", (std::to_string(fiftieths / 50.0) + "%"));
        else
            SetIntAttr(n, tblW, "w", fiftieths);
        n.SetAttr(tblW, "type", "pct");
    } else if (type == w::wdPreferredWidthAuto && width == 0) {
        SetIntAttr(n, tblW, "w", 0);
        n.SetAttr(tblW, "type", "auto");
    } else {
        // A width given to an automatic table makes it a width in points;
        // the columns are resized to it, or a reader that honours their
        // widths would show the table at its old width.
        SetIntAttr(n, tblW, "w", PointsToTwips(width));
        n.SetAttr(tblW, "type", "dxa");
        // A width of 0 is written as 0 dxa, but the columns are left as they are.
        if (width > 0) ResizeColumns(doc, table, PointsToTwips(width));
    }
    doc.FormatChanged();
}

bool AllowAutoFit(DocumentData& doc, pugi::xml_node table) {
    const Names& n = doc.N();
    pugi::xml_node layout = n.Child(n.Child(table, "tblPr"), "tblLayout");
    // Only an explicit fixed layout turns autofit off. A missing tblLayout, or any other type,
    // allows it.
    return !(layout && std::strcmp(n.Attr(layout, "type").value(), "fixed") == 0);
}

void SetAllowAutoFit(DocumentData& doc, pugi::xml_node table, bool allow) {
    const Names& n = doc.N();
    if (allow) {
        // Allowing autofit removes the element rather than writing a value, since its absence
        // already reads as autofit.
        RemoveChildren(n, n.Child(table, "tblPr"), "tblLayout");
    } else {
        pugi::xml_node layout = EnsureChild(n, TblPr(doc, table), "tblLayout", order::kTableProperties);
        n.SetAttr(layout, "type", "fixed");
    }
    doc.FormatChanged();
}

namespace {

// The width between the page margins of the section that holds a
// top-level table, in twips.
long TextWidthOfSection(DocumentData& doc, pugi::xml_node table) {
    const Names& n = doc.N();
    pugi::xml_node top = table;
    while (top.parent() && top.parent() != doc.Body()) top = top.parent();
    pugi::xml_node sectPr;
    // The section that holds a block is closed by the first sectPr at or after it. That sectPr is
    // either a body-level one (the last section) or one in the pPr of a following paragraph,
    // including paragraphs inside transparent wrappers.
    for (pugi::xml_node next = top; next && !sectPr; next = next.next_sibling()) {
        if (n.Is(next, "sectPr")) sectPr = next;
        // The table itself carries no paragraph-level sectPr, so it is not searched.
        if (next == top) continue;
        std::vector<pugi::xml_node> paragraphs;
        if (n.Is(next, "p") || IsTransparent(n, next)) CollectParagraphs(n, next, paragraphs);
        for (pugi::xml_node p : paragraphs)
            if (pugi::xml_node s = n.Child(n.Child(p, "pPr"), "sectPr"); s && !sectPr) sectPr = s;
    }
    // When no sectPr is found, the defaults are used. For example, 12240 − 1440 − 1440 − 0 gives
    // 9360 twips.
    long page = IntAttr(n, n.Child(sectPr, "pgSz"), "w").value_or(12240);
    pugi::xml_node margins = n.Child(sectPr, "pgMar");
    long left = IntAttr(n, margins, "left").value_or(IntAttr(n, margins, "start").value_or(1440));
    long right = IntAttr(n, margins, "right").value_or(IntAttr(n, margins, "end").value_or(1440));
    long gutter = IntAttr(n, margins, "gutter").value_or(0);
    // The result is never below 720 twips, so a page whose margins leave no room still yields a
    // usable width.
    return std::max(page - left - right - gutter, 720L);
}

// The width available to a table: its cell's for a nested one, else the
// section's text width.
long AvailableWidth(DocumentData& doc, pugi::xml_node table) {
    const Names& n = doc.N();
    // For a nested table whose cell has a positive dxa width, that width minus the cell's left and
    // right padding is used. For example, 2880 twips with the default 5.4 pt at each side (216
    // twips in all) gives 2664. Any other cell width falls through to the section.
    if (pugi::xml_node cell = Ancestor(n, table, "tc")) {
        pugi::xml_node tcW = n.Child(n.Child(cell, "tcPr"), "tcW");
        auto width = IntAttr(n, tcW, "w");
        if (width && std::strcmp(n.Attr(tcW, "type").value(), "dxa") == 0 && *width > 0) {
            long margins = PointsToTwips(CellPadding(doc, cell, Side::Left) + CellPadding(doc, cell, Side::Right));
            return std::max(*width - margins, 144L);
        }
    }
    return TextWidthOfSection(doc, table);
}

void FitToWindow(DocumentData& doc, pugi::xml_node table) {
    const Names& n = doc.N();
    pugi::xml_node tblW = EnsureChild(n, TblPr(doc, table), "tblW", order::kTableProperties);
    // Both spellings mean 100 %: strict takes a percent string, transitional 5000 fiftieths.
    if (n.Strict())
        n.SetAttr(tblW, "w", "100%");
    else
        SetIntAttr(n, tblW, "w", 5000);
    n.SetAttr(tblW, "type", "pct");

    // The grid columns are resized to the width that 100 % stands for here, so that column widths
    // and table width agree.
    ResizeColumns(doc, table, AvailableWidth(doc, table));
}

}  // namespace

void AutoFitBehavior(DocumentData& doc, pugi::xml_node table, int behavior) {
    const Names& n = doc.N();
    switch (behavior) {
        // Fixed only sets the layout. The preferred width stays as it was.
        case w::wdAutoFitFixed: SetAllowAutoFit(doc, table, false); break;
        case w::wdAutoFitContent: {
            SetAllowAutoFit(doc, table, true);
            // Fit to content means autofit on with an automatic width of 0.
            pugi::xml_node tblW = EnsureChild(n, TblPr(doc, table), "tblW", order::kTableProperties);
            SetIntAttr(n, tblW, "w", 0);
            n.SetAttr(tblW, "type", "auto");
            break;
        }
        case w::wdAutoFitWindow: FitToWindow(doc, table); break;
        // Throws before FormatChanged, so nothing is reported for a rejected value.
        default: ThrowRange("Table.AutoFitBehavior");
    }
    doc.FormatChanged();
}

double CellMargin(DocumentData& doc, pugi::xml_node table, Side side) {
    const Names& n = doc.N();
    // The table's own tblCellMar comes first, then each source of its style in the order
    // TableSources lists them. If neither has the side, Word's default is used: 108 twips (5.4 pt)
    // at the sides, 0 above and below.
    if (pugi::xml_node own = FindSide(n, n.Child(n.Child(table, "tblPr"), "tblCellMar"), side))
        return TwipsToPoints(IntAttr(n, own, "w").value_or(0));
    std::vector<PropertySource> sources;
    doc.StylesOf().TableSources(TableStyleOf(doc, table), sources);
    for (const PropertySource& s : sources)
        if (pugi::xml_node m = FindSide(*s.names, s.names->Child(s.node, "tblCellMar"), side))
            return TwipsToPoints(IntAttr(*s.names, m, "w").value_or(0));
    // A side found with no w attribute counts as 0.
    bool sides = side == Side::Left || side == Side::Right;
    return TwipsToPoints(sides ? kDefaultSideMarginTwips : 0);
}

void SetCellMargin(DocumentData& doc, pugi::xml_node table, Side side, double points) {
    const Names& n = doc.N();
    pugi::xml_node list = EnsureChild(n, TblPr(doc, table), "tblCellMar", order::kTableProperties);
    SetTwipsWidth(n, EnsureSide(n, list, side), PointsToTwips(points));
    doc.FormatChanged();
}

double CellPadding(DocumentData& doc, pugi::xml_node cell, Side side) {
    const Names& n = doc.N();
    // The cell's own tcMar wins. Otherwise the table's margin is used, and 0 when the cell has no
    // enclosing table.
    if (pugi::xml_node own = FindSide(n, n.Child(n.Child(cell, "tcPr"), "tcMar"), side))
        return TwipsToPoints(IntAttr(n, own, "w").value_or(0));
    pugi::xml_node table = EnclosingTable(n, cell);
    return table ? CellMargin(doc, table, side) : 0;
}

void SetCellPadding(DocumentData& doc, pugi::xml_node cell, Side side, double points) {
    // NaN fails the first comparison and is rejected.
    if (!(points >= 0) || points > 1584) ThrowRange("Cell.Padding");
    const Names& n = doc.N();
    pugi::xml_node list = EnsureChild(n, TcPr(doc, cell), "tcMar", order::kCellProperties);
    SetTwipsWidth(n, EnsureSide(n, list, side), PointsToTwips(points));
    doc.FormatChanged();
}

int VerticalAlignment(DocumentData& doc, pugi::xml_node cell) {
    const Names& n = doc.N();
    pugi::xml_node vAlign = n.Child(n.Child(cell, "tcPr"), "vAlign");
    std::string_view value = vAlign ? n.Attr(vAlign, "val").value() : "top";
    // "both" is read as centred. A missing vAlign reads as top.
    if (value == "center" || value == "both") return w::wdCellAlignVerticalCenter;
    if (value == "bottom") return w::wdCellAlignVerticalBottom;
    return w::wdCellAlignVerticalTop;
}

void SetVerticalAlignment(DocumentData& doc, pugi::xml_node cell, int alignment) {
    // Only the three alignments are accepted. Any other value maps to nullptr and throws.
    const char* value = alignment == w::wdCellAlignVerticalTop      ? "top"
                        : alignment == w::wdCellAlignVerticalCenter ? "center"
                        : alignment == w::wdCellAlignVerticalBottom ? "bottom"
                                                                    : nullptr;
    if (!value) ThrowRange("Cells.VerticalAlignment");
    const Names& n = doc.N();
    pugi::xml_node vAlign = EnsureChild(n, TcPr(doc, cell), "vAlign", order::kCellProperties);
    n.SetAttr(vAlign, "val", value);
    doc.FormatChanged();
}

double LeftIndent(DocumentData& doc, pugi::xml_node table) {
    const Names& n = doc.N();
    pugi::xml_node ind = n.Child(n.Child(table, "tblPr"), "tblInd");
    // The w value is read as twips whatever its type says.
    return TwipsToPoints(IntAttr(n, ind, "w").value_or(0));
}

void SetLeftIndent(DocumentData& doc, pugi::xml_node table, double points) {
    // The test is on the absolute value, so negative indents are allowed, and NaN is rejected
    // because the comparison is false.
    if (!(std::fabs(points) <= 1584)) ThrowRange("Rows.LeftIndent");
    const Names& n = doc.N();
    SetTwipsWidth(n, EnsureChild(n, TblPr(doc, table), "tblInd", order::kTableProperties), PointsToTwips(points));
    doc.FormatChanged();
}

int HeightRule(DocumentData& doc, pugi::xml_node row) {
    const Names& n = doc.N();
    pugi::xml_node height = n.Child(n.Child(row, "trPr"), "trHeight");
    // A row without trHeight has automatic height. A trHeight whose hRule is missing or unknown
    // reads as "at least".
    if (!height) return w::wdRowHeightAuto;
    std::string_view rule = n.Attr(height, "hRule").value();
    if (rule == "exact") return w::wdRowHeightExactly;
    if (rule == "auto") return w::wdRowHeightAuto;
    return w::wdRowHeightAtLeast;
}

void SetHeightRule(DocumentData& doc, pugi::xml_node row, int rule) {
    // Indexed by the rule, so Auto, AtLeast and Exactly are expected as 0, 1 and 2.
    static const char* kRules[] = {"auto", "atLeast", "exact"};
    const Names& n = doc.N();
    pugi::xml_node height = EnsureChild(n, TrPr(doc, row), "trHeight", order::kRowProperties);
    // A new trHeight is given a value of 0 so that it carries one. An existing height is kept.
    if (!n.Attr(height, "val")) SetIntAttr(n, height, "val", 0);
    n.SetAttr(height, "hRule", kRules[rule]);
    doc.FormatChanged();
}

double Height(DocumentData& doc, pugi::xml_node row) {
    const Names& n = doc.N();
    return TwipsToPoints(IntAttr(n, n.Child(n.Child(row, "trPr"), "trHeight"), "val").value_or(0));
}

void SetHeight(DocumentData& doc, pugi::xml_node row, double points) {
    const Names& n = doc.N();
    pugi::xml_node height = EnsureChild(n, TrPr(doc, row), "trHeight", order::kRowProperties);
    SetIntAttr(n, height, "val", PointsToTwips(points));
    // A height given to a row of automatic height is a minimum.
    if (std::string_view(n.Attr(height, "hRule").value()) == "auto") n.SetAttr(height, "hRule", "atLeast");
    doc.FormatChanged();
}

bool HeadingFormat(DocumentData& doc, pugi::xml_node row) {
    const Names& n = doc.N();
    // A row with no tblHeader does not repeat.
    return OnOff(n, n.Child(n.Child(row, "trPr"), "tblHeader")).value_or(false);
}

void SetHeadingFormat(DocumentData& doc, pugi::xml_node row, bool repeat) {
    const Names& n = doc.N();
    if (repeat) {
        pugi::xml_node header = EnsureChild(n, TrPr(doc, row), "tblHeader", order::kRowProperties);
        // A bare tblHeader reads as on. Removing val also clears any val of false or 0 an existing
        // element may hold.
        n.RemoveAttr(header, "val");
    } else {
        RemoveChildren(n, n.Child(row, "trPr"), "tblHeader");
    }
    doc.FormatChanged();
}

long DeleteRows(DocumentData& doc, pugi::xml_node table, int row1, int row2) {
    const Names& n = doc.N();
    const TableGrid& grid = doc.Grid(table);
    // The range is clamped to the table. For example, rows −3..10 of a 4-row table become 0..3,
    // which deletes the whole table.
    row1 = std::max(row1, 0);
    row2 = std::min(row2, grid.RowCount() - 1);
    if (row1 > row2) return 0;
    // The start position is taken before anything is removed. It is 0 when the row has no interval
    // in the main story.
    auto interval = doc.Story().IntervalOf(grid.Row(row1));
    long where = interval ? interval->start : 0;

    // A vertical merge whose top row goes on below the deleted rows: its
    // first remaining cell becomes the new top.
    if (row2 + 1 < grid.RowCount()) {
        for (const GridCell& cell : grid.PhysicalCells(row2 + 1)) {
            // Only merges whose top lies in the deleted rows are changed. Those starting above
            // row1 keep their top.
            if (!cell.covered || !cell.owner || cell.owner->row < row1) continue;
            pugi::xml_node vMerge = n.Child(n.Child(cell.tc, "tcPr"), "vMerge");
            if (vMerge) n.SetAttr(vMerge, "val", "restart");
        }
    }
    std::vector<pugi::xml_node> rows;
    // The row nodes are gathered before any removal, so the grid is not read while the table is
    // being changed.
    for (int r = row1; r <= row2; ++r) rows.push_back(grid.Row(r));
    bool all = row1 == 0 && row2 == grid.RowCount() - 1;
    // Removing every row deletes the whole table rather than leaving an empty w:tbl, and is
    // reported as a layout change because a block of the story vanished.
    if (all) {
        doc.NodesRemoved(table);
        table.parent().remove_child(table);
        doc.LayoutChanged();
        return where;
    }
    for (pugi::xml_node row : rows) {
        doc.NodesRemoved(row);
        row.parent().remove_child(row);
    }
    doc.TableStructureChanged(table);
    return where;
}

}  // namespace dorvane::embedded::word::tablefmt
