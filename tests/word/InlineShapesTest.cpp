// Which pictures and objects are inline shapes: those in the text flow,
// not those anchored to the page, whichever branch of an
// mc:AlternateContent carries them.

#include <gtest/gtest.h>

#include "automation/Instances.h"
#include "automation/excel/Excel.h"
#include "platform/Paths.h"
#include "tests/common/TestSupport.h"
#include "tests/common/XlsxFixture.h"
#include "tests/word/Docx.h"

namespace dorvane::word_testing {
namespace {

namespace w = dorvane::word;

// kMc and kWps go into the start tag of every mc:AlternateContent that Alternate builds, so a
// Choice requiring wps names a declared namespace; tests that need another prefix bound add it
// through Alternate's declarations argument.
const char* kMc = " xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\"";
const char* kWps = " xmlns:wps=\"http://schemas.microsoft.com/office/word/2010/wordprocessingShape\"";

// Wraps content in a single run of a single paragraph, so each case puts exactly one candidate
// shape into the body.
std::string InRun(const std::string& content) { return "<w:p><w:r>" + content + "</w:r></w:p>"; }

// A picture in a wp:inline drawing, the drawing form that sits in the text flow and counts as one
// inline shape.
std::string InlineDrawing() {
    return "<w:drawing><wp:inline><wp:extent cx=\"9525\" cy=\"9525\"/><wp:docPr id=\"1\" name=\"p\"/>"
           "<a:graphic><a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"/>"
           "</a:graphic></wp:inline></w:drawing>";
}
// A wp:anchor drawing placed against the page with no wrapping; on its own it adds nothing to the
// inline shape count.
std::string AnchoredDrawing() {
    return "<w:drawing><wp:anchor simplePos=\"0\" relativeHeight=\"1\" behindDoc=\"0\" locked=\"0\" "
           "layoutInCell=\"1\" allowOverlap=\"1\"><wp:simplePos x=\"0\" y=\"0\"/>"
           "<wp:positionH relativeFrom=\"page\"><wp:posOffset>0</wp:posOffset></wp:positionH>"
           "<wp:positionV relativeFrom=\"page\"><wp:posOffset>0</wp:posOffset></wp:positionV>"
           "<wp:extent cx=\"9525\" cy=\"9525\"/><wp:wrapNone/><wp:docPr id=\"2\" name=\"a\"/>"
           "<a:graphic><a:graphicData uri=\"http://schemas.microsoft.com/office/word/2010/wordprocessingShape\"/>"
           "</a:graphic></wp:anchor></w:drawing>";
}
// Only the style of the VML element decides its placement; the shapetype alone does not make a
// shape, as the empty and type-only w:pict cases show, and element lets the same wrapper hold a
// v:line or a v:group.
std::string VmlPicture(const std::string& style, const std::string& element = "v:shape") {
    return "<w:pict><v:shapetype id=\"_x0000_t75\"/><" + element + " style=\"" + style + "\"/></w:pict>";
}
// requires_ becomes the Choice's Requires prefix, and declarations is appended to the start tag so
// a test can bind that prefix itself or leave it undeclared.
std::string Alternate(const std::string& requires_, const std::string& choice, const std::string& fallback,
                      const std::string& declarations = {}) {
    return std::string("<mc:AlternateContent") + kMc + kWps + declarations + "><mc:Choice Requires=\"" + requires_ + "\">" + choice +
           "</mc:Choice><mc:Fallback>" + fallback + "</mc:Fallback></mc:AlternateContent>";
}
// An embedded object with ProgID Excel.Sheet.12, tied to its VML shape through the shared id s;
// the shape's style alone decides whether the object floats, and r:id names rIdX, which only the
// workbook test binds to a part.
std::string Sheet(const std::string& shapeStyle) {
    return "<w:object><v:shape id=\"s\" style=\"" + shapeStyle + "\"/><o:OLEObject Type=\"Embed\" "
           "ProgID=\"Excel.Sheet.12\" ShapeID=\"s\" r:id=\"rIdX\"/></w:object>";
}

// Each call rewrites shapes.docx in dir and opens it in a fresh Session, so the cases of one test
// never share a document.
int CountIn(const dorvane::testing::TempDir& dir, const std::string& body) {
    Session s(WriteDocx(dir / "shapes.docx", body));
    return s.doc->InlineShapes()->Count();
}

// position:absolute or position:relative, in any spacing or letter case, takes a VML shape out of
// the text flow, while mso-position-horizontal-relative:char alone does not. Of an
// mc:AlternateContent only one branch is judged: the Choice when its required prefix names a
// namespace the reader knows, otherwise the Fallback, and an undeclared prefix falls back the same
// way.
TEST(InlineShapes, FloatingShapesOfEveryKindAreNoInlineShapes) {
    dorvane::testing::TempDir dir;
    struct Case {
        const char* what;
        std::string content;
        int count;
    };
    // count is the number of inline shapes expected from a body holding a plain paragraph followed
    // by the one run with content.
    const Case cases[] = {
        {"inline drawing", InlineDrawing(), 1},
        {"anchored drawing", AnchoredDrawing(), 0},
        {"VML in the text flow", VmlPicture("width:10pt;height:10pt;mso-position-horizontal-relative:char"), 1},
        {"VML placed absolutely", VmlPicture("position:absolute;left:0;top:0;width:10pt"), 0},
        {"VML placed relatively", VmlPicture("width:10pt; Position : Relative"), 0},
        {"a positioned VML line", VmlPicture("position:absolute;z-index:1", "v:line"), 0},
        {"an inline drawing canvas (v:group)", VmlPicture("width:126pt;height:99pt", "v:group"), 1},
        {"an empty w:pict", "<w:pict/>", 0},
        {"a w:pict holding only a shape type", "<w:pict><v:shapetype id=\"_x0000_t75\"/></w:pict>", 0},
        {"an embedded worksheet", Sheet("width:10pt;height:10pt"), 1},
        {"a floating embedded worksheet", Sheet("position:absolute;width:10pt"), 0},
        {"Choice anchored, Fallback inline VML", Alternate("wps", AnchoredDrawing(), VmlPicture("width:1pt")), 0},
        {"Choice inline, Fallback positioned VML", Alternate("wps", InlineDrawing(), VmlPicture("position:absolute")),
         1},
        {"Choice of an unknown namespace: the Fallback counts",
         Alternate("zz", AnchoredDrawing(), VmlPicture("width:1pt"), " xmlns:zz=\"urn:unknown\""), 1},
        {"Choice of an undeclared prefix: the Fallback counts",
         Alternate("nope", InlineDrawing(), VmlPicture("position:absolute")), 0},
    };
    // Every body opens with the paragraph x before the case's run, and a failure names its case
    // through c.what.
    for (const Case& c : cases) EXPECT_EQ(CountIn(dir, P("x") + InRun(c.content)), c.count) << c.what;
}

// Shapes are counted in document order: a floating picture before an
// embedded worksheet leaves the worksheet the first inline shape.
TEST(InlineShapes, AFloatingPictureBeforeAnObjectLeavesTheObjectFirst) {
    dorvane::testing::TempDir dir;
    // Three floating shapes come first: an anchored drawing, an absolute VML picture, and an
    // AlternateContent whose Choice is anchored and whose Fallback is absolute. Only the worksheet
    // and the inline picture after them count.
    std::string body = InRun(AnchoredDrawing()) + InRun(VmlPicture("position:absolute")) +
                       InRun(Alternate("wps", AnchoredDrawing(), VmlPicture("position:absolute"))) +
                       InRun(Sheet("width:10pt")) + InRun(InlineDrawing());
    Session s(WriteDocx(dir / "order.docx", body));
    auto shapes = s.doc->InlineShapes();
    // Item is numbered from 1, so Item(1) is the worksheet and Item(2) the inline picture that
    // follows it.
    ASSERT_EQ(shapes->Count(), 2);
    EXPECT_EQ(shapes->Item(1)->Type(), w::wdInlineShapeEmbeddedOLEObject);
    EXPECT_EQ(shapes->Item(1)->OLEFormat()->ProgID(), "Excel.Sheet.12");
    EXPECT_EQ(shapes->Item(2)->Type(), w::wdInlineShapePicture);
}

// The inline shapes of real documents, as Word counts them: page-anchored
// VML shapes, and anchored drawings with a VML fallback, are none.
TEST(InlineShapes, CorpusDocumentsCountAsWordCounts) {
    struct Expected {
        const char* file;
        int count;
    };
    const Expected expected[] = {
        {"docx/oxsdk_table_2007.docx", 0},           // 26 VML shapes placed absolutely
        {"docx/poi_bug65649.docx", 0},               // 4 anchored shapes with a VML fallback
        {"docx/poitl_resume.docx", 0},               // one anchored line
        {"docx/oxsdk_hyperlink_632399964516872542_1.docx", 0},
        {"docx/poi_form_footnotes.docx", 1},         // a picture; 4 positioned lines
        {"docx/poi_bug59058.docx", 18},              // 18 pictures and an empty w:pict
        {"docx/oxsdk_Document_ole_xlsx.docx", 7},    // 5 inline drawings, a worksheet, an inline text box
        {"docx/poi_WordWithAttachments.docx", 9},    // 5 objects, a drawing canvas, 3 VML pictures
        {"docx/poi_EmbeddedDocument.docx", 1},
    };
    int checked = 0;
    for (const Expected& e : expected) {
        auto file = dorvane::testing::CorpusFile(e.file);
        // A corpus file not present on this machine is passed over rather than failed.
        if (!file) continue;
        Session s(*file);
        EXPECT_EQ(s.doc->InlineShapes()->Count(), e.count) << e.file;
        ++checked;
    }
    // Skips only when none of the listed files was found, so a partial corpus still checks the
    // files it has.
    if (checked == 0) GTEST_SKIP() << "corpus absent";
}

TEST(InlineShapes, TheFirstInlineShapeOfACorpusDocumentWithFloatingShapesFirst) {
    DORVANE_CORPUS_FILE_OR_SKIP(file, "docx/oxsdk_Document_ole_xlsx.docx");
    Session s(file);
    auto shapes = s.doc->InlineShapes();
    // ASSERT stops the test before the Item calls if the collection holds fewer than seven shapes.
    ASSERT_EQ(shapes->Count(), 7);
    // The worksheet is the fifth inline shape, so four shapes come before it in document order.
    EXPECT_EQ(shapes->Item(5)->Type(), w::wdInlineShapeEmbeddedOLEObject);
    EXPECT_EQ(shapes->Item(5)->OLEFormat()->ProgID(), "Excel.Sheet.12");
    EXPECT_EQ(shapes->Item(6)->Type(), 12);  // the chart
}

// The copy of an embedded workbook that Excel opens holds the document's
// data: only its user may read it, and it is gone once the program ends.
TEST(InlineShapes, TheWorkbookCopyOpenedInExcelIsPrivateAndGoesAtExit) {
    dorvane::testing::TempDir dir;
    // A one-cell workbook built by XlsxFixture; its bytes become the embedded part below.
    auto book = dorvane::testing::XlsxFixture().Sheet("S", R"(<row r="1"><c r="A1"><v>1</v></c></row>)")
                    .Write(dir / "book.xlsx");
    DocxParts parts;
    parts.body = InRun(Sheet("width:10pt"));
    // rIdX is the id Sheet writes into o:OLEObject; here it is bound to the workbook stored as
    // word/embeddings/Sheet1.xlsx.
    parts.relationships["rIdX"] = {"package", "embeddings/Sheet1.xlsx"};
    parts.extraParts["word/embeddings/Sheet1.xlsx"] = platform::ReadFile(book);
    WriteDocx(dir / "ole.docx", parts);
    // EXPECT_EXIT runs its block in a child process, so the child reports the copy's path and the
    // folder check through this file.
    const auto report = dir / "copy.txt";
    // The child opens the object, notes where the copy is and whether its
    // folder is private, and ends.
    EXPECT_EXIT(
        {
            Session s(dir / "ole.docx");
            s.doc->InlineShapes()->Item(1)->OLEFormat()->Edit();
            std::filesystem::path copy = GetRunningExcelApplication()->ActiveWorkbook()->FullName();
            auto perms = std::filesystem::status(copy.parent_path().parent_path()).permissions();
            bool private_ = (perms & (std::filesystem::perms::group_all | std::filesystem::perms::others_all)) ==
                            std::filesystem::perms::none;
            platform::WriteFileAtomically(report, copy.string() + "\n" + (private_ ? "private" : "shared"));
            std::exit(std::filesystem::exists(copy) ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    // The report holds the copy's path, a newline, then private or shared.
    std::string noted = platform::ReadFile(report);
    std::filesystem::path copy = noted.substr(0, noted.find('\n'));
    EXPECT_EQ(noted.substr(noted.find('\n') + 1), "private");
    EXPECT_FALSE(copy.empty());
    // After the child has exited, neither the copy nor the folder two levels above it, whose
    // permissions the child checked, may remain.
    EXPECT_FALSE(std::filesystem::exists(copy)) << copy;
    EXPECT_FALSE(std::filesystem::exists(copy.parent_path().parent_path())) << copy;
}

}  // namespace
}  // namespace dorvane::word_testing
