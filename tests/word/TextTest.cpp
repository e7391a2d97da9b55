// Find and replace, section breaks, fields, inline shapes, embedded
// workbooks and pasting a grid as a table.

#include <gtest/gtest.h>

#include "automation/excel/Excel.h"
#include "platform/Clipboard.h"
#include "platform/Paths.h"
#include "tests/common/TestSupport.h"
#include "tests/common/XlsxFixture.h"
#include "tests/word/Docx.h"

namespace dorvane::word_testing {
namespace {

using dorvane::AutomationError;
namespace w = dorvane::word;

// The codes of a document's fields, in their order.
std::vector<std::string> FieldCodes(dorvane::word::Document& doc) {
    std::vector<std::string> codes;
    auto fields = doc.Fields();
    // Items are 1-based, and the list is taken once, so the codes reflect the document's list at
    // the moment of the call. Comparing two results compares both count and order.
    for (int i = 1; i <= fields->Count(); ++i) codes.push_back(fields->Item(i)->Code());
    return codes;
}

class TextTest : public ::testing::Test {
protected:
    // Writes `body` to t.docx in the test's temporary directory and returns that path for a
    // Session to open.
    std::filesystem::path Make(const std::string& body) { return WriteDocx(dir / "t.docx", body); }
    dorvane::testing::TempDir dir;

