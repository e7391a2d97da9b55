// Pasting the clipboard's grid over the selection as a Word table, the way
// a range copied from Excel is pasted.

#include <algorithm>

#include "automation/AutomationError.h"
#include "automation/UserTexts.h"
#include "automation/embedded/word/Blocks.h"
#include "automation/embedded/word/Handles.h"
#include "automation/embedded/word/InlineShapeScan.h"
#include "automation/embedded/word/ObjectParts.h"
#include "automation/embedded/word/SchemaOrder.h"
#include "automation/embedded/wordtext/ParagraphText.h"
#include "automation/embedded/wordtext/RunEditing.h"
#include "platform/Clipboard.h"

namespace dorvane::embedded::word {

namespace {

constexpr const char* kMember = "Selection.PasteAndFormat";
// A column without a width on the clipboard: one inch.
constexpr double kDefaultColumnPoints = 72.0;
// Cell margins of one pixel (0.75 pt) on either side, as a worksheet's own
// copy carries them: a fitted column keeps only five pixels beside its
// text, so the usual 0.19 cm margins would leave a narrow column no room
// for its text and other readers would not show it.
constexpr long kSideMarginTwips = 15;

void AddBorder(const Names& n, pugi::xml_node list, const char* side) {
    pugi::xml_node b = list.append_child(n.W(side));
    n.SetAttr(b, "val", "single");
    SetIntAttr(n, b, "sz", 4);
    SetIntAttr(n, b, "space", 0);
    n.SetAttr(b, "color", "auto");
}

void AddCellText(const Names& n, pugi::xml_node tc, const std::string& text) {
    // Each line of the text is a paragraph of the cell.
    std::size_t from = 0;
    for (;;) {
        std::size_t nl = text.find('\n', from);
        std::string line = text.substr(from, nl == std::string::npos ? std::string::npos : nl - from);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        pugi::xml_node p = tc.append_child(n.W("p"));
        if (!line.empty()) {
            pugi::xml_node t = p.append_child(n.W("r")).append_child(n.W("t"));
            t.text().set(line.c_str());
            if (line.front() == ' ' || line.back() == ' ') t.append_attribute("xml:space").set_value("preserve");
        }
        if (nl == std::string::npos) break;
        from = nl + 1;
    }
}

// What a position of the clipboard's grid becomes in the pasted table.
struct Position {
    enum class Kind {
        Own,         // a cell of its own
        MergeTop,    // the first cell of a merged area: spans its columns
        MergeBelow,  // the first column of a later row of a merged area
        Covered,     // inside a merged area: no cell
    };
    Kind kind = Kind::Own;
    std::size_t columns = 1;  // grid columns spanned
    bool vertical = false;    // the merged area goes on in the rows below
};

// The positions of the grid with its merged areas laid over them; an area
// reaching outside the grid is cut to it, one overlapping an earlier one
// is left out.
std::vector<std::vector<Position>> Layout(const platform::ClipboardGrid& grid, std::size_t columns) {
    std::vector<std::vector<Position>> layout(grid.rows.size(), std::vector<Position>(columns));
    for (const platform::ClipboardMerge& m : grid.merges) {
        if (m.row >= layout.size() || m.column >= columns) continue;
        std::size_t lastRow = std::min(layout.size(), m.row + m.rows) - 1;
        std::size_t lastColumn = std::min(columns, m.column + m.columns) - 1;
        bool free = true;
        for (std::size_t r = m.row; r <= lastRow && free; ++r)
            for (std::size_t c = m.column; c <= lastColumn && free; ++c)
                free = layout[r][c].kind == Position::Kind::Own;
        if (!free || (lastRow == m.row && lastColumn == m.column)) continue;
        for (std::size_t r = m.row; r <= lastRow; ++r) {
            for (std::size_t c = m.column; c <= lastColumn; ++c) layout[r][c].kind = Position::Kind::Covered;
            Position& first = layout[r][m.column];
            first.kind = r == m.row ? Position::Kind::MergeTop : Position::Kind::MergeBelow;
            first.columns = lastColumn - m.column + 1;
            first.vertical = lastRow > m.row;
        }
    }
    return layout;
}

// A table holding the grid's texts, with single borders, the grid's column
// widths, its merged areas as merged cells (across columns with
// w:gridSpan, down rows with w:vMerge) and narrow cell margins.
pugi::xml_node BuildTable(const Names& n, pugi::xml_node parent, pugi::xml_node before,
                          const platform::ClipboardGrid& grid) {
    std::size_t columns = 0;
    for (const auto& row : grid.rows) columns = std::max(columns, row.size());
    pugi::xml_node tbl = parent.insert_child_before(n.W("tbl"), before);
    pugi::xml_node tblPr = tbl.append_child(n.W("tblPr"));
    pugi::xml_node tblW = tblPr.append_child(n.W("tblW"));
    SetIntAttr(n, tblW, "w", 0);
    n.SetAttr(tblW, "type", "auto");
    pugi::xml_node borders = tblPr.append_child(n.W("tblBorders"));
    for (const char* side : {"top", "left", "bottom", "right", "insideH", "insideV"}) AddBorder(n, borders, side);
    pugi::xml_node margins = tblPr.append_child(n.W("tblCellMar"));
    for (const char* side : {"left", "right"}) {
        pugi::xml_node margin = margins.append_child(n.W(side));
        SetIntAttr(n, margin, "w", kSideMarginTwips);
        n.SetAttr(margin, "type", "dxa");
    }
    pugi::xml_node look = tblPr.append_child(n.W("tblLook"));
    n.SetAttr(look, "val", "04A0");

    std::vector<long> widths;
    pugi::xml_node tblGrid = tbl.append_child(n.W("tblGrid"));
    for (std::size_t c = 0; c < columns; ++c) {
        double points = c < grid.columnWidthsPoints.size() && grid.columnWidthsPoints[c] > 0
                            ? grid.columnWidthsPoints[c]
                            : kDefaultColumnPoints;
        widths.push_back(PointsToTwips(points));
        SetIntAttr(n, tblGrid.append_child(n.W("gridCol")), "w", widths.back());
    }
    std::vector<std::vector<Position>> layout = Layout(grid, columns);
    for (std::size_t r = 0; r < grid.rows.size(); ++r) {
        pugi::xml_node tr = tbl.append_child(n.W("tr"));
        for (std::size_t c = 0; c < columns; ++c) {
            const Position& at = layout[r][c];
            if (at.kind == Position::Kind::Covered) continue;
            pugi::xml_node tc = tr.append_child(n.W("tc"));
            pugi::xml_node tcPr = tc.append_child(n.W("tcPr"));
            long width = 0;
            for (std::size_t k = c; k < c + at.columns; ++k) width += widths[k];
            pugi::xml_node tcW = tcPr.append_child(n.W("tcW"));
            SetIntAttr(n, tcW, "w", width);
            n.SetAttr(tcW, "type", "dxa");
            if (at.columns > 1) SetIntAttr(n, tcPr.append_child(n.W("gridSpan")), "val", static_cast<long>(at.columns));
            if (at.kind == Position::Kind::MergeTop && at.vertical)
                n.SetAttr(tcPr.append_child(n.W("vMerge")), "val", "restart");
            if (at.kind == Position::Kind::MergeBelow) tcPr.append_child(n.W("vMerge"));
            const auto& row = grid.rows[r];
            bool text = at.kind != Position::Kind::MergeBelow && c < row.size();
            AddCellText(n, tc, text ? row[c] : std::string());
        }
    }
    return tbl;
}

// The child of `p` that holds `node` (itself when it is one).
pugi::xml_node ChildOf(pugi::xml_node p, pugi::xml_node node) {
    while (node && node.parent() != p) node = node.parent();
    return node;
}

// Moves the content of `p` before `boundary` (a child of `p`) into a new
// paragraph inserted before `anchor`, when any of it is text.
void MoveLeadingContent(const Names& n, pugi::xml_node p, pugi::xml_node boundary, pugi::xml_node anchor) {
    std::vector<pugi::xml_node> leading;
    bool hasRuns = false;
    for (pugi::xml_node c = p.first_child(); c && c != boundary; c = c.next_sibling()) {
        if (n.Is(c, "pPr")) continue;
        leading.push_back(c);
        if (n.Is(c, "r")) hasRuns = true;
        else if (c.find_node([&](pugi::xml_node x) { return n.Is(x, "r"); })) hasRuns = true;
    }
    if (!hasRuns) return;
    pugi::xml_node before = anchor.parent().insert_child_before(n.W("p"), anchor);
    if (pugi::xml_node pPr = n.Child(p, "pPr")) {
        pugi::xml_node copy = before.append_copy(pPr);
        RemoveChildren(n, copy, "sectPr");  // the section ends with the original paragraph
    }
    for (pugi::xml_node c : leading) before.append_move(c);
}

// Leaves the run's first inline shape alone in it: what stands before the
// shape in the same run moves to a run of its own before it, what stands
// after to one after it, each with the run's properties. Removing the run
// then removes the shape and nothing else.
void IsolateShapeInRun(const Names& n, pugi::xml_node run) {
    pugi::xml_node shape;
    for (pugi::xml_node c = run.first_child(); c && !shape; c = c.next_sibling())
        if (InlineShapeOf(n, run, c)) shape = c;
    if (!shape) return;
    pugi::xml_node rPr = n.Child(run, "rPr");
    auto split = [&](bool before) {
        pugi::xml_node first = before ? run.first_child() : shape.next_sibling();
        pugi::xml_node stop = before ? shape : pugi::xml_node();
        std::vector<pugi::xml_node> moved;
        for (pugi::xml_node c = first; c != stop; c = c.next_sibling())
            if (c != rPr && c.type() == pugi::node_element) moved.push_back(c);
        if (moved.empty()) return;
        pugi::xml_node part = before ? run.parent().insert_child_before(n.W("r"), run)
                                     : run.parent().insert_child_after(n.W("r"), run);
        if (rPr) part.append_copy(rPr);
        for (pugi::xml_node c : moved) part.append_move(c);
    };
    split(true);
    split(false);
}

}  // namespace

void PasteGridOverSelection(DocumentData& doc) {
    auto grid = platform::Clipboard::Grid();
    if (!grid || grid->rows.empty()) throw AutomationError(kMember, "the clipboard holds no table to paste", usertext::NothingToPaste());
    const Names& n = doc.N();
    Target sel = doc.selection;
    pugi::xml_node p;
    pugi::xml_node boundary;  // the first child of p that stays after the table
    if (sel.kind == Target::Kind::Object) {
        IsolateShapeInRun(n, sel.node);
        p = Ancestor(n, sel.node, "p");
        boundary = ChildOf(p, sel.node);
    } else if (sel.kind == Target::Kind::Span || sel.kind == Target::Kind::Paragraph) {
        auto windows = TargetWindows(doc, sel);
        if (windows.size() != 1)
            throw AutomationError(kMember, "a table can only be pasted over text within one paragraph", usertext::PasteNeedsOneParagraph());
        const ParagraphWindow& win = windows.front();
        p = win.paragraph;
        std::size_t content = wordtext::ParagraphText(p).ContentLength();
        std::size_t from = std::min(win.from, content);
        std::size_t to = std::min(win.to, content);
        if (to > from) wordtext::ReplaceSpan(p, from, to, "");
        wordtext::SplitRunsAt(p, from);
        wordtext::ParagraphText text(p);
        for (const auto& piece : text.Pieces())
            if (piece.start >= from && piece.run) {
                boundary = ChildOf(p, piece.run);
                break;
            }
        doc.RunsReplaced();
    } else {
        throw AutomationError(kMember, "a table cannot be pasted over table cells", usertext::PasteOverTableCells());
    }
    if (!p) throw AutomationError(kMember, "the selection is not in the text");

    BuildTable(n, p.parent(), p, *grid);
    pugi::xml_node table = p.previous_sibling();
    MoveLeadingContent(n, p, boundary, table);
    if (sel.kind == Target::Kind::Object) {
        // The object's data and preview picture go with it unless other
        // content still refers to them.
        std::vector<std::string> ids = RelationshipIdsIn(sel.node);
        doc.NodesRemoved(sel.node);
        sel.node.parent().remove_child(sel.node);
        ReleaseUnreferenced(doc, ids);
    }
    doc.LayoutChanged();
    auto after = doc.Story().IntervalOf(p);
    long where = after ? after->start : 0;
    doc.selection = Target::Span(where, where);
}

}  // namespace dorvane::embedded::word
