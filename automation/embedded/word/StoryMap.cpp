/*
 * Maps a story body's blocks to character positions counted in UTF-16 units. Each top-level block
 * is an Item. EnsureList builds the Item list, and EnsureStarts computes prefix sums of the Item
 * lengths, with the total as the last entry. A table Item gets a lazily built Layout: its
 * paragraph leaves and row-end leaves, plus intervals for its rows, cells, paragraphs and nested
 * tables, all relative to the table's start. Reset, BlockChanged and ParagraphChanged drop state
 * at different scales, and the next query rebuilds only what was dropped. IntervalOf, Locate and
 * ForEachLeaf add the Item's start to the relative positions in the layout.
 */
#include "automation/embedded/word/StoryMap.h"

#include <algorithm>

#include "automation/embedded/word/Blocks.h"
#include "automation/embedded/wordtext/ParagraphText.h"
#include "automation/embedded/wordtext/Utf16.h"

namespace dorvane::embedded::word {

// `leaves` is ordered by start, which the binary searches in Locate and ForEachLeaf rely on.
// `intervals` is keyed by the pugixml node pointer of each table, row, cell and paragraph in the
// table.
struct StoryMap::Layout {
    long length = 0;
    std::vector<Leaf> leaves;  // starts relative to the table's start
    std::unordered_map<pugi::xml_node_struct*, Interval> intervals;
};

namespace {

struct LayoutBuilder {
    const Names& n;
    std::vector<Leaf>& leaves;
    std::unordered_map<pugi::xml_node_struct*, Interval>& intervals;

    long Paragraph(pugi::xml_node p, long pos) {
        long length = StoryMap::ParagraphLength(p);
        leaves.push_back({p, false, pos, length});
        intervals[p.internal_object()] = {pos, pos + length};
        return pos + length;
    }

    long Table(pugi::xml_node tbl, long pos) {
        long tableStart = pos;
        // Each row's cells come first and are followed by one position for the row's end mark.
        // Example: a row whose cells hold paragraphs of lengths 3 and 5 gives cells [0,3) and
        // [3,8), a row-end leaf at 8 of length 1, and a row interval of [0,9).
        ForEachWrapped(n, tbl, "tr", [&](pugi::xml_node tr) {
            long rowStart = pos;
            ForEachWrapped(n, tr, "tc", [&](pugi::xml_node tc) { pos = Cell(tc, pos); });
            leaves.push_back({tr, true, pos, 1});
            pos += 1;
            intervals[tr.internal_object()] = {rowStart, pos};
        });
        intervals[tbl.internal_object()] = {tableStart, pos};
        return pos;
    }

