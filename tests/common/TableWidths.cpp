/*
 * Reads the width data of tables out of a document's main-part XML with pugixml, matching elements
 * and attributes by their local name so any prefix is accepted. Collect walks the tree and, for
 * each table, reads w:tblW, the w:gridCol values and, through ReadRow, each row's summed widths
 * and covered grid columns. It does not descend into tables or paragraphs, so only top-level
 * tables are reported, in document order.
 */
#include "tests/common/TableWidths.h"

#include <cstdlib>
#include <string_view>

#include <pugixml.hpp>

namespace dorvane::testing {
namespace {

std::string_view Local(pugi::xml_node node) {
    std::string_view name = node.name();
    auto colon = name.find(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

pugi::xml_node Child(pugi::xml_node parent, std::string_view local) {
    for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling())
        if (Local(c) == local) return c;
    return {};
}

std::string Attr(pugi::xml_node node, std::string_view local) {
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
        std::string_view name = a.name();
        auto colon = name.find(':');
        if ((colon == std::string_view::npos ? name : name.substr(colon + 1)) == local) return a.value();
    }
    return {};
}

// A missing attribute, or a missing node, gives the fallback; text that is not a number gives 0
// from strtol.
long Number(pugi::xml_node node, std::string_view local, long fallback = 0) {
    std::string text = Attr(node, local);
    return text.empty() ? fallback : std::strtol(text.c_str(), nullptr, 10);
}

RowWidths ReadRow(pugi::xml_node tr) {
    RowWidths row;
    pugi::xml_node trPr = Child(tr, "trPr");
    // Child returns an empty node when trPr or its child is absent, so each of these terms falls
    // back to 0.
    row.columns = static_cast<int>(Number(Child(trPr, "gridBefore"), "val") + Number(Child(trPr, "gridAfter"), "val"));
    row.twips = Number(Child(trPr, "wBefore"), "w") + Number(Child(trPr, "wAfter"), "w");
    for (pugi::xml_node tc = tr.first_child(); tc; tc = tc.next_sibling()) {
        if (Local(tc) != "tc") continue;
        pugi::xml_node tcPr = Child(tc, "tcPr");
        // A cell without gridSpan covers one column: cells with spans 1 and 2 in a row with
        // gridBefore 1 give 4 columns.
        row.columns += static_cast<int>(Number(Child(tcPr, "gridSpan"), "val", 1));
        pugi::xml_node tcW = Child(tcPr, "tcW");
        std::string type = Attr(tcW, "type");
        // A missing w:tcW, or one whose type is set to anything but dxa, clears allInTwips; a
        // w:tcW with no type still counts as twips.
        if (!tcW || (!type.empty() && type != "dxa")) row.allInTwips = false;
        row.twips += Number(tcW, "w");
    }
    return row;
}

void Collect(pugi::xml_node node, std::vector<TableWidths>& out) {
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_element) continue;
        if (Local(c) != "tbl") {
            // Other containers are searched for tables; paragraphs are not entered.
            if (Local(c) != "p") Collect(c, out);
            continue;
        }
        TableWidths table;
        pugi::xml_node tblW = Child(Child(c, "tblPr"), "tblW");
        table.preferredType = Attr(tblW, "type");
        table.preferred = Number(tblW, "w");
        for (pugi::xml_node col : Child(c, "tblGrid").children())
            if (Local(col) == "gridCol") table.grid.push_back(Number(col, "w"));
        for (pugi::xml_node tr : c.children())
            if (Local(tr) == "tr") table.rows.push_back(ReadRow(tr));
        out.push_back(std::move(table));
    }
}

}  // namespace

long TableWidths::GridTotal() const {
    long total = 0;
    for (long w : grid) total += w;
    return total;
}

std::vector<TableWidths> ReadTableWidths(const std::string& documentXml) {
    pugi::xml_document doc;
    std::vector<TableWidths> out;
    // XML that does not parse gives an empty list.
    if (doc.load_string(documentXml.c_str())) Collect(doc.document_element(), out);
    return out;
}

}  // namespace dorvane::testing
