/*
 * Decides which children of the runs of the main text are inline shapes and which Word
 * inline-shape type each one has. InlineShapesOf walks the runs of every paragraph and hands each
 * run child to InlineShapeOf, which sends w:drawing, w:object and w:pict to their own readers. For
 * mc:AlternateContent it recurses into the branch that BranchRead picks. The readers return
 * nothing for floating content: a drawing without wp:inline, or a VML shape whose style positions
 * it absolutely or relatively. The type comes from the graphicData URI for drawings and from the
 * OLE element or control for objects.
 */
#include "automation/embedded/word/InlineShapeScan.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>

#include "automation/embedded/word/Blocks.h"
#include "automation/embedded/word/DocumentData.h"
#include "automation/embedded/wordtext/WmlNames.h"
#include "automation/word/WordTypes.h"

namespace dorvane::embedded::word {

namespace {

namespace w = dorvane::word;

constexpr int kInlineShapeOleControl = 5;  // wdInlineShapeOLEControlObject
constexpr int kInlineShapeChart = 12;      // wdInlineShapeChart
constexpr int kInlineShapeSmartArt = 15;   // wdInlineShapeSmartArt

// The namespaces whose elements Word reads, so that a Choice requiring
// only these is the branch it takes.
bool Understood(std::string_view uri) {
    // Lookup is a linear search with exact comparison, so a URI differing only in case is not
    // understood.
    static constexpr std::string_view kKnown[] = {
        kWordMain,
        kWordStrict,
        kRelationshipsNs,
        kWpNs,
        kDrawingMainNs,
        kOfficeNs,
        kVmlNs,
        "urn:schemas-microsoft-com:office:word",
        "http://schemas.openxmlformats.org/drawingml/2006/picture",
        "http://schemas.openxmlformats.org/drawingml/2006/chart",
        "http://schemas.openxmlformats.org/drawingml/2006/diagram",
        "http://schemas.openxmlformats.org/officeDocument/2006/math",
        "http://schemas.microsoft.com/office/word/2010/wordml",
        "http://schemas.microsoft.com/office/word/2012/wordml",
        "http://schemas.microsoft.com/office/word/2010/wordprocessingShape",
        "http://schemas.microsoft.com/office/word/2010/wordprocessingGroup",
        "http://schemas.microsoft.com/office/word/2010/wordprocessingCanvas",
        "http://schemas.microsoft.com/office/word/2010/wordprocessingInk",
        "http://schemas.microsoft.com/office/word/2010/wordprocessingDrawing",
        "http://schemas.microsoft.com/office/drawing/2010/main",
        "http://schemas.microsoft.com/office/drawing/2014/chartex",
        "http://schemas.microsoft.com/office/drawing/2015/9/8/chartex",
        "http://schemas.microsoft.com/office/drawing/2015/10/21/chartex",
        "http://schemas.microsoft.com/office/drawing/2016/5/9/chartex",
        "http://schemas.microsoft.com/office/drawing/2016/5/10/chartex",
        "http://schemas.microsoft.com/office/drawing/2016/ink",
        "http://schemas.microsoft.com/office/drawing/2017/model3d",
        "http://schemas.microsoft.com/office/drawing/2016/SVG/main",
    };
    // An empty URI is never understood, so a Choice whose prefix resolves to "" is not taken.
    return !uri.empty() && std::find(std::begin(kKnown), std::end(kKnown), uri) != std::end(kKnown);
}

// Whether every namespace a Choice requires (prefixes separated by
// blanks) is one Word reads.
bool ChoiceUnderstood(pugi::xml_node choice) {
    // Requires is split on single spaces only. "wps  w14" yields "wps", "", "w14", and the empty
    // piece is skipped. A tab is not a separator and stays inside a prefix.
    std::string_view requires_ = choice.attribute("Requires").value();
    bool any = false;
    for (std::size_t at = 0; at < requires_.size();) {
        std::size_t end = requires_.find(' ', at);
        if (end == std::string_view::npos) end = requires_.size();
        std::string_view prefix = requires_.substr(at, end - at);
        // This can step past the end, which ends the loop after the last prefix.
        at = end + 1;
        if (prefix.empty()) continue;
        if (!Understood(wordtext::ResolvePrefix(choice, prefix))) return false;
        any = true;
    }
    // A Choice with no Requires, or one holding only blanks, gives false, so it is never the
    // branch read.
    return any;
}

// The cast to unsigned char keeps std::tolower defined for bytes above 127.
std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

// Whether a VML style places the shape itself ("position:absolute" or
// "position:relative"), which takes it out of the text flow.
bool PositionedStyle(std::string_view style) {
    // Using <= lets the text after the last ';' be read, or the whole style when it has none.
    // "width:10pt;position:absolute" yields "width:10pt", then "position:absolute". A trailing ';'
    // yields an empty declaration that has no colon and is skipped.
    for (std::size_t at = 0; at <= style.size();) {
        std::size_t end = style.find(';', at);
        if (end == std::string_view::npos) end = style.size();
        std::string_view declaration = style.substr(at, end - at);
        at = end + 1;
        std::size_t colon = declaration.find(':');
        // The property name is trimmed and lowered, so " Position : Absolute " matches, and so
        // does its value.
        if (colon == std::string_view::npos || Lower(Trim(declaration.substr(0, colon))) != "position") continue;
        std::string value = Lower(Trim(declaration.substr(colon + 1)));
        if (value == "absolute" || value == "relative") return true;
    }
    return false;
}

// A null node, meaning no VML shape was found, counts as not floating.
bool Floats(pugi::xml_node vmlShape) { return vmlShape && PositionedStyle(vmlShape.attribute("style").value()); }

// Without wp:graphic or graphicData the nodes are empty and the URI reads as "", so the shape
// stays a picture. "/chart" is tested before "/diagram", so any URI containing "/chart" is a
// chart.
std::optional<ShapeInfo> DrawingShape(pugi::xml_node run, pugi::xml_node drawing) {
    pugi::xml_node inlined = ChildIn(drawing, kWpNs, "inline");
    if (!inlined) return std::nullopt;  // an anchored (floating) drawing
    ShapeInfo info{run, drawing, w::wdInlineShapePicture};
    pugi::xml_node data = ChildIn(ChildIn(inlined, kDrawingMainNs, "graphic"), kDrawingMainNs, "graphicData");
    std::string_view uri = data.attribute("uri").value();
    if (uri.find("/chart") != std::string_view::npos) info.type = kInlineShapeChart;
    else if (uri.find("/diagram") != std::string_view::npos) info.type = kInlineShapeSmartArt;
    return info;
}

// A control child makes the object an OLE control whatever else it holds. Otherwise o:OLEObject
// decides by Type="Link"; without it, only a w:objectLink counts as linked, and anything else is
// embedded.
int ObjectType(const Names& n, pugi::xml_node content) {
    if (n.Child(content, "control")) return kInlineShapeOleControl;
    pugi::xml_node ole = OleElementOf(n, content);
    bool linked = IsIn(ole, kOfficeNs, "OLEObject") ? std::string_view(ole.attribute("Type").value()) == "Link"
                                                    : n.Is(ole, "objectLink");
    return linked ? w::wdInlineShapeLinkedOLEObject : w::wdInlineShapeEmbeddedOLEObject;
}

// A w:drawing inside the object that lacks wp:inline makes the whole object floating. An object
// with neither drawing nor VML shape still counts as inline.
std::optional<ShapeInfo> ObjectShape(const Names& n, pugi::xml_node run, pugi::xml_node object) {
    if (pugi::xml_node drawing = n.Child(object, "drawing"); drawing && !ChildIn(drawing, kWpNs, "inline"))
        return std::nullopt;
    if (Floats(FirstVmlShape(object))) return std::nullopt;
    return ShapeInfo{run, object, ObjectType(n, object)};
}

// A w:pict holding only an OLE element or a control, with no VML shape, still counts, and
// Floats(null) lets it through.
std::optional<ShapeInfo> PictShape(const Names& n, pugi::xml_node run, pugi::xml_node pict) {
    pugi::xml_node shape = FirstVmlShape(pict);
    bool object = OleElementOf(n, pict) || n.Child(pict, "control");
    if (!shape && !object) return std::nullopt;  // an empty w:pict
    if (Floats(shape)) return std::nullopt;
    return ShapeInfo{run, pict, object ? ObjectType(n, pict) : w::wdInlineShapePicture};
}

}  // namespace

// Children are tried in document order, and the first understood Choice wins even if a later one
// also qualifies. With no Fallback the result is an empty node, and InlineShapeOf then finds no
// shape in it.
pugi::xml_node BranchRead(pugi::xml_node alternate) {
    for (pugi::xml_node c = alternate.first_child(); c; c = c.next_sibling())
        if (IsIn(c, kMarkupCompatibilityNs, "Choice") && ChoiceUnderstood(c)) return c;
    return ChildIn(alternate, kMarkupCompatibilityNs, "Fallback");
}

// Only direct children are looked at, and a listed local name must also be in the VML namespace.
// Non-element nodes are skipped before their name is read.
pugi::xml_node FirstVmlShape(pugi::xml_node parent) {
    static constexpr std::string_view kShapes[] = {"shape", "rect",  "roundrect", "oval",  "line",
                                                   "polyline", "curve", "arc",       "image", "group"};
    for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_element) continue;
        std::string_view local = LocalName(c);
        if (std::find(std::begin(kShapes), std::end(kShapes), local) != std::end(kShapes) &&
            wordtext::NamespaceOf(c) == kVmlNs)
            return c;
    }
    return {};
}

