#pragma once

// Which content of the main text is an inline shape, as Word counts them:
// inline drawings (wp:inline), VML pictures and objects that keep to the
// text flow, embedded and linked objects. Drawings anchored to the page
// (wp:anchor), VML positioned absolutely or relatively and an empty w:pict
// are none. An mc:AlternateContent counts by the branch Word reads: the
// first Choice whose required namespaces it understands, else the Fallback.

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

namespace dorvane::embedded::word {

class DocumentData;
class Names;

struct ShapeInfo {
    pugi::xml_node run;
    pugi::xml_node content;  // w:drawing, w:object or w:pict
    int type = 0;            // Word's wdInlineShape... value
};

// The inline shape that `child`, a child of the run `run`, stands for.
std::optional<ShapeInfo> InlineShapeOf(const Names& n, pugi::xml_node run, pugi::xml_node child);

// The inline shapes of the main text in document order, at most `limit`.
std::vector<ShapeInfo> InlineShapesOf(DocumentData& doc, std::size_t limit);

// The branch of an mc:AlternateContent that Word reads: the first Choice
// whose required namespaces it understands, else the Fallback.
pugi::xml_node BranchRead(pugi::xml_node alternate);

// The first VML shape of a w:pict or w:object (shape types are only
// definitions); empty when it has none.
pugi::xml_node FirstVmlShape(pugi::xml_node parent);

// The element of an object shape that names its data: o:OLEObject, else
// w:objectEmbed or w:objectLink; empty for a picture.
pugi::xml_node OleElementOf(const Names& n, pugi::xml_node content);

// Whether `node` is the element `local` of the namespace `uri`, whatever
// its prefix.
bool IsIn(pugi::xml_node node, std::string_view uri, std::string_view local);

// The first child element `local` of the namespace `uri`; empty if none.
pugi::xml_node ChildIn(pugi::xml_node parent, std::string_view uri, std::string_view local);

}  // namespace dorvane::embedded::word
