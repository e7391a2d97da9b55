// The shapes of the read-only picture of a document: pictures with their
// image part and size (DrawingML inline and anchored, VML), text boxes'
// text read once from the branch Word reads, and w:sym characters in
// their own font, each keeping one position of the text.

#include <gtest/gtest.h>

#include "automation/embedded/word/DocumentView.h"
#include "tests/common/TestSupport.h"
#include "tests/word/Docx.h"

namespace dorvane::word_testing {
namespace {

namespace ew = dorvane::embedded::word;

// Namespace URIs declared on the AlternateContent element that TextBox writes.
const char* const kWps = "http://schemas.microsoft.com/office/word/2010/wordprocessingShape";
const char* const kMc = "http://schemas.openxmlformats.org/markup-compatibility/2006";

// A DrawingML picture of `cx` x `cy` EMU showing the image behind `relId`,
// inline or anchored to the page.
std::string Drawing(const std::string& relId, long cx, long cy, bool anchored = false) {
    // Only the frame element changes between the two forms. The extent, docPr and graphic are the
    // same.
    const std::string frame = anchored ? "wp:anchor" : "wp:inline";
    return "<w:r><w:drawing><" + frame + "><wp:extent cx=\"" + std::to_string(cx) + "\" cy=\"" + std::to_string(cy) +
           "\"/><wp:docPr id=\"1\" name=\"p\"/><a:graphic><a:graphicData "
           "uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"><pic:pic "
           "xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"><pic:blipFill><a:blip r:embed=\"" +
           relId + "\"/></pic:blipFill></pic:pic></a:graphicData></a:graphic></" + frame + "></w:drawing></w:r>";
}

// A text box as Word writes it: a DrawingML shape in the Choice, the same
// text in VML in the Fallback.
std::string TextBox(const std::string& text) {
    // The same w:txbxContent goes into both branches, so reading both would give its text twice.
    const std::string content = "<w:txbxContent>" + P(text) + "</w:txbxContent>";
    return std::string("<w:r><mc:AlternateContent xmlns:mc=\"") + kMc + "\" xmlns:wps=\"" + kWps +
           "\"><mc:Choice Requires=\"wps\"><w:drawing><wp:anchor><wp:extent cx=\"1270000\" cy=\"635000\"/>"
           "<a:graphic><a:graphicData uri=\"" + kWps + "\"><wps:wsp><wps:txbx>" + content +
           "</wps:txbx></wps:wsp></a:graphicData></a:graphic></wp:anchor></w:drawing></mc:Choice>"
           "<mc:Fallback><w:pict><v:shape style=\"position:absolute;width:100pt;height:50pt\"><v:textbox>" +
           content + "</v:textbox></v:shape></w:pict></mc:Fallback></mc:AlternateContent></w:r>";
}

class DocumentViewShapesTest : public ::testing::Test {
protected:
    ew::DocumentView View(const DocxParts& parts) {
        // The session is kept in the fixture so it outlives the call that builds the view. Each
        // call replaces the previous session.
        session = std::make_unique<Session>(WriteDocx(dir / "shapes.docx", parts));
        return ew::ViewDocument(*session->doc);
    }