// Within an AlternateContent branch, the first child that yields a shape is returned, so one
// AlternateContent gives at most one shape. Nested AlternateContent is handled by the recursion.
std::optional<ShapeInfo> InlineShapeOf(const Names& n, pugi::xml_node run, pugi::xml_node child) {
    if (child.type() != pugi::node_element) return std::nullopt;
    if (n.Is(child, "drawing")) return DrawingShape(run, child);
    if (n.Is(child, "object")) return ObjectShape(n, run, child);
    if (n.Is(child, "pict")) return PictShape(n, run, child);
    if (IsIn(child, kMarkupCompatibilityNs, "AlternateContent")) {
        pugi::xml_node branch = BranchRead(child);
        for (pugi::xml_node inner = branch.first_child(); inner; inner = inner.next_sibling())
            if (auto info = InlineShapeOf(n, run, inner)) return info;
    }
    return std::nullopt;
}

// The limit is checked before each child, so a limit of 0 returns an empty list without reading
// any child, and scanning stops as soon as the list is full.
std::vector<ShapeInfo> InlineShapesOf(DocumentData& doc, std::size_t limit) {
    const Names& n = doc.N();
    std::vector<ShapeInfo> shapes;
    // The run list is reused across paragraphs and cleared for each one, so its storage is kept.
    std::vector<pugi::xml_node> runs;
    for (pugi::xml_node p : doc.Story().AllParagraphs()) {
        runs.clear();
        CollectRuns(n, p, runs);
        for (pugi::xml_node run : runs) {
            for (pugi::xml_node child = run.first_child(); child; child = child.next_sibling()) {
                if (shapes.size() >= limit) return shapes;
                if (auto info = InlineShapeOf(n, run, child)) shapes.push_back(*info);
            }
        }
    }
    return shapes;
}

// o:OLEObject is preferred over w:objectEmbed, which is preferred over w:objectLink, when more
// than one is present.
pugi::xml_node OleElementOf(const Names& n, pugi::xml_node content) {
    if (pugi::xml_node ole = ChildIn(content, kOfficeNs, "OLEObject")) return ole;
    if (pugi::xml_node embed = n.Child(content, "objectEmbed")) return embed;
    return n.Child(content, "objectLink");
}

// Matching is by namespace URI and local name, so any prefix bound to the URI matches. Text and
// other non-element nodes never match.
bool IsIn(pugi::xml_node node, std::string_view uri, std::string_view local) {
    return node.type() == pugi::node_element && LocalName(node) == local && wordtext::NamespaceOf(node) == uri;
}

// Only direct children are searched. An empty parent has no children and gives an empty node.
pugi::xml_node ChildIn(pugi::xml_node parent, std::string_view uri, std::string_view local) {
    for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling())
        if (IsIn(c, uri, local)) return c;
    return {};
}

}  // namespace dorvane::embedded::word
