// Everything that shows is text: equations, pictures, objects, symbols,
// content controls, fields' results, tracked insertions and deletions.
// No clean-up may lose any of it, and a row holding only such content is
// not empty.

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "automation/embedded/package/Package.h"
#include "formatting/FormatRunState.h"
#include "formatting/FormatSettings.h"
#include "formatting/FormatTables.h"
#include "tests/common/TestSupport.h"
#include "tests/utilities/DocxFixture.h"
#include "tests/utilities/RecordingPort.h"
#include "tests/utilities/WordSession.h"
#include "utilities/FormatBodyText.h"
#include "utilities/RemoveEmptyRows.h"
#include "utilities/RemoveSectionBreaks.h"
#include "utilities/UnlinkFields.h"
#include "utilities/WordText.h"

namespace dorvane::testing {
namespace {

namespace fs = std::filesystem;

// What the main text of a saved document holds that a clean-up must keep:
// equations and their characters, pictures, objects, and the text marked
// deleted.
struct Census {
    // Counted by Count through every element of the tree by local name. The m:oMathPara wrapper
    // has the local name oMathPara, so it adds nothing of its own, and a display equation counts
    // once.
    int equations = 0;  // m:oMath
    // Matched by local name alone, so an element with either name counts whatever its prefix is.
    int pictures = 0;   // w:drawing, w:pict
    int objects = 0;    // w:object
    // Every m:t text joined in document order. The fixture's fraction adds "1234" then "n 1",
    // giving "1234n 1"; the block equation adds "x=2345.6".
    std::string equationText;
    // Every w:delText joined in document order. A change in order therefore fails a comparison
    // just as a loss does.
    std::string deletedText;