    dorvane::testing::TempDir dir;
    std::unique_ptr<Session> session;
};

TEST_F(DocumentViewShapesTest, PicturesCarryTheirImagePartSizeAndBytesAndOnePositionEach) {
    DocxParts parts;
    parts.body = "<w:p><w:r><w:t>前</w:t></w:r>" + Drawing("rIdPng", 1905000, 952500) + "<w:r><w:t>后</w:t></w:r>" +
                 Drawing("rIdJpg", 635000, 635000, true) +
                 "<w:r><w:pict><v:shape style=\"width:1in;height:36pt\"><v:imagedata r:id=\"rIdGif\"/></v:shape>"
                 "</w:pict></w:r>" + Drawing("rIdGone", 127000, 127000) + "</w:p>" + P("end");
    // rIdGone points at a target for which no part is written.
    parts.relationships = {{"rIdPng", {"image", "media/a.png"}},
                           {"rIdJpg", {"image", "media/b.jpeg"}},
                           {"rIdGif", {"image", "media/c.gif"}},
                           {"rIdGone", {"image", "media/missing.png"}}};
    parts.extraParts = {{"word/media/a.png", "PNGBYTES"}, {"word/media/b.jpeg", "JPEG"}, {"word/media/c.gif", "GIF"}};
    ew::DocumentView view = View(parts);

    const ew::ParagraphView& p = view.blocks[0].paragraph;
    std::vector<const ew::ShapeView*> shapes;
    std::string text;
    for (const ew::RunView& run : p.runs) {
        text += run.text;
        if (run.shape) {
            EXPECT_EQ(run.text, "\x01") << "a shape is its object mark alone";
            shapes.push_back(run.shape.get());
        }
    }
    // The runs are "前", three pictures and "后". That makes six characters, the paragraph mark
    // takes position 6, and the next paragraph starts at 7.
    EXPECT_EQ(text, "前\x01后\x01\x01\x01");
    EXPECT_EQ(view.blocks[1].paragraph.start, 7) << "each shape keeps one position";
    ASSERT_EQ(shapes.size(), 4u);

    EXPECT_EQ(shapes[0]->kind, ew::ShapeKind::Picture);
    EXPECT_EQ(shapes[0]->picturePart, "word/media/a.png");
    // At 12700 EMU per point, 1905000 / 12700 = 150, 952500 / 12700 = 75 and 635000 / 12700 = 50.
    EXPECT_DOUBLE_EQ(shapes[0]->width, 150.0) << "1905000 EMU";
    EXPECT_DOUBLE_EQ(shapes[0]->height, 75.0);
    EXPECT_EQ(shapes[1]->picturePart, "word/media/b.jpeg") << "an anchored picture is shown too";
    EXPECT_DOUBLE_EQ(shapes[1]->width, 50.0);
    EXPECT_EQ(shapes[2]->picturePart, "word/media/c.gif") << "a VML picture";
    // The VML style's 1in is 72 points.
    EXPECT_DOUBLE_EQ(shapes[2]->width, 72.0);
    EXPECT_DOUBLE_EQ(shapes[2]->height, 36.0);
    EXPECT_EQ(shapes[3]->kind, ew::ShapeKind::Picture);
    // A missing part still yields a picture shape, with an empty part name.
    EXPECT_EQ(shapes[3]->picturePart, "") << "its part is missing";

    // Only the three parts that exist are in the picture map.
    EXPECT_EQ(view.pictures->size(), 3u);
    EXPECT_EQ(view.pictures->at("word/media/a.png"), "PNGBYTES");
    EXPECT_EQ(view.pictures->at("word/media/c.gif"), "GIF");
}

TEST_F(DocumentViewShapesTest, AnEmbeddedObjectCarriesItsPreviewPictureAndItsProgId) {
    DocxParts parts;
    parts.body = "<w:p><w:r><w:object><v:shape style=\"width:144pt;height:72pt\"><v:imagedata r:id=\"rIdEmf\"/>"
                 "</v:shape><o:OLEObject Type=\"Embed\" ProgID=\"Excel.Sheet.12\" r:id=\"rIdXlsx\"/></w:object></w:r>"
                 "<w:r><w:object><o:OLEObject Type=\"Embed\" ProgID=\"Package\"/></w:object></w:r></w:p>";
    parts.relationships = {{"rIdEmf", {"image", "media/image1.emf"}}, {"rIdXlsx", {"package", "embeddings/a.xlsx"}}};
    parts.extraParts = {{"word/media/image1.emf", "EMF"}, {"word/embeddings/a.xlsx", "XLSX"}};
    ew::DocumentView view = View(parts);
    const ew::ParagraphView& p = view.blocks[0].paragraph;
    ASSERT_EQ(p.runs.size(), 2u);
    // An object with a v:shape preview counts as a picture of that preview, with the ProgID taken
    // from o:OLEObject.
    const ew::ShapeView& sheet = *p.runs[0].shape;
    EXPECT_EQ(sheet.kind, ew::ShapeKind::Picture);
    EXPECT_EQ(sheet.picturePart, "word/media/image1.emf");
    EXPECT_EQ(sheet.objectProgId, "Excel.Sheet.12");
    EXPECT_DOUBLE_EQ(sheet.width, 144.0);
    // The embedded workbook is a package relationship, so it is not a picture.
    EXPECT_EQ(view.pictures->count("word/embeddings/a.xlsx"), 0u) << "only pictures are kept for the view";
    EXPECT_EQ(p.runs[1].shape->kind, ew::ShapeKind::Object) << "no preview picture";
    EXPECT_EQ(p.runs[1].shape->objectProgId, "Package");
}

TEST_F(DocumentViewShapesTest, TextBoxesTextIsReadOnceFromTheBranchWordReadsAndCarriesNoPositions) {
    DocxParts parts;
    parts.body = "<w:p><w:r><w:t>正文</w:t></w:r>" + TextBox("框中文字") + "</w:p>" + P("end");
    ew::DocumentView view = View(parts);

    const ew::ParagraphView& p = view.blocks[0].paragraph;
    ASSERT_EQ(p.runs.size(), 2u);
    ASSERT_TRUE(p.runs[1].shape);
    const ew::ShapeView& box = *p.runs[1].shape;
    EXPECT_EQ(box.kind, ew::ShapeKind::Drawing);
    // 1270000 / 12700 = 100. The VML copy's width is also 100pt, so the width alone does not show
    // which branch was read.
    EXPECT_DOUBLE_EQ(box.width, 100.0);
    ASSERT_EQ(box.textBoxes.size(), 1u) << "the Fallback's copy is not read as well";
    ASSERT_EQ(box.textBoxes[0].size(), 1u);
    EXPECT_EQ(box.textBoxes[0][0].paragraph.runs.at(0).text, "框中文字");
    EXPECT_EQ(box.textBoxes[0][0].paragraph.start, 0) << "not a paragraph of the main text";
    // "正文" is two positions, the box one and the paragraph mark one, so the next paragraph starts
    // at 4.
    EXPECT_EQ(view.blocks[1].paragraph.start, 4) << "the main text counts the box as its one mark";
}

TEST_F(DocumentViewShapesTest, TextBoxesInsideTextBoxesStopAtAFewLevels) {
    // A damaged file: each text box holds another, far deeper than Word
    // allows.
    std::string nested = "innermost";
    std::string body = P(nested);
    // Each pass wraps the previous body in a paragraph holding a VML text box. The innermost
    // paragraph ends up inside 20 boxes.
    for (int level = 0; level < 20; ++level)
        body = "<w:p><w:r><w:pict><v:shape style=\"width:10pt;height:10pt\"><v:textbox><w:txbxContent>" + body +
               "</w:txbxContent></v:textbox></v:shape></w:pict></w:r></w:p>";
    DocxParts parts;
    parts.body = body + P("end");
    ew::DocumentView view = View(parts);
    int depth = 0;
    const ew::ParagraphView* p = &view.blocks[0].paragraph;
    // The walk follows the first run's shape into its first text box's first block, and stops at
    // the first paragraph that lacks one of these.
    while (!p->runs.empty() && p->runs[0].shape && !p->runs[0].shape->textBoxes.empty()) {
        ++depth;
        p = &p->runs[0].shape->textBoxes[0][0].paragraph;
    }
    EXPECT_GE(depth, 1);
    EXPECT_LE(depth, 3);
    // The paragraph after the nested boxes is still in the view.
    EXPECT_EQ(view.blocks.back().paragraph.runs.at(0).text, "end");
}

TEST_F(DocumentViewShapesTest, SymbolCharactersStandAloneInTheirOwnFont) {
    DocxParts parts;
    parts.body = "<w:p><w:r><w:rPr><w:rFonts w:ascii=\"Arial\"/></w:rPr><w:t>a</w:t>"
                 "<w:sym w:font=\"Wingdings\" w:char=\"F0FC\"/><w:t>b</w:t></w:r></w:p>";
    ew::DocumentView view = View(parts);
    const ew::ParagraphView& p = view.blocks[0].paragraph;
    // The w:sym splits the one run into three.
    ASSERT_EQ(p.runs.size(), 3u);
    EXPECT_EQ(p.runs[0].text, "a");
    EXPECT_EQ(p.runs[0].font, "Arial");
    // The w:char hex value becomes that code point, written in UTF-8.
    EXPECT_EQ(p.runs[1].text, "\xEF\x83\xBC") << "U+F0FC";
    EXPECT_EQ(p.runs[1].font, "Wingdings");
    EXPECT_EQ(p.runs[2].text, "b");
    // The text after the symbol goes back to the run's own font.
    EXPECT_EQ(p.runs[2].font, "Arial");
}

}  // namespace
}  // namespace dorvane::word_testing
