/*
 * Maps character positions in the main story to targets (plain spans, cells and rectangular blocks
 * of table cells) and maps targets back to positions, text, paragraphs, tables or grid rectangles.
 * ResolveRange builds a Target from a start/end pair, and the Target* functions read one back.
 * Table cases go through LevelsOf, which lists the table/cell pairs around a leaf outermost first,
 * then CommonTable, which finds the deepest table both ends share, then that table's TableGrid,
 * which turns cells into grid rectangles. A node that has left the story raises AutomationError.
 * CellParagraphs keeps one cached paragraph list in the document and checks it against the
 * generation and block-change counters.
 */
#include "automation/embedded/word/Target.h"

#include <algorithm>

#include "automation/AutomationError.h"
#include "automation/embedded/word/Blocks.h"
#include "automation/embedded/word/DocumentData.h"
#include "automation/embedded/wordtext/ParagraphText.h"

namespace dorvane::embedded::word {

namespace {

// One step of nesting: a table around a leaf, and the w:tc of that table that lies on the path up
// to the leaf.
struct Level {
    pugi::xml_node table;
    pugi::xml_node cell;  // empty for a row's end mark
};

// The tables and cells around a leaf, outermost first.
std::vector<Level> LevelsOf(const Names& n, const Leaf& leaf) {
    std::vector<Level> levels;
    pugi::xml_node cell;
    pugi::xml_node up = leaf.node;
    // A row's end mark lies in no cell, so its table is added with an empty cell. The walk then
    // starts from that table, and the loop's first step moves to the table's parent.
    if (leaf.rowEnd) {
        levels.push_back({EnclosingTable(n, leaf.node), {}});
        up = EnclosingTable(n, leaf.node);
    }
    // Each tc seen going up is held until the next tbl above it, so each table is paired with the
    // cell directly inside it. For example, a paragraph in cell C2 of table T2, which is nested in
    // cell C1 of table T1, gives {T1,C1},{T2,C2} after the reverse.
    for (up = up.parent(); up && up.type() == pugi::node_element; up = up.parent()) {
        if (n.Is(up, "tc")) {
            cell = up;
        } else if (n.Is(up, "tbl")) {
            levels.push_back({up, cell});
            cell = {};
        }
    }
    // Levels are gathered innermost first. They are reversed so index 0 is the outermost table,
    // which CommonTable needs when it compares two lists position by position.
    std::reverse(levels.begin(), levels.end());
    return levels;
}

// The position is clamped to the last character, so an end position still finds the last leaf. For
// example, with length 10 a position of 10 looks up 9. An empty story has no leaf.
std::optional<Leaf> LeafAt(DocumentData& doc, long position) {
    long length = doc.Story().Length();
    if (length == 0) return std::nullopt;
    return doc.Story().Locate(std::clamp(position, 0L, length - 1));
}

// The grid rectangle of one cell (a row's end stands for its last cell).
std::optional<GridRect> RectOf(DocumentData& doc, const Level& level, pugi::xml_node row) {
    const TableGrid& grid = doc.Grid(level.table);
    const GridCell* cell = nullptr;
    // A row's end has no cell. Its row is found by matching the leaf node against the grid's rows,
    // and that row's last physical cell stands for it.
    if (level.cell) {
        cell = grid.Find(level.cell);
    } else {
        for (int r = 0; r < grid.RowCount() && !cell; ++r)
            if (grid.Row(r) == row && !grid.PhysicalCells(r).empty()) cell = &grid.PhysicalCells(r).back();
    }
    if (!cell) return std::nullopt;
    // The columns come from the visible cell, so a covered cell takes the top cell's span. The row
    // stays the cell's own, so the rectangle is always one row high.
    const GridCell& v = TableGrid::Visible(*cell);
    return GridRect{cell->row, v.column, cell->row, v.LastColumn()};
}

// Smallest rectangle holding both. For example, {1,2,1,2} and {3,0,3,1} give {1,0,3,2}.
GridRect Union(const GridRect& a, const GridRect& b) {
    return {std::min(a.row1, b.row1), std::min(a.column1, b.column1), std::max(a.row2, b.row2),
            std::max(a.column2, b.column2)};
}

// The deepest table holding both ends and whether they are in one cell.
struct Common {
    std::optional<Level> a, b;  // the ends at the deepest shared table
};

// Walks both outermost-first lists while the tables match, and each match overwrites a and b, so
// the last recorded level is the deepest shared table. The walk stops after a level whose cells
// differ or are empty, because anything deeper lies in different cells. If the outermost tables
// differ or a list is empty, a stays unset.
Common CommonTable(const std::vector<Level>& la, const std::vector<Level>& lb) {
    Common common;
    for (std::size_t i = 0; i < la.size() && i < lb.size(); ++i) {
        if (la[i].table != lb[i].table) break;
        common.a = la[i];
        common.b = lb[i];
        if (!la[i].cell || la[i].cell != lb[i].cell) break;
    }
    return common;
}

// Returns the node's end position when end is true and its start otherwise. It throws if the node
// is no longer in the story.
long IntervalStart(DocumentData& doc, pugi::xml_node node, bool end) {
    auto interval = doc.Story().IntervalOf(node);
    if (!interval) throw AutomationError("Range", "the range is no longer in the document");
    return end ? interval->end : interval->start;
}

// The characters that stand for a paragraph's end mark, chosen by its mark kind.
std::string MarkText(const wordtext::ParagraphText& text) {
    switch (text.Mark()) {
        case wordtext::MarkKind::EndOfCell: return "\r\a";
        case wordtext::MarkKind::SectionBreak: return "\f";
        default: return "\r";
    }
}

// from and to are offsets from the leaf's start and may fall outside it. A row's end always adds
// its two mark characters whole.
void AppendText(std::string& out, const Leaf& leaf, long from, long to) {
    if (leaf.rowEnd) {
        out += "\r\a";
        return;
    }
    wordtext::ParagraphText text(leaf.node);
    long content = static_cast<long>(text.ContentLength());
    // Offsets are clamped into the paragraph's content, and the mark is added only when to passes
    // the content. For example, with content length 5, from -3 and to 7, the slice is 0..5 and
    // then the mark is added.
    long a = std::clamp(from, 0L, content);
    long b = std::clamp(to, a, content);
    out += text.Slice(static_cast<std::size_t>(a), static_cast<std::size_t>(b));
    if (to > content) out += MarkText(text);
}

// Collects the text of every leaf touching [start, end). Each leaf gets offsets relative to its
// own start, so leaves cut at either end contribute only their part.
std::string SpanText(DocumentData& doc, long start, long end) {
    std::string out;
    if (start >= end) return out;
    doc.Story().ForEachLeaf(start, end, [&](const Leaf& leaf) {
        AppendText(out, leaf, start - leaf.start, end - leaf.start);
    });
    return out;
}

// Locates a run's characters in the story: the run's piece in its paragraph text gives offsets,
// and the paragraph's start shifts them to story positions. Nothing is returned if the paragraph
// is out of the story or the run has no piece.
std::optional<Interval> ObjectInterval(DocumentData& doc, pugi::xml_node run) {
    pugi::xml_node p = Ancestor(doc.N(), run, "p");
    auto interval = doc.Story().IntervalOf(p);
    if (!interval) return std::nullopt;
    wordtext::ParagraphText text(p);
    for (const auto& piece : text.Pieces())
        if (piece.run == run)
            return Interval{interval->start + static_cast<long>(piece.start),
                            interval->start + static_cast<long>(piece.end())};
    return std::nullopt;
}

}  // namespace

Target ResolveRange(DocumentData& doc, long start, long end) {
    long length = doc.Story().Length();
    // Positions are clamped into the story and end is kept at or after start, so a collapsed range
    // stays a plain span.
    start = std::clamp(start, 0L, length);
    end = std::clamp(end, start, length);
    if (start == end) return Target::Span(start, end);
    auto a = LeafAt(doc, start);
    // end is exclusive, so end - 1 finds the leaf of the last character in the range.
    auto b = LeafAt(doc, end - 1);
    if (!a || !b) return Target::Span(start, end);
    Common common = CommonTable(LevelsOf(doc.N(), *a), LevelsOf(doc.N(), *b));
    // If the two ends share no table, the range stays a plain span.
    if (!common.a) return Target::Span(start, end);
    const Level& la = *common.a;
    const Level& lb = *common.b;
    if (la.cell && la.cell == lb.cell) {
        // Both ends in one cell: the whole cell when its end mark is in.
        auto cell = doc.Story().IntervalOf(la.cell);
        // The range becomes the Cell only if it covers the cell's whole interval. A range inside
        // one cell that stops short stays a span.
        if (cell && start <= cell->start && end >= cell->end) return Target::Of(Target::Kind::Cell, la.cell);
        return Target::Span(start, end);
    }
    // Each end becomes the one-row rectangle of its cell at the shared table. For a row's end, the
    // row's last cell is used.
    auto ra = RectOf(doc, la, a->node);
    auto rb = RectOf(doc, lb, b->node);
    if (!ra || !rb) return Target::Span(start, end);
    // The block is the rectangle between the two cells as it stands: a cell
    // merged across its edge (a row merged across the whole width, say)
    // belongs to it, but does not pull the other rows' cells beyond that
    // edge in with it.
    return Target::BlockOf(la.table, Union(*ra, *rb));
}

// For a Block, the start is the first visible cell's start, taking cells row by row. A block with
// no cells falls back to the table's start. Paragraph, Cell and Table targets use their node's
// interval.
long TargetStart(DocumentData& doc, const Target& t) {
    switch (t.kind) {
        case Target::Kind::Story: return 0;
        case Target::Kind::Span: return t.start;
        case Target::Kind::Block: {
            auto cells = doc.Grid(t.node).CellsIn(t.rect);
            if (cells.empty()) return IntervalStart(doc, t.node, false);
            return IntervalStart(doc, cells.front()->tc, false);
        }
        case Target::Kind::Object: {
            auto interval = ObjectInterval(doc, t.node);
            if (!interval) throw AutomationError("Range", "the object is no longer in the document");
            return interval->start;
        }
        default: return IntervalStart(doc, t.node, false);
    }
}

long TargetEnd(DocumentData& doc, const Target& t) {
    switch (t.kind) {
        case Target::Kind::Story: return doc.Story().Length();
        case Target::Kind::Span: return t.end;
        case Target::Kind::Block: {
            const TableGrid& grid = doc.Grid(t.node);
            // The end is the largest cell end, not the last cell's end, because merged cells can
            // make an earlier cell in row order reach further.
            auto cells = grid.CellsIn(t.rect);
            if (cells.empty()) return IntervalStart(doc, t.node, true);
            long end = 0;
            for (const GridCell* cell : cells) end = std::max(end, IntervalStart(doc, cell->tc, true));
            // A block of whole rows reaches past the last row's end mark,
            // as Word selects it: every cell of a table is the table.
            const bool wholeRows = t.rect.column1 == 0 && t.rect.column2 == grid.ColumnCount() - 1;
            // row2 is checked against RowCount before Row is indexed with it.
            if (wholeRows && t.rect.row2 < grid.RowCount())
                end = std::max(end, IntervalStart(doc, grid.Row(t.rect.row2), true));
            return end;
        }
        case Target::Kind::Object: {
            auto interval = ObjectInterval(doc, t.node);
            if (!interval) throw AutomationError("Range", "the object is no longer in the document");
            return interval->end;
        }
        default: return IntervalStart(doc, t.node, true);
    }
}

// Non-block targets are read straight from the story. A block is read cell by cell, so cells
// outside its columns in the same rows are left out.
std::string TargetText(DocumentData& doc, const Target& t) {
    if (t.kind != Target::Kind::Block) return SpanText(doc, TargetStart(doc, t), TargetEnd(doc, t));
    const TableGrid& grid = doc.Grid(t.node);
    bool fullRows = t.rect.column1 == 0 && t.rect.column2 == grid.ColumnCount() - 1;
    std::string out;
    int row = -1;
    for (const GridCell* cell : grid.CellsIn(t.rect)) {
        // For blocks of whole rows, "\r\a" is added between rows and after the last row to stand
        // for row end marks. For example, a full 2x2 table gives A B "\r\a" C D "\r\a", where each
        // cell's text carries its own mark.
        if (fullRows && row >= 0 && cell->row != row) out += "\r\a";
        row = cell->row;
        auto interval = doc.Story().IntervalOf(cell->tc);
        if (interval) out += SpanText(doc, interval->start, interval->end);
    }
    if (fullRows && row >= 0) out += "\r\a";
    return out;
}

namespace {

// The paragraphs of a cell, a table or a block of cells, collected again
// only when a node went or the story's blocks changed since the same
// target was last asked for.
const std::vector<pugi::xml_node>& CellParagraphs(DocumentData& doc, const Target& t) {
    // The cached list is reused only if the kind, node, rectangle (for blocks), document
    // generation and story block changes all match the last request.
    DocumentData::ParagraphList& last = doc.lastParagraphs;
    const bool current = last.kind == t.kind && last.node == t.node &&
                         (t.kind != Target::Kind::Block || last.rect == t.rect) &&
                         last.generation == doc.Generation() && last.blockChanges == doc.Story().BlockChanges();
    if (current) return last.paragraphs;
    last.paragraphs.clear();
    if (t.kind == Target::Kind::Block) {
        // PhysicalIn includes covered cells, so the paragraphs of vertically merged continuation
        // cells are collected too.
        for (const GridCell* cell : doc.Grid(t.node).PhysicalIn(t.rect))
            CollectParagraphs(doc.N(), cell->tc, last.paragraphs);
    } else {
        CollectParagraphs(doc.N(), t.node, last.paragraphs);
    }
    last.kind = t.kind;
    last.node = t.node;
    last.rect = t.rect;
    last.generation = doc.Generation();
    last.blockChanges = doc.Story().BlockChanges();
    return last.paragraphs;
}

}  // namespace

// Cell, Table and Block targets return a copy of the cached list, since the function returns by
// value. A span lists every paragraph it touches, even partly, but skips row ends.
std::vector<pugi::xml_node> TargetParagraphs(DocumentData& doc, const Target& t) {
    std::vector<pugi::xml_node> out;
    const Names& n = doc.N();
    switch (t.kind) {
        case Target::Kind::Story: return doc.Story().AllParagraphs();
        case Target::Kind::Paragraph: out.push_back(t.node); break;
        case Target::Kind::Cell:
        case Target::Kind::Table:
        case Target::Kind::Block: return CellParagraphs(doc, t);
        case Target::Kind::Object:
            if (pugi::xml_node p = Ancestor(n, t.node, "p")) out.push_back(p);
            break;
        case Target::Kind::Span:
            doc.Story().ForEachLeaf(t.start, t.end, [&](const Leaf& leaf) {
                if (!leaf.rowEnd) out.push_back(leaf.node);
            });
            break;
    }
    return out;
}

// A window is a paragraph plus the character range of it that the target covers, and whole marks a
// full paragraph.
std::vector<ParagraphWindow> TargetWindows(DocumentData& doc, const Target& t) {
    std::vector<ParagraphWindow> out;
    if (t.kind == Target::Kind::Span) {
        doc.Story().ForEachLeaf(t.start, t.end, [&](const Leaf& leaf) {
            if (leaf.rowEnd) return;
            // For example, a leaf starting at 10 with length 8, under the span 12..30, gives from
            // 2 and to 8, which is not whole.
            long from = std::max(t.start - leaf.start, 0L);
            long to = std::min(t.end - leaf.start, leaf.length);
            bool whole = from == 0 && to == leaf.length;
            out.push_back({leaf.node, static_cast<std::size_t>(from), static_cast<std::size_t>(to), whole});
        });
        return out;
    }
    if (t.kind == Target::Kind::Object) {
        auto interval = ObjectInterval(doc, t.node);
        pugi::xml_node p = Ancestor(doc.N(), t.node, "p");
        auto paragraph = doc.Story().IntervalOf(p);
        // An object's window covers just its run's characters within the paragraph. If either
        // interval is gone, no window is produced.
        if (interval && paragraph)
            out.push_back({p, static_cast<std::size_t>(interval->start - paragraph->start),
                           static_cast<std::size_t>(interval->end - paragraph->start), false});
        return out;
    }
    // Other kinds take every paragraph whole, with the largest std::size_t as the end.
    for (pugi::xml_node p : TargetParagraphs(doc, t)) out.push_back({p, 0, static_cast<std::size_t>(-1), true});
    return out;
}

pugi::xml_node TargetTable(DocumentData& doc, const Target& t) {
    const Names& n = doc.N();
    switch (t.kind) {
        case Target::Kind::Story: return {};
        case Target::Kind::Table:
        case Target::Kind::Block: return t.node;
        case Target::Kind::Cell:
        case Target::Kind::Paragraph:
        case Target::Kind::Object: return EnclosingTable(n, t.node);
        case Target::Kind::Span: break;
    }
    auto a = LeafAt(doc, t.start);
    // An empty span uses its start for both ends.
    auto b = LeafAt(doc, t.end > t.start ? t.end - 1 : t.start);
    if (!a || !b) return {};
    Common common = CommonTable(LevelsOf(n, *a), LevelsOf(n, *b));
    if (!common.a) return {};
    // Both ends in one cell that holds a deeper table of each: the deepest
    // table that holds both is the one found.
    return common.a->table;
}

// A single table holding the whole target wins. Otherwise it returns each top-level table whose
// interval overlaps [start, end), stopping at the first table that starts at or past end.
std::vector<pugi::xml_node> TargetTables(DocumentData& doc, const Target& t) {
    if (pugi::xml_node table = TargetTable(doc, t)) return {table};
    if (t.kind == Target::Kind::Story) return doc.Story().TopTables();
    long start = TargetStart(doc, t);
    long end = TargetEnd(doc, t);
    std::vector<pugi::xml_node> out;
    for (pugi::xml_node table : doc.Story().TopTables()) {
        auto interval = doc.Story().IntervalOf(table);
        if (interval && interval->start < end && interval->end > start) out.push_back(table);
        if (interval && interval->start >= end) break;
    }
    return out;
}

std::optional<CellBlock> TargetBlock(DocumentData& doc, const Target& t) {
    pugi::xml_node table = TargetTable(doc, t);
    if (!table) return std::nullopt;
    const TableGrid& grid = doc.Grid(table);
    // A table with no rows has no block. Table and Block targets give their rectangle directly,
    // flagged as full when it equals the whole grid.
    if (grid.RowCount() == 0) return std::nullopt;
    if (t.kind == Target::Kind::Table) return CellBlock{table, grid.Whole(), true};
    if (t.kind == Target::Kind::Block) return CellBlock{table, t.rect, t.rect == grid.Whole()};
    long start = TargetStart(doc, t);
    // The end is kept at least one past the start, so an empty span still looks up the character
    // at start.
    long end = std::max(TargetEnd(doc, t), start + 1);
    auto a = LeafAt(doc, start);
    auto b = LeafAt(doc, end - 1);
    if (!a || !b) return std::nullopt;
    auto la = LevelsOf(doc.N(), *a);
    auto lb = LevelsOf(doc.N(), *b);
    std::optional<GridRect> rect;
    // Every level of either end that belongs to the chosen table adds its cell's rectangle, and
    // they are joined into one.
    for (const auto* levels : {&la, &lb}) {
        const Leaf& leaf = levels == &la ? *a : *b;
        for (const Level& level : *levels) {
            if (level.table != table) continue;
            auto r = RectOf(doc, level, leaf.node);
            if (r) rect = rect ? Union(*rect, *r) : *r;
        }
    }
    if (!rect) return std::nullopt;
    // Unlike ResolveRange, this grows the rectangle until no merged cell crosses its edges. The
    // flag says whether the result is the whole table.
    GridRect expanded = grid.Expand(*rect);
    return CellBlock{table, expanded, expanded == grid.Whole()};
}

}  // namespace dorvane::embedded::word