    // Compares all five fields, so a changed count or any change in either joined string makes two
    // censuses unequal.
    bool operator==(const Census&) const = default;
};

// Lets gtest print both censuses when an EXPECT_EQ on them fails.
std::ostream& operator<<(std::ostream& out, const Census& c) {
    return out << c.equations << " equations \"" << c.equationText << "\", " << c.pictures << " pictures, "
               << c.objects << " objects, deleted \"" << c.deletedText << "\"";
}

// Returns what follows the first colon, or the whole name if there is none: "m:oMath" gives
// "oMath" and "t" stays "t". The view points into the node's own name.
std::string_view Local(const char* name) {
    const char* colon = std::strchr(name, ':');
    return colon ? colon + 1 : name;
}

// Checks the prefix as written in the file, not the namespace URI it is bound to.
bool IsMath(pugi::xml_node node) { return std::string_view(node.name()).starts_with("m:"); }

// Depth-first over element children. Elements nested in cells, fields, hyperlinks, content
// controls and deletions are all reached. The IsMath test keeps w:t, which shares the local name
// "t", out of equationText.
void Count(pugi::xml_node node, Census& c) {
    for (pugi::xml_node e = node.first_child(); e; e = e.next_sibling()) {
        // Text, comment and other non-element nodes are skipped.
        if (e.type() != pugi::node_element) continue;
        const std::string_view name = Local(e.name());
        if (name == "oMath" && IsMath(e)) ++c.equations;
        if (name == "t" && IsMath(e)) c.equationText += e.text().get();
        if (name == "drawing" || name == "pict") ++c.pictures;
        if (name == "object") ++c.objects;
        if (name == "delText") c.deletedText += e.text().get();
        // Recursing after the checks lets a counted element's descendants count as well. For
        // example, a w:pict inside a w:object adds one picture and one object.
        Count(e, c);
    }
}

// Only word/document.xml is read, so headers, footers and notes are not counted. If parsing fails,
// the EXPECT records a failure and the census of the empty document (all zero) is returned.
Census CensusOf(const fs::path& file) {
    auto package = embedded::Package::Open(file, "census");
    pugi::xml_document xml;
    const std::string& part = package->RawPart("word/document.xml");
    EXPECT_TRUE(xml.load_buffer(part.data(), part.size()));
    Census c;
    Count(xml, c);
    return c;
}

// Each clean-up of the main window, with every option that changes text.
using Cleanup = std::function<void(word::Application&)>;

// A new map is built on every call. std::map orders by key, so the cleanups run alphabetically:
// body text layout, empty-row removal, field unlinking, section-break removal, table run. Each
// lambda makes its own RecordingPort, so no messages carry over from one run to the next.
std::map<std::string, Cleanup> Cleanups() {
    std::map<std::string, Cleanup> cleanups;
    cleanups["body text layout"] = [](word::Application& word) {
        formatting::FormatSettings settings;
        settings.Combo15 = settings.Combo20 = "0.5";
        settings.Combo19 = "1.5";
        settings.Combo16 = "2";
        settings.Combo18 = "宋体";
        settings.Combo14 = "Times New Roman";
        settings.Combo17 = "五号";
        RecordingPort port;
        utilities::FormatBodyText(word, settings, port);
    };
    cleanups["empty-row removal"] = [](word::Application& word) {
        RecordingPort port;
        utilities::RemoveEmptyRows(word, port);
    };
    cleanups["field unlinking"] = [](word::Application& word) {
        RecordingPort port;
        utilities::UnlinkFields(word, port);
    };
    // This cleanup is the only one here called without a port.
    cleanups["section-break removal"] = [](word::Application& word) { utilities::RemoveSectionBreaks(word); };
    cleanups["table run"] = [](word::Application& word) {
        formatting::FormatSettings settings;
        settings.Combo2 = "宋体";
        settings.Combo12 = "Times New Roman";
        settings.Combo3 = "五号";
        settings.Check3 = settings.Check4 = settings.Check5 = 1;
        formatting::FormatRunState state;
        RecordingPort port;
        formatting::FormatTables(word, settings, state, port);
    };
    return cleanups;
}

// A fraction with "1234" over "n 1". The cell text checked below shows Word reading it as "1234n
// 1". It is used twice: alone in a paragraph, and inside a hyperlink at the end of the body.
const std::string kEquation =
    "<m:oMath><m:f><m:fPr><m:ctrlPr><w:rPr><w:i/></w:rPr></m:ctrlPr></m:fPr>"
    "<m:num><m:r><m:t>1234</m:t></m:r></m:num><m:den><m:r><m:t>n 1</m:t></m:r></m:den></m:f></m:oMath>";

std::string EquationPara() { return "<w:p>" + kEquation + "</w:p>"; }
// One m:oMath inside m:oMathPara, so it counts as one equation.
std::string EquationBlockPara() {
    return "<w:p><m:oMathPara><m:oMath><m:r><m:t>x=2345.6</m:t></m:r></m:oMath></m:oMathPara></w:p>";
}
// Puts the same run of text "1234.5 x" inside whatever container the open and close tags give, one
// container per table row.
std::string Wrapped(const std::string& open, const std::string& close) {
    return "<w:p>" + open + "<w:r><w:t xml:space=\"preserve\">1234.5 x</w:t></w:r>" + close + "</w:p>";
}
std::string DeletedPara(const std::string& text) {
    return "<w:p><w:del w:id=\"91\" w:author=\"审核\" w:date=\"2025-01-01T00:00:00Z\"><w:r><w:delText "
           "xml:space=\"preserve\">" + text + "</w:delText></w:r></w:del></w:p>";
}

// A picture field: its result is the picture itself.
std::string FieldWithPictureResult() {
    std::string picture = InlinePicture("rIdImg", 3);
    // 5 is the length of "<w:p>", and 11 adds the 6 of "</w:p>". This relies on InlinePicture
    // returning one paragraph that has no properties of its own.
    picture = picture.substr(5, picture.size() - 11);  // the run inside <w:p>...</w:p>
    // The picture sits between the separate and end marks, which is where a field holds its
    // result.
    return "<w:p><w:r><w:fldChar w:fldCharType=\"begin\"/></w:r>"
           "<w:r><w:instrText xml:space=\"preserve\"> INCLUDEPICTURE \"logo.png\" \\* MERGEFORMAT </w:instrText></w:r>"
           "<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r>" + picture +
           "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r></w:p>";
}

// A table whose rows 3 on each hold one kind of content that shows, and a
// last row that is empty; the same content in the body around a section
// break.
DocxParts ContentFixture() {
    // All three pictures point at this one relationship and PNG part.
    DocxParts parts;
    parts.relationships.push_back({"rIdImg", "image", "media/image1.png"});
    parts.parts.push_back({"word/media/image1.png", PngBytes()});
    // The row's w:trPr marks the whole row as deleted, and its cells also hold deleted text. It
    // becomes row 12 of the table.
    const std::string deletedRow =
        "<w:tr><w:trPr><w:del w:id=\"92\" w:author=\"审核\" w:date=\"2025-01-01T00:00:00Z\"/></w:trPr>" +
        Cell(DeletedPara("删除的行 12345.6")) + Cell(DeletedPara(" ")) + "</w:tr>";
    // The first paragraph carries a w:sectPr, so a section break follows it. Table rows: 1 header,
    // 2 blank, 3 inline equation, 4 block equation, 5 picture, 6 symbol, 7 to 10 the four
    // wrappers, 11 deleted paragraph, 12 deleted row, 13 simple field, 14 block content control,
    // 15 blank and space. The census holds 4 equations (body, rows 3 and 4, hyperlink) and 3
    // pictures (body, row 5, field result).
    parts.body =
        Para("第一节 收入 12345.6 万元", "<w:sectPr/>") + EquationPara() +
        DeletedPara("原 1234.5 ") + InlinePicture("rIdImg", 1) +
        Table(2, {TextRow({"项目", "数值"}), TextRow({"", ""}),
                  Row({Cell(EquationPara()), Cell()}),
                  Row({Cell(), Cell(EquationBlockPara())}),
                  Row({Cell(InlinePicture("rIdImg", 2)), Cell()}),
                  Row({Cell("<w:p><w:r><w:sym w:font=\"Wingdings\" w:char=\"F0FC\"/></w:r></w:p>"), Cell()}),
                  Row({Cell(Wrapped("<w:sdt><w:sdtPr><w:alias w:val=\"金额\"/></w:sdtPr><w:sdtContent>",
                                    "</w:sdtContent></w:sdt>")),
                       Cell()}),
                  Row({Cell(), Cell(Wrapped("<w:smartTag w:uri=\"u\" w:element=\"e\">", "</w:smartTag>"))}),
                  Row({Cell(Wrapped("<w:customXml w:element=\"v\">", "</w:customXml>")), Cell()}),
                  Row({Cell(Wrapped("<w:ins w:id=\"93\" w:author=\"审核\">", "</w:ins>")), Cell()}),
                  Row({Cell(DeletedPara("9876.5")), Cell()}),
                  deletedRow,
                  Row({Cell("<w:p><w:fldSimple w:instr=\" PAGE \"><w:r><w:t>3</w:t></w:r></w:fldSimple></w:p>"),
                       Cell()}),
                  Row({Cell("<w:sdt><w:sdtPr><w:alias w:val=\"说明\"/></w:sdtPr><w:sdtContent>" +
                            Para("控件 12345.6") + "</w:sdtContent></w:sdt>"),
                       Cell()}),
                  TextRow({"", " "})}) +
        Para("第二节") + FieldWithPictureResult() +
        "<w:p><w:hyperlink w:anchor=\"_公式\">" + kEquation + "</w:hyperlink></w:p>";
    return parts;
}

TEST(VisibleContent, RowsHoldingOnlyEquationsPicturesOrRevisionsAreNotEmpty) {
    TempDir dir;
    WriteDocx(dir / "content.docx", ContentFixture());
    WordSession session(dir / "content.docx");
    auto table = session.document->Tables()->Item(1);
    // Cell text ends in the end-of-cell mark "\r\a". A picture shows as the single character
    // "\x01", and text marked deleted still counts as cell text.
    EXPECT_EQ(session.CellText(1, 3, 1), "1234n 1\r\a");
    EXPECT_EQ(session.CellText(1, 4, 2), "x=2345.6\r\a");
    EXPECT_EQ(session.CellText(1, 5, 1), "\x01\r\a");
    EXPECT_EQ(session.CellText(1, 12, 1), "删除的行 12345.6\r\a");
    // Positions follow the text: each cell ends where the next begins.
    for (int row = 3; row <= 15; ++row) {
        // The two cells of one row, rows 3 to 15, are compared with each other.
        auto first = table->Cell(row, 1)->Range();
        auto second = table->Cell(row, 2)->Range();
        EXPECT_EQ(second->Start(), first->End()) << row;
        // "\r\a" is two characters of text but takes one position. Row 5's first cell has text
        // "\x01\r\a" of UTF-16 length 3, so its range spans 2 positions.
        EXPECT_EQ(first->End() - first->Start(), utilities::Utf16Length(first->Text()) - 1) << row;
    }

    RecordingPort port;
    // Exactly one row is removed.
    EXPECT_EQ(utilities::RemoveEmptyRows(*session.word, port), 1);
    WordSession saved = session.SaveAndReopen(dir / "saved.docx");
    // Old rows 13 and 14 keep their numbers after removal, so the row removed comes after them:
    // the last row. Rows holding only equations, pictures, symbols, wrapped text or deletions
    // stay.
    EXPECT_EQ(saved.RowCount(1), 14);
    EXPECT_EQ(saved.CellText(1, 13, 1), "3\r\a");
    EXPECT_EQ(saved.CellText(1, 14, 1), "控件 12345.6\r\a");
    // The census is taken from both files on disk. Equations, pictures and deleted text, including
    // the deleted row's, are unchanged after the save.
    EXPECT_EQ(CensusOf(dir / "saved.docx"), CensusOf(dir / "content.docx"));
}

TEST(VisibleContent, NoCleanupLosesAnyOfIt) {
    TempDir dir;
    WriteDocx(dir / "content.docx", ContentFixture());
    const Census before = CensusOf(dir / "content.docx");
    // These guard the fixture itself, so a failed comparison below points at a cleanup rather than
    // at the fixture.
    ASSERT_EQ(before.equations, 4);
    ASSERT_EQ(before.pictures, 3);
    for (const auto& [name, cleanup] : Cleanups()) {
        // Each cleanup starts from the untouched input in a new session, so effects do not add up.
        // The corpus test below does the opposite.
        WordSession session(dir / "content.docx");
        cleanup(*session.word);
        // Each iteration overwrites the same file before counting it.
        const fs::path out = dir / "out.docx";
        session.document->SaveAs(out.string());
        EXPECT_EQ(CensusOf(out), before) << name;
        // The texts that replacements must not touch stay as they were.
        WordSession saved(out);
        // The texts are read back after reopening. The numbers in them, such as 1234.5 and
        // 12345.6, are what number and spacing replacements would change.
        const std::string text = saved.document->Content()->Text();
        EXPECT_NE(text.find("1234n 1"), std::string::npos) << name;
        EXPECT_NE(text.find("x=2345.6"), std::string::npos) << name;
        EXPECT_NE(text.find("删除的行 12345.6"), std::string::npos) << name;
        EXPECT_NE(text.find("原 1234.5 "), std::string::npos) << name;
    }
}

// Every corpus document that holds any, each clean-up in turn: the same
// equations, pictures, objects and deleted text after as before.
TEST(VisibleContent, NoCleanupLosesEquationsPicturesOrObjectsOfCorpusDocuments) {
    const auto corpus = CorpusDir();
    // The test is skipped when no corpus is configured or it has no docx folder.
    if (!corpus || !fs::is_directory(*corpus / "docx")) GTEST_SKIP() << "corpus absent";
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(*corpus / "docx"))
        if (entry.path().extension() == ".docx") files.push_back(entry.path());
    // directory_iterator gives no fixed order, so the list is sorted. Each document is then
    // processed in the same order on every run.
    std::sort(files.begin(), files.end());
    TempDir dir;
    const auto cleanups = Cleanups();
    int checked = 0;
    Census total;
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        std::optional<Census> before;
        try {
            // A file that the package reader cannot open throws and is skipped.
            before = CensusOf(file);
        } catch (const std::exception&) {
            continue;  // damaged: refused elsewhere
        }
        // A document with no equations, pictures, objects or deleted text is skipped and does not
        // add to checked.
        if (*before == Census()) continue;  // nothing that could be lost
        // One clean-up after the other on the same document, each saved
        // and counted: opening a large report once instead of five times.
        std::unique_ptr<WordSession> session;
        try {
            // A file Word refuses throws AutomationError and is skipped.
            session = std::make_unique<WordSession>(file);
        } catch (const AutomationError&) {
            continue;
        }
        // The cleanups run one after another on the same open document. The k-th census therefore
        // reflects the first k cleanups together, and each is compared with the original.
        for (const auto& [name, cleanup] : cleanups) {
            cleanup(*session->word);
            const fs::path out = dir / "out.docx";
            session->document->SaveAs(out.string());
            EXPECT_EQ(CensusOf(out), *before) << name;
            // Counts document and cleanup pairs. There are five cleanups, so passing more than 20
            // needs at least five documents (4 × 5 = 20).
            ++checked;
        }
        // Totals come only from documents that opened, added once per document, not once per
        // cleanup.
        total.equations += before->equations;
        total.pictures += before->pictures;
        total.objects += before->objects;
    }
    EXPECT_GT(checked, 20);
    EXPECT_GT(total.equations + total.pictures + total.objects, 0);
    std::printf("corpus census: %d equations, %d pictures, %d objects kept by every clean-up\n", total.equations,
                total.pictures, total.objects);
}

}  // namespace
}  // namespace dorvane::testing