    // Opens `body` once per order and unlinks fields by their place in the
    // list as it stands; after each unlink the document's list of fields
    // must be that of the document saved and opened again.
    void UnlinkInOrdersAndCompareWithTheSavedDocument(const std::string& body, std::size_t count,
                                                      const std::vector<std::vector<int>>& orders) {
        // `step` keeps counting across all orders, so every saved copy gets its own file name:
        // step1.docx, step2.docx and so on.
        int step = 0;
        for (const std::vector<int>& order : orders) {
            // Each order starts from a freshly opened copy of the same body, so unlinks made in
            // one order never carry into the next.
            Session s(Make(body));
            ASSERT_EQ(FieldCodes(*s.doc).size(), count);
            for (int index : order) {
                // The list is taken again before every unlink because each index refers to the
                // list as it stands after the earlier unlinks.
                auto fields = s.doc->Fields();
                // An index past the current count ends this order, and the indices after it are
                // skipped.
                if (index > fields->Count()) break;
                fields->Item(index)->Unlink();
                const auto path = dir / ("step" + std::to_string(++step) + ".docx");
                // The reopened copy reads its fields from the written body, while s.doc answers
                // from the list it kept through the unlinks.
                s.doc->SaveAs(path.string());
                Session fresh(path);
                EXPECT_EQ(FieldCodes(*s.doc), FieldCodes(*fresh.doc)) << "after unlinking field " << index;
            }
        }
    }
};

TEST_F(TextTest, WildcardReplaceRepeatedUntilNothingIsFoundAddsThousandsSeparators) {
    Session s(Make(P("1234.5 and 2019,2020 and 1,234.56") + Tbl("12345678.9|x") + P("")));
    auto find = s.doc->Content()->Find();
    // Clears any format conditions on both the search and the replacement, so only the text
    // pattern decides the matches.
    find->ClearFormatting();
    find->Replacement()->ClearFormatting();
    find->SetMatchWildcards(true);
    // Each round first searches without replacing and stops once nothing matches. One round adds
    // one comma per match, so 12345678.9 becomes 12345,678.9 and then 12,345,678.9, where "12,"
    // has too few digits to match again.
    for (int guard = 0; guard < 20; ++guard) {
        w::FindExecuteArgs search;
        // The pattern is a digit, three digits, then a point or comma. 1234.5 becomes 1,234.5 and
        // 2019,2020 becomes 2,019,2020, while "2020 " and the grouped 1,234.56 do not match.
        search.findText = "([0-9])([0-9]{3})([.,])";
        if (!find->Execute(search)) break;
        w::FindExecuteArgs replace;
        replace.replaceWith = "\\1,\\2\\3";
        replace.replace = w::wdReplaceAll;
        find->Execute(replace);
    }
    EXPECT_EQ(s.doc->Paragraphs()->Item(1)->Range()->Text(), "1,234.5 and 2,019,2020 and 1,234.56\r");
    EXPECT_EQ(s.Table(1)->Cell(1, 1)->Range()->Text(), "12,345,678.9\r\a");
    // Positions follow the longer text.
    EXPECT_EQ(s.Table(1)->Cell(1, 2)->Range()->Text(), "x\r\a");
}

TEST_F(TextTest, ReplaceAllOnASelectedBlockStaysInsideIt) {
    Session s(Make(Tbl("a b|c d;e f|g h") + P("x y")));
    auto table = s.Table(1);
    // Selects row 2 from the start of its first cell to the end of its second. A Find taken from
    // this selection works only inside it.
    s.doc->Range(table->Cell(2, 1)->Range()->Start(), table->Cell(2, 2)->Range()->End())->Select();
    auto find = s.Sel()->Find();
    find->SetText(" ");
    find->Replacement()->SetText("");
    w::FindExecuteArgs all;
    all.replace = w::wdReplaceAll;
    // Only the spaces of "e f" and "g h" go. Cell (1,1) and the paragraph after the table keep
    // theirs.
    EXPECT_TRUE(find->Execute(all));
    EXPECT_EQ(table->Cell(1, 1)->Range()->Text(), "a b\r\a");
    EXPECT_EQ(table->Cell(2, 1)->Range()->Text(), "ef\r\a");
    EXPECT_EQ(table->Cell(2, 2)->Range()->Text(), "gh\r\a");
    EXPECT_EQ(s.doc->Paragraphs()->Item(s.doc->Paragraphs()->Count())->Range()->Text(), "x y\r");
    EXPECT_FALSE(find->Execute(all));  // nothing left to replace
}

TEST_F(TextTest, FindWithoutReplaceSelectsWhatItFinds) {
    Session s(Make(P("abc") + P("xcdx")));
    auto find = s.Sel()->Find();
    w::FindExecuteArgs args;
    args.findText = "cd";
    EXPECT_TRUE(find->Execute(args));
    EXPECT_EQ(s.Sel()->Text(), "cd");
    // "abc\r" takes positions 0 to 3, so "xcdx" starts at 4 and "cd" inside it starts at 5.
    EXPECT_EQ(s.Sel()->Start(), 5);
    args.findText = "zz";
    EXPECT_FALSE(find->Execute(args));
    // A failed search leaves the selection where the last success put it.
    EXPECT_EQ(s.Sel()->Text(), "cd");
    find->SetMatchWildcards(true);
    args.findText = "[a-";
    // With wildcards on, an unclosed character class throws rather than returning false.
    EXPECT_THROW(find->Execute(args), AutomationError);
}

TEST_F(TextTest, SectionBreaksGoWithOneReplaceAllOfCaretB) {
    std::string sectPr = "<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/></w:sectPr>";
    // The first sectPr sits in the properties of the paragraph "two", so that paragraph ends a
    // section. The last sectPr, directly in the body, closes the final one, which makes two
    // sections.
    Session s(Make(P("one") + "<w:p><w:pPr>" + sectPr + "</w:pPr><w:r><w:t>two</w:t></w:r></w:p>" + P("three") +
                   sectPr));
    EXPECT_EQ(s.doc->Sections()->Count(), 2);
    auto find = s.Sel()->Find();
    find->ClearFormatting();
    find->Replacement()->ClearFormatting();
    // ^b matches a section break, and the empty replacement deletes each one.
    find->SetText("^b");
    find->Replacement()->SetText("");
    find->SetForward(true);
    find->SetWrap(w::wdFindContinue);
    find->SetMatchByte(true);
    w::FindExecuteArgs all;
    all.replace = w::wdReplaceAll;
    find->Execute(all);
    EXPECT_EQ(s.doc->Sections()->Count(), 1);
    // Removing the break joins "two" with the paragraph after it, so only one \r separates "one"
    // from the rest.
    EXPECT_EQ(s.doc->Content()->Text(), "one\rtwothree\r");
    find->Execute(all);  // a second pass is harmless
    EXPECT_EQ(s.doc->Sections()->Count(), 1);
}

TEST_F(TextTest, FieldsUnlinkToTheirResultsOnce) {
    // The simple field keeps its code in an attribute and its result as child runs. The complex
    // one spreads begin, code, separator, a bold result and end over separate runs.
    std::string simple = "<w:p><w:fldSimple w:instr=\" FILENAME \"><w:r><w:t>report.docx</w:t></w:r></w:fldSimple></w:p>";
    std::string complex = "<w:p><w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText> PAGE </w:instrText></w:r>"
                          "<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r><w:r><w:rPr><w:b/></w:rPr><w:t>7</w:t></w:r>"
                          "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r></w:p>";
    Session s(Make(simple + complex));
    auto fields = s.doc->Fields();
    ASSERT_EQ(fields->Count(), 2);
    EXPECT_EQ(fields->Item(2)->Code(), " PAGE ");
    EXPECT_EQ(fields->Item(2)->Result(), "7");
    // Both fields are unlinked through this same list, since a list taken afterwards must be
    // empty.
    for (int i = 1; i <= fields->Count(); ++i) fields->Item(i)->Unlink();
    // A field already unlinked refuses a second Unlink.
    EXPECT_THROW(fields->Item(1)->Unlink(), AutomationError);
    EXPECT_EQ(s.doc->Fields()->Count(), 0);
    EXPECT_EQ(s.doc->Content()->Text(), "report.docx\r7\r");
    // Unlinking keeps the result's own runs, so the bold "7" is still bold in paragraph 2.
    EXPECT_EQ(s.doc->Paragraphs()->Item(2)->Range()->Font()->Bold(), w::wdTrue);
}


std::string Complex(const std::string& code, const std::string& result) {
    // Wraps `code` and the raw run XML `result` in the begin, instrText, separate and end runs of
    // a complex field. The caller supplies the enclosing paragraph.
    return "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText>" + code +
           "</w:instrText></w:r><w:r><w:fldChar w:fldCharType=\"separate\"/></w:r>" + result +
           "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r>";
}

// Unlinking keeps the document's list of fields without reading the body
// again; whatever the order, it must be the list a fresh reading gives.
TEST_F(TextTest, FieldsListedAfterEachUnlinkAreThoseOfTheSavedDocument) {
    const std::string run = "<w:r><w:t>x</w:t></w:r>";
    // There are seven fields. The hyperlink is listed as a field ahead of the PAGEREF inside it.
    // The IF holds a MERGEFIELD in its code and a PAGE in its result. A simple FILENAME follows,
    // then a TOC that begins in one paragraph and ends in the next.
    const std::string body =
        "<w:p><w:hyperlink w:anchor=\"a\"><w:r><w:t>see </w:t></w:r>" + Complex(" PAGEREF a ", run) + "</w:hyperlink></w:p>" +
        "<w:p><w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText> IF </w:instrText></w:r>" +
        Complex(" MERGEFIELD n ", run) + "<w:r><w:instrText> = 1 </w:instrText></w:r>" +
        "<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r>" + Complex(" PAGE ", run) +
        "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r></w:p>" +
        "<w:p><w:fldSimple w:instr=\" FILENAME \"><w:r><w:t>f</w:t></w:r></w:fldSimple></w:p>" +
        "<w:p><w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText> TOC </w:instrText></w:r>"
        "<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r><w:r><w:t>one</w:t></w:r></w:p>"
        "<w:p><w:r><w:t>two</w:t></w:r><w:r><w:fldChar w:fldCharType=\"end\"/></w:r></w:p>";
    // Each inner list is one order of 1-based indices into the list as it stands at that step. {6,
    // 5, 4, 3, 2, 1} works backwards from the sixth field, while {3, 1, 2, 1} mixes nested and
    // outer ones.
    UnlinkInOrdersAndCompareWithTheSavedDocument(body, 7, {{2, 4, 1, 1, 1}, {3, 1, 2, 1}, {6, 5, 4, 3, 2, 1}, {4, 1, 1, 1}});
    // A field unlinked with the one around it is gone for its handle too.
    Session s(Make(body));
    auto fields = s.doc->Fields();
    auto nested = fields->Item(2);  // the PAGEREF inside the hyperlink
    // Item 1 is the hyperlink, and unlinking it takes the PAGEREF with it. Two of the seven go,
    // and the handle taken earlier refuses both Unlink and Code.
    fields->Item(1)->Unlink();
    EXPECT_THROW(nested->Unlink(), AutomationError);
    EXPECT_THROW(nested->Code(), AutomationError);
    EXPECT_EQ(s.doc->Fields()->Count(), 5);
}

// Fields that cross the edge of a hyperlink: a table of contents whose
// field begins inside its first entry's link (its result holds the other
// links), and a field that ends inside a link. Unlinking one takes more
// than what nests in it; the list must still be the saved document's and
// handles to what went must refuse.
TEST_F(TextTest, FieldsCrossingAHyperlinkAreListedAsSavedAfterAnUnlink) {
    const std::string begin = "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r>";
    const std::string separate = "<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r>";
    const std::string end = "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r>";
    // The TOC begins inside hyperlink a and ends in a later paragraph, so hyperlink b lies in its
    // result.
    const std::string toc = "<w:p><w:hyperlink w:anchor=\"a\">" + begin +
                            "<w:r><w:instrText> TOC </w:instrText></w:r>" + separate +
                            "<w:r><w:t>one</w:t></w:r></w:hyperlink></w:p>"
                            "<w:p><w:hyperlink w:anchor=\"b\"><w:r><w:t>two</w:t></w:r></w:hyperlink></w:p>"
                            "<w:p>" + end + "</w:p>";
    // The REF field begins outside hyperlink c, but its end run sits inside it.
    const std::string endInLink = "<w:p>" + begin + "<w:r><w:instrText> REF x </w:instrText></w:r>" + separate +
                                  "<w:hyperlink w:anchor=\"c\"><w:r><w:t>y</w:t></w:r>" + end +
                                  "</w:hyperlink></w:p>";
    struct Case {
        std::string body;
        int count, unlink, gone, left;  // `gone`: a field that goes with the unlinked one
    };
    // In the first case, unlinking field 2 takes field 3 with it and leaves one. In the second,
    // unlinking field 2 takes field 1 and leaves none.
    for (const Case& c : {Case{toc, 3, 2, 3, 1}, Case{endInLink, 2, 2, 1, 0}}) {
        Session s(Make(c.body + P("")));
        auto fields = s.doc->Fields();
        ASSERT_EQ(fields->Count(), c.count);
        // The handle is taken before the unlink, so it points at a field that is then gone.
        auto gone = fields->Item(c.gone);
        fields->Item(c.unlink)->Unlink();
        // Both cases save to this same path. Each case's fresh Session is closed at the end of its
        // iteration, before the next save.
        const auto path = dir / "crossed.docx";
        s.doc->SaveAs(path.string());
        Session fresh(path);
        EXPECT_EQ(FieldCodes(*s.doc), FieldCodes(*fresh.doc));
        EXPECT_EQ(s.doc->Fields()->Count(), c.left);
        EXPECT_THROW(gone->Code(), AutomationError);
    }
}

// In a document whose table of contents begins inside its first link,
// the fields away from that tangle are still unlinked without reading
// the body again; in every order the list must be the saved document's.
TEST_F(TextTest, UnlinkingAroundATangledTableOfContentsKeepsTheListRight) {
    // There are five fields: hyperlink a, the TOC that begins inside it, hyperlink b in the TOC's
    // result, the PAGEREF inside b, and PAGE in its own paragraph.
    const std::string toc =
        "<w:p><w:hyperlink w:anchor=\"a\"><w:r><w:fldChar w:fldCharType=\"begin\"/></w:r>"
        "<w:r><w:instrText> TOC </w:instrText></w:r><w:r><w:fldChar w:fldCharType=\"separate\"/></w:r>"
        "<w:r><w:t>one</w:t></w:r></w:hyperlink></w:p>"
        "<w:p><w:hyperlink w:anchor=\"b\"><w:r><w:t>two </w:t></w:r>" +
        Complex(" PAGEREF b ", "<w:r><w:t>2</w:t></w:r>") + "</w:hyperlink></w:p>"
        "<w:p><w:r><w:fldChar w:fldCharType=\"end\"/></w:r></w:p>" +
        "<w:p>" + Complex(" PAGE ", "<w:r><w:t>9</w:t></w:r>") + "</w:p>";
    UnlinkInOrdersAndCompareWithTheSavedDocument(toc + P(""), 5, {{5, 4, 3, 2, 1}, {3, 1, 1}, {2, 1, 1}, {4, 1, 2}});
}

std::string Object(const std::string& progId, const std::string& relId) {
    // Builds an inline embedded object: a VML shape sized in points and an o:OLEObject. Its
    // ShapeID ties it to that shape, and its r:id names a relationship of the package.
    return "<w:p><w:r><w:object><v:shape id=\"s\" style=\"width:100pt;height:50pt\"/>"
           "<o:OLEObject Type=\"Embed\" ProgID=\"" + progId + "\" ShapeID=\"s\" r:id=\"" + relId +
           "\"/></w:object></w:r></w:p>";
}

std::string Picture() {
    // Builds an inline DrawingML picture whose graphicData names the picture URI. It has a 1 by 1
    // extent and no image part.
    return "<w:p><w:r><w:drawing><wp:inline><wp:extent cx=\"1\" cy=\"1\"/><a:graphic><a:graphicData "
           "uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"/></a:graphic></wp:inline>"
           "</w:drawing></w:r></w:p>";
}

TEST_F(TextTest, InlineShapesInDocumentOrderWithTheirKinds) {
    DocxParts parts;
    parts.body = P("x") + Picture() + Object("Excel.Sheet.12", "rIdObj") +
                 "<w:p><w:r><w:drawing><wp:anchor/></w:drawing></w:r></w:p>";
    Session s(WriteDocx(dir / "shapes.docx", parts));
    auto shapes = s.doc->InlineShapes();
    ASSERT_EQ(shapes->Count(), 2);  // the anchored drawing floats: no inline shape
    EXPECT_EQ(shapes->Item(1)->Type(), w::wdInlineShapePicture);
    // A picture has no OLE format, so asking for one throws.
    EXPECT_THROW(shapes->Item(1)->OLEFormat(), AutomationError);
    EXPECT_EQ(shapes->Item(2)->Type(), w::wdInlineShapeEmbeddedOLEObject);
    EXPECT_EQ(shapes->Item(2)->OLEFormat()->ProgID(), "Excel.Sheet.12");
    // "x\r" fills positions 0 and 1, the picture is 2 and its paragraph mark is 3, so the object
    // starts at 4.
    EXPECT_EQ(shapes->Item(2)->Range()->Start(), 4);
    // There are only two items, counted from 1, so item 3 is out of range.
    EXPECT_THROW(shapes->Item(3), AutomationError);
}

TEST_F(TextTest, EmbeddedWorkbookOpensInExcelAndThePastedGridReplacesTheObject) {
    // A1 and A2 hold shared strings 0 and 1. The sheet thus has the two strings in column A and
    // 1234.5 and 6 in column B.
    auto book = dorvane::testing::XlsxFixture()
                    .Sheet("S", R"(<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1"><v>1234.5</v></c></row>)"
                                R"(<row r="2"><c r="A2" t="s"><v>1</v></c><c r="B2"><v>6</v></c></row>)")
                    .SharedStrings({"项目", "合计"})
                    .Write(dir / "book.xlsx");
    DocxParts parts;
    parts.body = P("before") + Object("Excel.Sheet.12", "rIdObj") + P("after");
    // The object's r:id resolves through this relationship to the workbook bytes added as an extra
    // part of the package.
    parts.relationships["rIdObj"] = {"package", "embeddings/Sheet1.xlsx"};
    parts.extraParts["word/embeddings/Sheet1.xlsx"] = platform::ReadFile(book);
    Session s(WriteDocx(dir / "ole.docx", parts));