    long Cell(pugi::xml_node tc, long pos) {
        long cellStart = pos;
        bool endsWithParagraph = false;
        ForEachBlock(n, tc, [&](pugi::xml_node block) {
            if (n.Is(block, "p")) {
                pos = Paragraph(block, pos);
                endsWithParagraph = true;
            } else {
                pos = Table(block, pos);
                endsWithParagraph = false;
            }
        });
        // A cell must end with a paragraph; when it does not, its end mark
        // still takes a position.
        if (!endsWithParagraph) pos += 1;
        intervals[tc.internal_object()] = {cellStart, pos};
        return pos;
    }
};

}  // namespace

StoryMap::StoryMap(const Names& names, pugi::xml_node body) : n_(names), body_(body) {}
StoryMap::~StoryMap() = default;

long StoryMap::ParagraphLength(pugi::xml_node paragraph) {
    std::string text;
    wordtext::MarkKind mark = wordtext::MarkKind::Paragraph;
    // The plain-text path is tried first; when it fails, the full ParagraphText is built to get
    // the length.
    if (wordtext::PlainParagraphText(paragraph, text, mark)) return static_cast<long>(wordtext::Utf16Length(text));
    return static_cast<long>(wordtext::ParagraphText(paragraph).Length());
}

void StoryMap::Reset() {
    // Everything is dropped, and the next query rebuilds the list, the starts and the paragraph
    // list from the body.
    ++blockChanges_;
    listValid_ = false;
    startsValid_ = false;
    paragraphsValid_ = false;
    items_.clear();
    index_.clear();
    tables_.clear();
    paragraphs_.clear();
}

void StoryMap::BlockChanged(pugi::xml_node inside) {
    ++blockChanges_;
    auto item = ItemOf(inside);
    // A node that lies in no top-level block, such as a block just added, forces a full reset.
    if (!item) {
        Reset();
        return;
    }
    // Only this block's length and layout are dropped, and the list itself is kept. Starts are
    // recomputed on the next query, and the paragraph list is rebuilt because the block's
    // paragraphs may have changed.
    items_[*item].length = -1;
    items_[*item].layout.reset();
    startsValid_ = false;
    paragraphsValid_ = false;
}

void StoryMap::ParagraphChanged(pugi::xml_node paragraph) {
    auto item = ItemOf(paragraph);
    // A non-paragraph, or a node outside every block, is treated as a block change.
    if (!item || !n_.Is(paragraph, "p")) {
        BlockChanged(paragraph);
        return;
    }
    Item& it = items_[*item];
    startsValid_ = false;
    if (!it.table) {
        // For a top-level paragraph, clearing its length is enough; EnsureStarts measures it
        // again.
        it.length = -1;
        return;
    }
    if (!it.layout) {
        it.length = -1;
        return;
    }
    Layout& layout = *it.layout;
    auto own = layout.intervals.find(paragraph.internal_object());
    // A paragraph that the layout does not know, such as one just added to a cell, needs the table
    // rebuilt.
    if (own == layout.intervals.end()) {
        BlockChanged(paragraph);
        return;
    }
    const long start = own->second.start;
    const long end = own->second.end;
    // The new length minus the recorded one is the amount by which everything after the paragraph
    // moves.
    const long delta = ParagraphLength(paragraph) - (end - start);
    if (delta == 0) return;
    // What begins at or after the paragraph's end moves; what holds the
    // paragraph (its cell, row, table, the cells around a nested table)
    // grows or shrinks.
    for (auto& [node, interval] : layout.intervals) {
        // Example: the paragraph [3,8) grows by 1. The row-end at [8,9) moves to [9,10), the
        // paragraph's cell and row end one later, and the earlier cell [0,3) stays put because its
        // end lies before 8.
        if (interval.start >= end) {
            interval.start += delta;
            interval.end += delta;
        } else if (interval.end >= end) {
            interval.end += delta;
        }
    }
    for (Leaf& leaf : layout.leaves) {
        if (leaf.node == paragraph && !leaf.rowEnd) {
            leaf.length += delta;
        } else if (leaf.start >= end) {
            leaf.start += delta;
        }
    }
    layout.length += delta;
    // Copying the new table length into the Item lets EnsureStarts reuse it without rebuilding the
    // layout.
    it.length = layout.length;
}

void StoryMap::EnsureList() {
    if (listValid_) return;
    items_.clear();
    index_.clear();
    tables_.clear();
    ForEachBlock(n_, body_, [&](pugi::xml_node block) {
        Item item;
        item.node = block;
        item.table = n_.Is(block, "tbl");
        if (item.table) tables_.push_back(block);
        // The index maps each top-level block to its place in `items_`, which ItemOf uses when
        // walking up from any node.
        index_[block.internal_object()] = items_.size();
        items_.push_back(std::move(item));
    });
    listValid_ = true;
    // A new list makes the old starts meaningless.
    startsValid_ = false;
}

StoryMap::Layout& StoryMap::LayoutOf(Item& item) {
    if (!item.layout) {
        auto layout = std::make_unique<Layout>();
        LayoutBuilder builder{n_, layout->leaves, layout->intervals};
        // The layout is built from position 0, so all its positions are relative to the table's
        // start.
        layout->length = builder.Table(item.node, 0);
        item.length = layout->length;
        item.layout = std::move(layout);
    }
    return *item.layout;
}

void StoryMap::EnsureStarts() {
    EnsureList();
    if (startsValid_) return;
    // One extra slot holds the total length. Example: lengths 4, 10 and 2 give starts 0, 4, 14 and
    // 16.
    starts_.resize(items_.size() + 1);
    long pos = 0;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        Item& item = items_[i];
        // A length of -1 marks an Item whose length was dropped; it is measured again here.
        if (item.length < 0) item.length = item.table ? LayoutOf(item).length : ParagraphLength(item.node);
        starts_[i] = pos;
        pos += item.length;
    }
    starts_[items_.size()] = pos;
    startsValid_ = true;
}

std::optional<std::size_t> StoryMap::ItemOf(pugi::xml_node node) {
    EnsureList();
    for (pugi::xml_node up = node; up; up = up.parent()) {
        auto it = index_.find(up.internal_object());
        if (it != index_.end()) return it->second;
        // The body is checked before stopping, so no ancestor above the body is ever matched.
        if (up == body_) break;
    }
    return std::nullopt;
}

