/*
 * Reads what a run's drawing, picture or object shows. ReadShapeContent picks the branch of an
 * mc:AlternateContent and then sends w:drawing to ReadDrawing and anything else to ReadVml.
 * ReadVml prefers a nested w:drawing. ReadDrawing takes the size from wp:extent in EMUs, while
 * ReadVml takes it from the CSS style of the first VML shape; both turn it into points. Both then
 * call CollectPictureAndText, which walks the subtree with WalkBelow to find the first picture's
 * relationship id and every text box. The kind is then chosen in this order: picture, chart or
 * diagram by the graphicData URI, and an OLE object when there is no picture.
 */
#include "automation/embedded/word/ShapeContent.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include "automation/embedded/word/InlineShapeScan.h"
#include "automation/embedded/word/ObjectParts.h"
#include "automation/embedded/word/Xml.h"
#include "automation/embedded/wordtext/WmlNames.h"

namespace dorvane::embedded::word {

namespace {

// Example: a cx of 914400 EMU divided by 12700 gives 72 points.
constexpr double kEmuPerPoint = 12700.0;

// Walks the elements below `root` in document order; `visit` returns
// false to leave an element's content out of the walk.
template <class F>
void WalkBelow(pugi::xml_node root, F&& visit) {
    // The walk is an iterative pre-order walk, so deep nesting costs no stack.
    pugi::xml_node node = root.first_child();
    while (node && node != root) {
        // Only element nodes reach `visit`; text and other nodes are neither visited nor entered.
        const bool enter = node.type() == pugi::node_element && visit(node);
        if (enter && node.first_child()) {
            node = node.first_child();
            continue;
        }
        while (node != root && !node.next_sibling()) node = node.parent();
        if (node == root) break;
        node = node.next_sibling();
    }
}

// VML's o:relid, whatever the office namespace's prefix.
std::string OfficeRelationshipId(pugi::xml_node imagedata) {
    // Every attribute is scanned because the office namespace's prefix varies. An attribute
    // matches when its local name is "relid" and its prefix resolves to the office namespace;
    // unprefixed attributes are skipped.
    for (pugi::xml_attribute a = imagedata.first_attribute(); a; a = a.next_attribute()) {
        std::string_view name = a.name();
        const std::size_t colon = name.find(':');
        if (colon == std::string_view::npos || name.substr(colon + 1) != "relid") continue;
        if (wordtext::ResolvePrefix(imagedata, name.substr(0, colon)) == kOfficeNs) return a.value();
    }
    return {};
}

// The first picture below `root` (a:blip r:embed of DrawingML, else
// v:imagedata of VML) and every text box, not looking inside a text box
// (its own pictures belong to its text).
void CollectPictureAndText(const Names& n, pugi::xml_node root, ShapeContent& shape) {
    WalkBelow(root, [&](pugi::xml_node node) {
        // Returning false keeps the text box's own pictures out of the search, while the box
        // itself is still recorded.
        if (n.Is(node, "txbxContent")) {
            shape.textBoxes.push_back(node);
            return false;
        }
        // Only the first picture found in document order is kept.
        if (shape.pictureId.empty()) {
            if (IsIn(node, kDrawingMainNs, "blip")) shape.pictureId = RelationshipAttr(node, "embed");
            else if (IsIn(node, kVmlNs, "imagedata")) {
                shape.pictureId = RelationshipAttr(node, "id");
                // VML takes r:id first and falls back to o:relid.
                if (shape.pictureId.empty()) shape.pictureId = OfficeRelationshipId(node);
            }
        }
        return true;
    });
}

// A CSS length of a VML style ("72pt", "1in", "2.5cm", "96px" or a bare
// number of pixels), in points; 0 when it cannot be read.
double CssLength(std::string_view value) {
    while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
    double number = 0;
    auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    // A value that is unreadable, infinite, zero or negative gives 0.
    if (error != std::errc() || !std::isfinite(number) || number <= 0) return 0;
    std::string_view unit(end, static_cast<std::size_t>(value.data() + value.size() - end));
    while (!unit.empty() && unit.back() == ' ') unit.remove_suffix(1);
    // Units are matched with their exact case, so "PT" gives 0. For example, "2.5cm" gives
    // 2.5*72/2.54, about 70.87 pt, and "96px" gives 72 pt.
    if (unit == "pt") return number;
    if (unit == "in") return number * 72;
    if (unit == "cm") return number * 72 / 2.54;
    if (unit == "mm") return number * 72 / 25.4;
    if (unit == "pc" || unit == "pi") return number * 12;
    if (unit == "px" || unit.empty()) return number * 0.75;
    return 0;
}

// The width and height a VML style gives.
void ReadVmlSize(std::string_view style, ShapeContent& shape) {
    // The style is split on ';'. Declarations without a colon are skipped, and a later width or
    // height replaces an earlier one. Example: "width:72pt;height:1in" sets both to 72.
    for (std::size_t at = 0; at < style.size();) {
        std::size_t end = style.find(';', at);
        if (end == std::string_view::npos) end = style.size();
        std::string_view declaration = style.substr(at, end - at);
        // Moving past the separator can put `at` beyond the end, which ends the loop after the
        // last declaration.
        at = end + 1;
        std::size_t colon = declaration.find(':');
        if (colon == std::string_view::npos) continue;
        std::string_view name = declaration.substr(0, colon);
        while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
        while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
        if (name == "width") shape.width = CssLength(declaration.substr(colon + 1));
        else if (name == "height") shape.height = CssLength(declaration.substr(colon + 1));
    }
}

double EmuPoints(pugi::xml_node extent, const char* attribute) {
    // A missing or unreadable attribute reads as 0, and a value that is zero or less, or not
    // finite, gives 0.
    const double emu = extent.attribute(attribute).as_double(0);
    return std::isfinite(emu) && emu > 0 ? emu / kEmuPerPoint : 0;
}

ShapeContent ReadDrawing(const Names& n, pugi::xml_node drawing) {
    ShapeContent shape;
    pugi::xml_node frame = ChildIn(drawing, kWpNs, "inline");
    // A wp:inline frame is used when present; otherwise the wp:anchor frame is used.
    if (!frame) frame = ChildIn(drawing, kWpNs, "anchor");
    pugi::xml_node extent = ChildIn(frame, kWpNs, "extent");
    shape.width = EmuPoints(extent, "cx");
    shape.height = EmuPoints(extent, "cy");
    pugi::xml_node data = ChildIn(ChildIn(frame, kDrawingMainNs, "graphic"), kDrawingMainNs, "graphicData");
    const std::string_view uri = data.attribute("uri").value();
    // The search covers the whole w:drawing, not just the frame.
    CollectPictureAndText(n, drawing, shape);
    // A found picture outranks the chart and diagram URIs. When nothing matches, the kind stays at
    // its default of Drawing.
    if (!shape.pictureId.empty()) shape.kind = ShapeKind::Picture;
    else if (uri.find("/chart") != std::string_view::npos) shape.kind = ShapeKind::Chart;
    else if (uri.find("/diagram") != std::string_view::npos) shape.kind = ShapeKind::Diagram;
    return shape;
}

// The ProgID of an object's o:OLEObject (or w:objectEmbed, w:objectLink).
std::string ProgIdOf(const Names& n, pugi::xml_node content) {
    pugi::xml_node ole = OleElementOf(n, content);
    if (!ole) return {};
    // An unprefixed ProgID attribute is preferred; otherwise the progId attribute is read through
    // Names.
    if (pugi::xml_attribute id = ole.attribute("ProgID")) return id.value();
    return n.Attr(ole, "progId").value();
}

// A w:pict or w:object: VML, or for an object of a newer writer a
// DrawingML w:drawing.
ShapeContent ReadVml(const Names& n, pugi::xml_node content) {
    ShapeContent shape;
    // A nested w:drawing is read in full as DrawingML, and the VML of the same content is ignored.
    if (pugi::xml_node drawing = n.Child(content, "drawing")) {
        shape = ReadDrawing(n, drawing);
    } else {
        if (pugi::xml_node vml = FirstVmlShape(content)) ReadVmlSize(vml.attribute("style").value(), shape);
        CollectPictureAndText(n, content, shape);
        if (!shape.pictureId.empty()) shape.kind = ShapeKind::Picture;
    }
    const bool object = OleElementOf(n, content);
    if (object) shape.objectProgId = ProgIdOf(n, content);
    // An OLE object keeps its ProgID either way, but it is classed as Object only when no picture
    // was found; otherwise it stays a Picture. This also overrides a Chart or Diagram kind taken
    // from a nested drawing.
    if (object && shape.pictureId.empty()) shape.kind = ShapeKind::Object;
    return shape;
}

}  // namespace

ShapeContent ReadShapeContent(const Names& n, pugi::xml_node content) {
    if (IsIn(content, kMarkupCompatibilityNs, "AlternateContent")) {
        // Only the first w:drawing, w:pict or w:object child of the chosen branch is read. A
        // branch with none of them gives a default ShapeContent: kind Drawing, no picture and no
        // size.
        for (pugi::xml_node inner = BranchRead(content).first_child(); inner; inner = inner.next_sibling())
            if (n.Is(inner, "drawing") || n.Is(inner, "pict") || n.Is(inner, "object"))
                return ReadShapeContent(n, inner);
        return {};
    }
    if (n.Is(content, "drawing")) return ReadDrawing(n, content);
    // Every content that is not a w:drawing, which includes w:pict and w:object, goes to the VML
    // reader.
    return ReadVml(n, content);
}

}  // namespace dorvane::embedded::word