    // Clearing the clipboard first makes the paste below fail for want of data rather than paste
    // something left over.
    platform::Clipboard::Clear();
    auto shape = s.doc->InlineShapes()->Item(1);
    shape->OLEFormat()->Edit();
    // "before\r" is 7 characters long, so a selection starting at 7 begins at the object.
    EXPECT_EQ(s.Sel()->Start(), 7);  // the object is selected
    EXPECT_THROW(s.Sel()->PasteAndFormat(w::wdPasteDefault), AutomationError);  // nothing copied yet

    // Edit should have left the workbook active in a running Excel. Its used range, A1 to B2, is
    // copied.
    auto excel = GetRunningExcelApplication();
    auto sheet = excel->ActiveWorkbook()->Worksheets()->Item(1);
    sheet->UsedRange()->Copy();
    // Pasting over the selected object replaces it: no inline shape remains, and a 2 by 2 table
    // takes its place.
    s.Sel()->PasteAndFormat(w::wdPasteDefault);
    EXPECT_EQ(s.doc->InlineShapes()->Count(), 0);
    ASSERT_EQ(s.doc->Tables()->Count(), 1);
    EXPECT_EQ(s.Table(1)->Cell(1, 1)->Range()->Text(), "项目\r\a");
    EXPECT_EQ(s.Table(1)->Cell(2, 2)->Range()->Text(), "6\r\a");
    s.doc->SaveAs((dir / "pasted.docx").string());
    // Excel is closed only after the save. The reopened copy then shows whether the table kept its
    // inner vertical borders and the text around it.
    excel->Quit();