const std::vector<pugi::xml_node>& StoryMap::TopTables() {
    EnsureList();
    return tables_;
}

const std::vector<pugi::xml_node>& StoryMap::AllParagraphs() {
    if (!paragraphsValid_) {
        paragraphs_.clear();
        CollectParagraphs(n_, body_, paragraphs_);
        paragraphsValid_ = true;
    }
    return paragraphs_;
}

long StoryMap::Length() {
    EnsureStarts();
    return starts_.back();
}

std::optional<Interval> StoryMap::IntervalOf(pugi::xml_node node) {
    auto index = ItemOf(node);
    if (!index) return std::nullopt;
    EnsureStarts();
    Item& item = items_[*index];
    long start = starts_[*index];
    if (!item.table) {
        // For a top-level paragraph only the paragraph itself has an interval; its runs and other
        // descendants give nullopt.
        if (node != item.node) return std::nullopt;
        return Interval{start, start + item.length};
    }
    Layout& layout = LayoutOf(item);
    auto it = layout.intervals.find(node.internal_object());
    if (it == layout.intervals.end()) return std::nullopt;
    return Interval{start + it->second.start, start + it->second.end};
}

std::optional<Leaf> StoryMap::Locate(long position) {
    EnsureStarts();
    if (items_.empty() || position < 0 || position >= starts_.back()) return std::nullopt;
    // The search excludes the total and returns the last Item starting at or before `position`.
    // With starts 0, 4, 14 and 16, position 4 gives Item 1.
    auto it = std::upper_bound(starts_.begin(), starts_.end() - 1, position);
    std::size_t index = static_cast<std::size_t>(it - starts_.begin()) - 1;
    Item& item = items_[index];
    long start = starts_[index];
    if (!item.table) return Leaf{item.node, false, start, item.length};
    Layout& layout = LayoutOf(item);
    long relative = position - start;
    auto leaf = std::upper_bound(layout.leaves.begin(), layout.leaves.end(), relative,
                                 [](long pos, const Leaf& l) { return pos < l.start; });
    // nullopt results when no leaf starts at or before the relative position.
    if (leaf == layout.leaves.begin()) return std::nullopt;
    Leaf found = *(leaf - 1);
    found.start += start;
    return found;
}

void StoryMap::ForEachLeaf(long start, long end, const std::function<void(const Leaf&)>& f) {
    EnsureStarts();
    if (items_.empty()) return;
    long total = starts_.back();
    start = std::clamp(start, 0L, total);
    end = std::clamp(end, start, total);
    // An empty span at the very end is widened to the last position, [total-1, total), so it still
    // visits the final leaf.
    if (start == total && start > 0) start = total - 1;  // an empty span at the very end
    auto it = std::upper_bound(starts_.begin(), starts_.end() - 1, start);
    for (std::size_t i = static_cast<std::size_t>(it - starts_.begin()) - 1; i < items_.size(); ++i) {
        long itemStart = starts_[i];
        // The search stops at Items starting at or after `end`, except for an Item starting
        // exactly at `start`, which an empty span still needs.
        if (itemStart >= end && !(itemStart == start)) break;
        Item& item = items_[i];
        if (!item.table) {
            f(Leaf{item.node, false, itemStart, item.length});
            continue;
        }
        const std::vector<Leaf>& leaves = LayoutOf(item).leaves;
        // Leaves are in order: begin with the one holding `start`.
        auto first = std::upper_bound(leaves.begin(), leaves.end(), start - itemStart,
                                      [](long pos, const Leaf& l) { return pos < l.start; });
        if (first != leaves.begin()) --first;
        for (auto leafIt = first; leafIt != leaves.end(); ++leafIt) {
            const Leaf& leaf = *leafIt;
            long leafStart = itemStart + leaf.start;
            if (leafStart >= end && leafStart > start) break;
            bool overlaps = leafStart < end && leafStart + leaf.length > start;
            // An empty span visits the leaf that contains its position, even though that leaf does
            // not overlap an empty range.
            bool holdsEmpty = start == end && leafStart <= start && start < leafStart + leaf.length;
            if (!overlaps && !holdsEmpty) continue;
            Leaf shifted = leaf;
            shifted.start = leafStart;
            f(shifted);
        }
        // An empty span is satisfied by the first Item it reaches, so later Items are not visited.
        if (start == end) break;
    }
}

}  // namespace dorvane::embedded::word
