// Property elements set by the embedded Word land at their schema place,
// before and after the Word 2010/2013 extension elements (w14:, w15:) and
// the mc:AlternateContent around them, whatever prefix a file binds.

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "automation/embedded/word/SchemaOrder.h"
#include "automation/embedded/word/Xml.h"
#include "tests/common/TestSupport.h"
#include "tests/word/Docx.h"

namespace dorvane::word_testing {
namespace {

namespace e = dorvane::embedded::word;
namespace order = dorvane::embedded::word::order;

const std::string kW14 = "http://schemas.microsoft.com/office/word/2010/wordml";
const std::string kW15 = "http://schemas.microsoft.com/office/word/2012/wordml";

// A part whose root binds w14 to "x14" (not the usual prefix), w15, math,
// markup compatibility and an unknown namespace; `content` is its body.
class Part {
public:
    explicit Part(const std::string& content) {
        std::string xml =
            "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\""
            " xmlns:x14=\"" + kW14 + "\" xmlns:w15=\"" + kW15 + "\""
            " xmlns:m=\"http://schemas.openxmlformats.org/officeDocument/2006/math\""
            " xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\""
            " xmlns:u=\"urn:example:unknown\">" + content + "</w:document>";
        EXPECT_TRUE(doc_.load_string(xml.c_str()));
        names = e::Names(doc_.document_element());
    }
    pugi::xml_node Top() { return doc_.document_element().first_child(); }
    // The names of the children of `node`, space-separated.
    static std::string Children(pugi::xml_node node) {
        std::string out;
        for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
            out += (out.empty() ? "" : " ") + std::string(c.name());
        return out;
    }
    e::Names names;

private:
    pugi::xml_document doc_;
};

TEST(SchemaOrder, RunPropertiesGoBeforeTextEffectsWhateverTheirPrefix) {
    Part part("<w:rPr><w:b/><x14:shadow/><x14:textOutline/><x14:textFill/><x14:ligatures/></w:rPr>");
    pugi::xml_node rPr = part.Top();
    for (const char* local : {"sz", "szCs", "rFonts", "lang", "shadow", "color", "vertAlign", "rPrChange"})
        e::EnsureChild(part.names, rPr, local, order::kRunProperties);
    // w:shadow and w14:shadow are different elements with places of their own.
    EXPECT_EQ(Part::Children(rPr),
              "w:rFonts w:b w:shadow w:color w:sz w:szCs w:vertAlign w:lang x14:shadow x14:textOutline "
              "x14:textFill x14:ligatures w:rPrChange");
}

TEST(SchemaOrder, MarkPropertiesKeepRevisionsFirstAndMathAfterTheEffects) {
    Part part("<w:rPr><w:ins w:id=\"1\" w:author=\"a\"/><x14:conflictDel/><x14:textFill/><w:oMath/></w:rPr>");
    pugi::xml_node rPr = part.Top();
    for (const char* local : {"rFonts", "sz", "b"}) e::EnsureChild(part.names, rPr, local, order::kRunProperties);
    EXPECT_EQ(Part::Children(rPr), "w:ins x14:conflictDel w:rFonts w:b w:sz x14:textFill w:oMath");
}

TEST(SchemaOrder, AlternateContentTakesThePlaceOfWhatItOffers) {
    // Effects offered to readers of w14 with nothing as the fallback, and
    // a local declaration instead of the root's.
    Part part(
        "<w:rPr><w:b/><mc:AlternateContent><mc:Choice Requires=\"w14\">"
        "<v14:textOutline xmlns:v14=\"" + kW14 + "\"/></mc:Choice><mc:Fallback/></mc:AlternateContent></w:rPr>");
    pugi::xml_node rPr = part.Top();
    e::EnsureChild(part.names, rPr, "sz", order::kRunProperties);
    e::EnsureChild(part.names, rPr, "rPrChange", order::kRunProperties);
    EXPECT_EQ(Part::Children(rPr), "w:b w:sz mc:AlternateContent w:rPrChange");

    // A cell's alignment behind a choice: the width goes before it, the
    // hidden mark after it.
    Part cell("<w:tcPr><mc:AlternateContent><mc:Choice Requires=\"w15\"><w:vAlign w:val=\"center\"/></mc:Choice>"
              "<mc:Fallback><w:vAlign w:val=\"top\"/></mc:Fallback></mc:AlternateContent></w:tcPr>");
    pugi::xml_node tcPr = cell.Top();
    e::EnsureChild(cell.names, tcPr, "hideMark", order::kCellProperties);
    e::EnsureChild(cell.names, tcPr, "tcW", order::kCellProperties);
    e::EnsureChild(cell.names, tcPr, "shd", order::kCellProperties);
    EXPECT_EQ(Part::Children(tcPr), "w:tcW w:shd mc:AlternateContent w:hideMark");
}

TEST(SchemaOrder, TableRowAndCellPropertiesAroundExtensionsAndUnknownElements) {
    Part row("<w:trPr><w:ins w:id=\"1\" w:author=\"a\"/><x14:conflictIns/></w:trPr>");
    for (const char* local : {"tblHeader", "trHeight", "cantSplit"})
        e::EnsureChild(row.names, row.Top(), local, order::kRowProperties);
    EXPECT_EQ(Part::Children(row.Top()), "w:cantSplit w:trHeight w:tblHeader w:ins x14:conflictIns");

    // An element of an unknown namespace neither moves nor holds back.
    Part table("<w:tblPr><u:mark/><w:tblLook w:val=\"04A0\"/><w:tblDescription w:val=\"d\"/></w:tblPr>");
    for (const char* local : {"tblCellMar", "tblW", "tblBorders", "tblInd", "jc", "tblLayout", "tblStyle"})
        e::EnsureChild(table.names, table.Top(), local, order::kTableProperties);
    EXPECT_EQ(Part::Children(table.Top()),
              "u:mark w:tblStyle w:tblW w:jc w:tblInd w:tblBorders w:tblLayout w:tblCellMar w:tblLook "
              "w:tblDescription");

    Part cell("<w:tcPr><w:vMerge/><w:cellIns w:id=\"2\" w:author=\"a\"/></w:tcPr>");
    for (const char* local : {"vAlign", "tcBorders", "gridSpan", "tcMar", "tcW"})
        e::EnsureChild(cell.names, cell.Top(), local, order::kCellProperties);
    EXPECT_EQ(Part::Children(cell.Top()), "w:tcW w:gridSpan w:vMerge w:tcBorders w:tcMar w:vAlign w:cellIns");
}

TEST(SchemaOrder, RepeatedGridColumnsSectionAndSettingsExtensions) {
    Part grid("<w:tblGrid><w:gridCol w:w=\"1\"/><w:tblGridChange w:id=\"3\"/></w:tblGrid>");
    e::InsertChild(grid.names, grid.Top(), "gridCol", order::kTableGrid).append_attribute("w:w") = "2";
    EXPECT_EQ(Part::Children(grid.Top()), "w:gridCol w:gridCol w:tblGridChange");
    EXPECT_STREQ(grid.Top().first_child().next_sibling().attribute("w:w").value(), "2");

    Part section("<w:sectPr><w:headerReference/><w:pgSz/><w15:footnoteColumns w:val=\"2\"/></w:sectPr>");
    for (const char* local : {"sectPrChange", "docGrid", "pgMar"})
        e::EnsureChild(section.names, section.Top(), local, order::kSectionProperties);
    EXPECT_EQ(Part::Children(section.Top()),
              "w:headerReference w:pgSz w:pgMar w:docGrid w15:footnoteColumns w:sectPrChange");

    Part settings("<w:settings><w:zoom/><m:mathPr/><x14:docId/><w15:docId/></w:settings>");
    e::EnsureChild(settings.names, settings.Top(), "decimalSymbol", order::kSettings);
    e::EnsureChild(settings.names, settings.Top(), "defaultTabStop", order::kSettings);
    EXPECT_EQ(Part::Children(settings.Top()), "w:zoom w:defaultTabStop m:mathPr w:decimalSymbol x14:docId w15:docId");
}

// Through the object model: the font of a paragraph whose text and mark
// carry text effects, and the layout of a paragraph with properties on
// either side of what is set; saved and read back.
TEST(SchemaOrder, FontAndParagraphFormatOfADocumentKeepTheSchemaOrder) {
    const std::string effects = "<w14:textOutline xmlns:w14=\"" + kW14 +
                                "\" w14:w=\"0\"/><w14:textFill xmlns:w14=\"" + kW14 +
                                "\"><w14:noFill/></w14:textFill>";
    const std::string body =
        "<w:p><w:pPr><w:pStyle w:val=\"Normal\"/><w:keepNext/><w:rPr><w:b/>" + effects +
        "</w:rPr></w:pPr><w:r><w:rPr><w:i/>" + effects + "</w:rPr><w:t>标题</w:t></w:r></w:p>" + P("正文");
    dorvane::testing::TempDir dir;
    Session s(WriteDocx(dir / "in.docx", body));
    auto first = s.doc->Paragraphs()->Item(1)->Range();
    first->Font()->SetSize(10.5);
    first->Font()->SetName("Arial");
    first->Font()->SetBold(dorvane::word::wdTrue);
    auto format = first->ParagraphFormat();
    format->SetAlignment(dorvane::word::wdAlignParagraphCenter);
    format->SetSpaceBefore(6);
    format->SetLeftIndent(0);
    s.doc->SaveAs((dir / "out.docx").string());
    std::string xml = ReadPart(dir / "out.docx", "word/document.xml");

    const std::string savedEffects = "<w14:textOutline";
    auto mark = xml.find("<w:pPr>");
    auto run = xml.find("<w:r>", mark);
    ASSERT_NE(run, std::string::npos) << xml;
    for (auto [from, what] : {std::pair{mark, "mark"}, std::pair{run, "run"}}) {
        auto effect = xml.find(savedEffects, from);
        for (const char* property : {"<w:rFonts", "<w:b/>", "<w:sz ", "<w:szCs "}) {
            auto at = xml.find(property, from);
            EXPECT_LT(at, effect) << what << ": " << property << " after the effects in\n" << xml;
        }
    }
    // Spacing, indent and alignment between the paragraph's own properties
    // and its mark's.
    std::string pPr = xml.substr(mark, xml.find("</w:pPr>") - mark);
    std::size_t last = 0;
    for (const char* element : {"<w:pStyle", "<w:keepNext/>", "<w:spacing", "<w:ind", "<w:jc", "<w:rPr>"}) {
        auto at = pPr.find(element);
        ASSERT_NE(at, std::string::npos) << element << " in " << pPr;
        EXPECT_GT(at, last) << element << " out of order in " << pPr;
        last = at;
    }
}

}  // namespace
}  // namespace dorvane::word_testing