    Session again(dir / "pasted.docx");
    EXPECT_EQ(again.doc->Content()->Text().substr(0, 7), "before\r");
    again.Table(1)->Select();
    EXPECT_EQ(again.Sel()->Borders()->Item(w::wdBorderVertical)->LineStyle(), 1);
    EXPECT_EQ(again.doc->Paragraphs()->Item(again.doc->Paragraphs()->Count())->Range()->Text(), "after\r");
}

// Replacements inside cells of a table, one range at a time: the positions
// of every cell and paragraph after them follow at once, as a document
// opened afresh counts them.
TEST_F(TextTest, PositionsFollowEachReplacementInsideATable) {
    Session s(Make(P("表1") + Tbl("项目|金额;甲|12345.6;乙|1234567.8") + Tbl("外|x") + P("合计 98765.4")));
    auto replaceIn = [&](w::Range& range, const std::string& find, const std::string& with) {
        auto f = range.Find();
        f->SetMatchWildcards(false);
        w::FindExecuteArgs args;
        args.findText = find;
        args.replaceWith = with;
        args.replace = w::wdReplaceAll;
        return f->Execute(args);
    };
    auto cell = s.Table(1)->Cell(3, 2)->Range();
    // The cell holds "1234567.8", and a range of its first 7 characters covers the integer part.
    // The replacement makes that part two characters longer, giving 1,234,567.8.
    EXPECT_TRUE(replaceIn(*s.doc->Range(cell->Start(), cell->Start() + 7), "1234567", "1,234,567"));
    cell = s.Table(1)->Cell(2, 2)->Range();
    // "12345" in "12345.6" becomes "1,2", which is two characters shorter, giving 1,2.6. Later
    // cells move back again.
    EXPECT_TRUE(replaceIn(*cell, "12345", "1,2"));  // shorter
    const auto path = dir / "replaced.docx";
    s.doc->SaveAs(path.string());
    Session fresh(path);
    // Every cell of both tables must have the same start, end and text as in the reopened copy. So
    // both the +2 and the -2 shift must have reached every later cell, the second table included.
    for (int t = 1; t <= 2; ++t) {
        auto cells = s.Table(t)->Range()->Cells();
        auto freshCells = fresh.Table(t)->Range()->Cells();
        ASSERT_EQ(cells->Count(), freshCells->Count());
        for (int k = 1; k <= cells->Count(); ++k) {
            auto a = cells->Item(k)->Range();
            auto b = freshCells->Item(k)->Range();
            EXPECT_EQ(a->Start(), b->Start()) << t << " " << k;
            EXPECT_EQ(a->End(), b->End()) << t << " " << k;
            EXPECT_EQ(a->Text(), b->Text()) << t << " " << k;
        }
    }
    EXPECT_EQ(s.Table(1)->Cell(3, 2)->Range()->Text(), "1,234,567.8\r\a");
    EXPECT_EQ(s.Table(1)->Cell(2, 2)->Range()->Text(), "1,2.6\r\a");
    // The two edits cancel out in length, and the document's end must agree with the reopened
    // copy.
    EXPECT_EQ(s.doc->Content()->End(), fresh.doc->Content()->End());
    auto last = s.doc->Paragraphs()->Item(s.doc->Paragraphs()->Count())->Range();
    // The last paragraph is read through a range built from its positions, which gives the right
    // text only if those positions are current.
    EXPECT_EQ(s.doc->Range(last->Start(), last->End())->Text(), "合计 98765.4\r");
}

// Tracked changes read as Word's default view shows them, in the text of
// the document, its cells and its searches; positions count them.
TEST_F(TextTest, TrackedInsertionsAndDeletionsAreInTheText) {
    const std::string del = "<w:del w:id=\"1\" w:author=\"a\"><w:r><w:delText>旧</w:delText></w:r></w:del>";
    const std::string ins = "<w:ins w:id=\"2\" w:author=\"a\"><w:r><w:t>新</w:t></w:r></w:ins>";
    std::string table = Tbl("甲|乙");
    // Swaps the cell's text for the same deletion and insertion. The run around it is closed
    // before them and reopened after them, leaving an empty run on either side.
    table.replace(table.find("甲"), std::string("甲").size(), "</w:t></w:r>" + del + ins + "<w:r><w:t>");
    Session s(Make("<w:p><w:r><w:t>前</w:t></w:r>" + del + ins + "<w:r><w:t>后</w:t></w:r></w:p>" + table));
    EXPECT_EQ(s.doc->Paragraphs()->Item(1)->Range()->Text(), "前旧新后\r");
    EXPECT_EQ(s.Table(1)->Cell(1, 1)->Range()->Text(), "旧新\r\a");
    // Paragraph 1 reads "前旧新后\r", five characters with the deleted one counted, so the table's
    // first cell starts at 5.
    EXPECT_EQ(s.Table(1)->Cell(1, 1)->Range()->Start(), 5);
    auto find = s.doc->Content()->Find();
    find->SetMatchWildcards(false);
    w::FindExecuteArgs args;
    args.findText = "旧新";
    // A search matches across the deleted and inserted text as one string.
    EXPECT_TRUE(find->Execute(args));
    args.replaceWith = "x";
    args.replace = w::wdReplaceAll;
    EXPECT_FALSE(find->Execute(args));  // found, but deleted text is not rewritten
    EXPECT_EQ(s.doc->Paragraphs()->Item(1)->Range()->Text(), "前旧新后\r");
}

}  // namespace
}  // namespace dorvane::word_testing
