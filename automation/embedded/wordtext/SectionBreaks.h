#pragma once

// Section breaks and paragraph joins in a document body.
//
// A section break is a body paragraph whose w:pPr holds w:sectPr: it ends
// every section but the last, whose w:sectPr is the body's last child.
// Paragraphs inside block-level content controls (w:sdt) and w:customXml
// of the body count too; paragraphs in tables never hold a section break.

#include <cstddef>
#include <unordered_map>
#include <vector>

#include <pugixml.hpp>

namespace dorvane::wordtext {

// The section-break paragraphs of `body`, in document order.
std::vector<pugi::xml_node> SectionBreakParagraphs(pugi::xml_node body);

// Joins `paragraph` with the paragraph that follows it, the way deleting a
// paragraph mark does: one paragraph is left with the content of
// `paragraph` followed by that of the next one, and the next paragraph's
// properties (w:pPr, including its mark's formatting and any section
// break it holds: the surviving mark is the next paragraph's). Returns
// the paragraph left: `paragraph` itself, unless the next one holds more
// children, which then takes the content of `paragraph` in front of its
// own while `paragraph` goes (the smaller side moves, so that joining a
// long run of paragraphs one by one stays linear). Returns an empty node,
// changing nothing, when the next block is not a paragraph (a table, a
// content control, the end of the cell or body).
pugi::xml_node JoinWithNextParagraph(pugi::xml_node paragraph);
// Whether JoinWithNextParagraph would join (the next block is a paragraph).
bool CanJoinWithNextParagraph(pugi::xml_node paragraph);

// Removes the section break held by `paragraph`: its section merges into
// the next one. Its w:sectPr is dropped (the text before the break takes
// the next section's properties, which stay where they are; the next
// section takes over the dropped section's headers and footers of the
// kinds it had none of its own, as it was showing them), and the
// paragraph is joined with the next paragraph as JoinWithNextParagraph
// does. When the next block is not a paragraph (a table, the end of the
// body), only the w:sectPr goes, and an empty break paragraph is removed
// as long as that leaves no two tables side by side and the body not
// empty. Returns the paragraph left with the text of `paragraph` (itself
// or the one it joined), or an empty node when it was removed. Throws
// std::invalid_argument when `paragraph` holds no break. Finds the next
// section by reading the body's breaks: for many removals, use a
// SectionBreakRemover.
pugi::xml_node RemoveSectionBreak(pugi::xml_node paragraph);

// Removes section breaks of one body as RemoveSectionBreak does, each in
// constant time: the breaks are read once, and each removal finds the
// next section among those still kept. The body may change between
// removals only through them and through edits that leave the w:sectPr
// of the breaks in place.
class SectionBreakRemover {
public:
    explicit SectionBreakRemover(pugi::xml_node body);
    pugi::xml_node Remove(pugi::xml_node paragraph);

private:
    // The first break from `index` on still kept (sections_.size() for
    // the body's own properties).
    std::size_t FirstKeptFrom(std::size_t index);

    pugi::xml_node last_;  // the body's own w:sectPr
    std::vector<pugi::xml_node> sections_;  // the breaks' w:sectPr, in order
    std::unordered_map<pugi::xml_node_struct*, std::size_t> index_;  // of the kept ones
    std::vector<std::size_t> next_;  // a removed break points past itself
};

// Removes every section break of `body`; returns how many.
int RemoveAllSectionBreaks(pugi::xml_node body);

}  // namespace dorvane::wordtext
