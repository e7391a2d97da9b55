// A worksheet converted into a table leaves nothing of itself in the
// document: its workbook, its preview picture and their relationships go
// (unless something else still refers to them), and its merged cells
// become merged cells of the table.

#include <gtest/gtest.h>

#include <algorithm>

#include <pugixml.hpp>

#include "automation/AutomationError.h"
#include "automation/Instances.h"
#include "automation/embedded/package/Package.h"
#include "automation/embedded/word/EmbeddedWord.h"
#include "automation/excel/Excel.h"
#include "tests/common/TestSupport.h"
#include "tests/common/XlsxFixture.h"
#include "tests/utilities/DocxFixture.h"
#include "tests/utilities/WordSession.h"
#include "utilities/ConvertEmbeddedSheets.h"

namespace dorvane::testing {
namespace {

using utilities::ConvertAllEmbeddedSheets;
using utilities::ConvertEmbeddedSheets;

const char* const kXlsxType = "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet";

std::string WorkbookBytes(const XlsxFixture& book) {
    auto package = embedded::Package::Create();
    for (auto& [name, bytes] : book.Parts()) package->SetRawPart(name, bytes);
    return package->ToBytes();
}

// A statistics sheet: a title merged across A1:D1, "地区" merged down
// A2:A3, "合计" merged across A4:B4; and a hidden sheet of working data.
std::string ReportWorkbook() {
    auto text = [](const char* ref, int index) {
        return std::string("<c r=\"") + ref + "\" t=\"s\"><v>" + std::to_string(index) + "</v></c>";
    };
    auto number = [](const char* ref, int value) {
        return std::string("<c r=\"") + ref + "\"><v>" + std::to_string(value) + "</v></c>";
    };
    std::string data = "<row r=\"1\">" + text("A1", 0) + "</row><row r=\"2\">" + text("A2", 1) + text("B2", 2) +
                       text("C2", 3) + text("D2", 4) + "</row><row r=\"3\">" + number("B3", 10) + number("C3", 20) +
                       number("D3", 30) + "</row><row r=\"4\">" + text("A4", 5) + number("C4", 20) +
                       number("D4", 30) + "</row>";
    return WorkbookBytes(XlsxFixture()
                             .Sheet("汇总", data, {},
                                    R"(<mergeCells count="3"><mergeCell ref="A1:D1"/><mergeCell ref="A2:A3"/>)"
                                    R"(<mergeCell ref="A4:B4"/></mergeCells>)")
                             .Sheet("底稿", R"(<row r="1"><c r="A1" t="s"><v>6</v></c></row>)", {}, {}, "hidden")
                             .SharedStrings({"2026年分地区统计", "地区", "上半年", "下半年", "全年", "合计", "机密数据"}));
}

// An anchored (floating) picture of the picture behind `imageRelId`.
std::string FloatingPicture(const std::string& imageRelId) {
    return "<w:p><w:r><w:drawing><wp:anchor distT=\"0\" distB=\"0\" distL=\"0\" distR=\"0\" simplePos=\"0\" "
           "relativeHeight=\"1\" behindDoc=\"0\" locked=\"0\" layoutInCell=\"1\" allowOverlap=\"1\">"
           "<wp:simplePos x=\"0\" y=\"0\"/><wp:positionH relativeFrom=\"page\"><wp:posOffset>0</wp:posOffset>"
           "</wp:positionH><wp:positionV relativeFrom=\"page\"><wp:posOffset>0</wp:posOffset></wp:positionV>"
           "<wp:extent cx=\"914400\" cy=\"914400\"/><wp:wrapNone/><wp:docPr id=\"99\" name=\"logo\"/>"
           "<a:graphic><a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\">"
           "<pic:pic><pic:nvPicPr><pic:cNvPr id=\"99\" name=\"logo.png\"/><pic:cNvPicPr/></pic:nvPicPr>"
           "<pic:blipFill><a:blip r:embed=\"" + imageRelId + "\"/></pic:blipFill><pic:spPr/></pic:pic>"
           "</a:graphicData></a:graphic></wp:anchor></w:drawing></w:r></w:p>";
}

struct Builder {
    DocxParts parts;

    void Image(const std::string& id, const std::string& target) {
        parts.relationships.push_back({id, "image", target});
        if (std::none_of(parts.parts.begin(), parts.parts.end(), [&](auto& p) { return p.first == "word/" + target; }))
            parts.parts.push_back({"word/" + target, PngBytes()});
    }
    void Sheet(const std::string& name, const std::string& imageId, std::string bytes) {
        std::string id = "rIdOle" + name;
        std::string target = "embeddings/Worksheet" + name + ".xlsx";
        parts.relationships.push_back({id, "package", target});
        parts.parts.push_back({"word/" + target, std::move(bytes)});
        parts.overrides.push_back({"word/" + target, kXlsxType});
        parts.body += Para("表" + name) + EmbeddedObject("Excel.Sheet.12", id, imageId);
    }
};

struct SavedPackage {
    std::unique_ptr<embedded::Package> package;
    explicit SavedPackage(const std::filesystem::path& file) : package(embedded::Package::Open(file, "test")) {}
    bool Has(const std::string& part) const { return package->HasPart(part); }
    bool Mentions(const std::string& part, const std::string& text) const {
        return package->RawPart(part).find(text) != std::string::npos;
    }
    bool AnyPartUnder(const std::string& folder) const {
        auto names = package->PartNames();
        return std::any_of(names.begin(), names.end(), [&](const std::string& n) { return n.starts_with(folder); });
    }
};

// Each cell of the first table of a saved document: its text, its
// w:gridSpan and its w:vMerge ("restart", "continue" or "").
std::vector<std::vector<std::string>> FirstTableCells(const SavedPackage& saved) {
    pugi::xml_document doc;
    doc.load_string(saved.package->RawPart("word/document.xml").c_str());
    std::vector<std::vector<std::string>> rows;
    pugi::xml_node table = doc.document_element().child("w:body").child("w:tbl");
    for (pugi::xml_node tr : table.children("w:tr")) {
        rows.emplace_back();
        for (pugi::xml_node tc : tr.children("w:tc")) {
            std::string text;
            for (pugi::xpath_node t : tc.select_nodes(".//w:t")) text += t.node().text().get();
            pugi::xml_node tcPr = tc.child("w:tcPr");
            std::string span = tcPr.child("w:gridSpan").attribute("w:val").value();
            pugi::xml_node vMerge = tcPr.child("w:vMerge");
            std::string merge = !vMerge ? "" : vMerge.attribute("w:val") ? vMerge.attribute("w:val").value() : "continue";
            rows.back().push_back(text + "/" + (span.empty() ? "1" : span) + "/" + merge);
        }
    }
    return rows;
}

TEST(ConvertedSheet, MergedCellsOfTheWorksheetBecomeMergedCellsOfTheTable) {
    TempDir dir;
    Builder b;
    b.Image("rIdImg", "media/preview.png");
    b.Sheet("A", "rIdImg", ReportWorkbook());
    WriteDocx(dir / "report.docx", b.parts);
    WordSession session(dir / "report.docx");
    EXPECT_EQ(ConvertAllEmbeddedSheets(*session.word), 1);
    WordSession saved = session.SaveAndReopen(dir / "saved.docx");
    ASSERT_EQ(saved.TableCount(), 1);
    EXPECT_EQ(saved.CellText(1, 1, 1), "2026年分地区统计\r\a");
    EXPECT_THROW(saved.CellText(1, 1, 2), AutomationError);  // the title is the row's only cell
    EXPECT_EQ(saved.CellText(1, 4, 1), "合计\r\a");
    EXPECT_EQ(saved.CellText(1, 4, 2), "20\r\a");
    std::vector<std::vector<std::string>> expected = {
        {"2026年分地区统计/4/"},
        {"地区/1/restart", "上半年/1/", "下半年/1/", "全年/1/"},
        {"/1/continue", "10/1/", "20/1/", "30/1/"},
        {"合计/2/", "20/1/", "30/1/"},
    };
    EXPECT_EQ(FirstTableCells(SavedPackage(dir / "saved.docx")), expected);
}

// The workbook (hidden sheet and all), the preview picture, their
// relationships and content types leave the package; a floating picture
// before the worksheet neither stops the conversion nor goes; a picture
// that a header still shows stays.
TEST(ConvertedSheet, TheWorkbookAndItsPreviewLeaveThePackage) {
    TempDir dir;
    Builder b;
    b.Image("rIdLogo", "media/logo.png");
    b.parts.body += FloatingPicture("rIdLogo");
    b.Image("rIdImgA", "media/previewA.png");
    b.Sheet("A", "rIdImgA", ReportWorkbook());
    b.Image("rIdImgB", "media/previewB.png");
    b.Sheet("B", "rIdImgB", XlsxBytes({{"x"}}));
    b.parts.body += FloatingPicture("rIdLogo");  // after the worksheets too
    b.parts.parts.push_back({"word/header1.xml", "<w:hdr xmlns:w=\"http://schemas.openxmlformats.org/"
                                                  "wordprocessingml/2006/main\"><w:p/></w:hdr>"});
    b.parts.parts.push_back(
        {"word/_rels/header1.xml.rels",
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
         "image\" Target=\"media/previewB.png\"/></Relationships>"});
    WriteDocx(dir / "report.docx", b.parts);
    WordSession session(dir / "report.docx");
    EXPECT_EQ(session.document->InlineShapes()->Count(), 2);
    EXPECT_EQ(ConvertAllEmbeddedSheets(*session.word), 2);
    session.document->SaveAs((dir / "saved.docx").string());

    SavedPackage saved(dir / "saved.docx");
    EXPECT_FALSE(saved.AnyPartUnder("word/embeddings/"));
    EXPECT_FALSE(saved.Has("word/media/previewA.png"));
    EXPECT_TRUE(saved.Has("word/media/previewB.png"));  // the header shows it
    EXPECT_TRUE(saved.Has("word/media/logo.png"));
    const std::string rels = "word/_rels/document.xml.rels";
    for (const char* id : {"rIdOleA", "rIdOleB", "rIdImgA", "rIdImgB"}) EXPECT_FALSE(saved.Mentions(rels, id)) << id;
    EXPECT_TRUE(saved.Mentions(rels, "rIdLogo"));
    EXPECT_FALSE(saved.Mentions("[Content_Types].xml", "embeddings"));
    EXPECT_TRUE(saved.Mentions("word/document.xml", "rIdLogo"));
    WordSession reopened(dir / "saved.docx");
    EXPECT_EQ(reopened.TableCount(), 2);
    EXPECT_EQ(reopened.document->InlineShapes()->Count(), 0);
}

// Objects sharing one preview picture, by one relationship or by two
// reaching the same part: the picture stays while one of them is left.
TEST(ConvertedSheet, ASharedPreviewStaysUntilItsLastObjectGoes) {
    TempDir dir;
    Builder b;
    b.Image("rIdShared", "media/shared.png");
    b.Image("rIdShared2", "media/shared.png");
    b.Sheet("B", "rIdShared", XlsxBytes({{"乙"}}));
    b.Sheet("C", "rIdShared", XlsxBytes({{"丙"}}));
    b.Sheet("D", "rIdShared2", XlsxBytes({{"丁"}}));
    WriteDocx(dir / "shared.docx", b.parts);
    WordSession session(dir / "shared.docx");
    const std::string rels = "word/_rels/document.xml.rels";
    struct Step {
        bool sharedId, sharedId2, picture;
    };
    const Step after[] = {{true, true, true}, {false, true, true}, {false, false, false}};
    for (int turn = 0; turn < 3; ++turn) {
        ASSERT_EQ(ConvertEmbeddedSheets(*session.word, 1), 1) << "turn " << turn + 1;
        auto file = dir / ("turn" + std::to_string(turn + 1) + ".docx");
        session.document->SaveAs(file.string());
        SavedPackage saved(file);
        EXPECT_EQ(saved.Mentions(rels, "\"rIdShared\""), after[turn].sharedId) << "turn " << turn + 1;
        EXPECT_EQ(saved.Mentions(rels, "\"rIdShared2\""), after[turn].sharedId2) << "turn " << turn + 1;
        EXPECT_EQ(saved.Has("word/media/shared.png"), after[turn].picture) << "turn " << turn + 1;
    }
}

// Text that shares the object's run (other writers put it there) stays,
// before and after the table as it stood before and after the object.
TEST(ConvertedSheet, TextInTheObjectsRunStaysAroundTheTable) {
    TempDir dir;
    Builder b;
    b.Image("rIdImg", "media/preview.png");
    b.Sheet("A", "rIdImg", XlsxBytes({{"甲", "1"}}));
    auto replace = [&](const std::string& from, const std::string& to) {
        b.parts.body.replace(b.parts.body.find(from), from.size(), to);
    };
    replace("<w:r><w:object", "<w:r><w:t>前文</w:t><w:object");
    replace("</w:object></w:r>", "</w:object><w:t>后文</w:t></w:r>");
    WriteDocx(dir / "shared-run.docx", b.parts);
    WordSession session(dir / "shared-run.docx");
    EXPECT_EQ(ConvertAllEmbeddedSheets(*session.word), 1);
    WordSession saved = session.SaveAndReopen(dir / "saved.docx");
    ASSERT_EQ(saved.TableCount(), 1);
    auto table = saved.document->Tables()->Item(1)->Range();
    std::string text = saved.document->Content()->Text();
    EXPECT_EQ(text.find("表A\r前文\r"), 0u) << text;
    EXPECT_EQ(saved.document->Range(table->End(), table->End() + 2)->Text(), "后文");
}

// A damaged file whose preview relationship points at the package's own
// lists (its relationships, its content types) or at the main part loses
// none of them.
TEST(ConvertedSheet, APreviewPointingAtThePackagesOwnPartsTakesNoneOfThem) {
    TempDir dir;
    for (const char* target : {"../_rels/.rels", "../[Content_Types].xml", "document.xml", "_rels/document.xml.rels"}) {
        Builder b;
        b.parts.relationships.push_back({"rIdOdd", "image", target});
        b.Sheet("A", "rIdOdd", XlsxBytes({{"甲", "1"}}));
        WriteDocx(dir / "odd.docx", b.parts);
        WordSession session(dir / "odd.docx");
        ASSERT_EQ(ConvertAllEmbeddedSheets(*session.word), 1) << target;
        WordSession saved = session.SaveAndReopen(dir / "saved.docx");
        EXPECT_EQ(saved.TableCount(), 1) << target;
        EXPECT_EQ(saved.CellText(1, 1, 1), "甲\r\a") << target;
    }
}

// Undo of the conversion brings the object back with every part it had.
TEST(ConvertedSheet, UndoBringsTheObjectsPartsBack) {
    TempDir dir;
    Builder b;
    b.Image("rIdImg", "media/preview.png");
    b.Sheet("A", "rIdImg", XlsxBytes({{"甲", "1"}}));
    WriteDocx(dir / "undo.docx", b.parts);
    WordSession session(dir / "undo.docx");
    embedded::word::BeginUndoStep(*session.document, "转换表格");
    ASSERT_EQ(ConvertAllEmbeddedSheets(*session.word), 1);
    ASSERT_TRUE(embedded::word::Undo(*session.document));
    WordSession saved = session.SaveAndReopen(dir / "undone.docx");
    EXPECT_EQ(saved.TableCount(), 0);
    ASSERT_EQ(saved.document->InlineShapes()->Count(), 1);
    EXPECT_EQ(saved.document->InlineShapes()->Item(1)->OLEFormat()->ProgID(), "Excel.Sheet.12");
    SavedPackage package(dir / "undone.docx");
    EXPECT_TRUE(package.Has("word/embeddings/WorksheetA.xlsx"));
    EXPECT_TRUE(package.Has("word/media/preview.png"));
    EXPECT_TRUE(package.Mentions("word/_rels/document.xml.rels", "rIdOleA"));
}

// Replaces the inline shape `index`, an embedded worksheet, by its table
// as a turn of the conversion does: open it, copy the used range of its
// first worksheet, paste over it.
void ConvertShape(WordSession& session, int index) {
    session.document->InlineShapes()->Item(index)->OLEFormat()->Edit();
    GetRunningExcelApplication()->ActiveWorkbook()->Worksheets()->Item(1)->UsedRange()->Copy();
    session.word->Selection()->PasteAndFormat(word::wdPasteDefault);
}

// The worksheets of real documents, behind pictures and other objects
// that keep the button's turns from reaching them, converted one by one:
// each takes its workbook and preview with it and nothing else.
TEST(ConvertedSheet, CorpusWorksheetsLeaveOnlyWhatOthersUse) {
    struct Case {
        const char* file;
        std::vector<int> shapes;  // the worksheets, last first
        int shapesLeft;
        std::vector<std::string> gone, kept;
    };
    const Case cases[] = {
        {"docx/oxsdk_Document_ole_xlsx.docx", {5}, 6,
         {"word/embeddings/Microsoft_Excel_Worksheet1.xlsx", "word/media/image3.emf"},
         // the chart's own workbook, the pictures
         {"word/embeddings/Microsoft_Excel_Worksheet2.xlsx", "word/charts/chart1.xml", "word/media/image1.bin",
          "word/media/image2.bin"}},
        {"docx/poi_WordWithAttachments.docx", {9, 8}, 7,
         {"word/embeddings/_____Microsoft_Office_Excel1.xlsx", "word/embeddings/_____Microsoft_Office_Excel_97-20033.xls",
          "word/media/image4.emf", "word/media/image5.emf"},
         {"word/embeddings/oleObject1.bin", "word/embeddings/_________Microsoft_Office_Word_97_-_20031.doc",
          "word/media/image1.wmf", "word/media/image2.emf", "word/media/image3.emf"}},
        {"docx/poi_EmbeddedDocument.docx", {1}, 0,
         {"word/embeddings/Microsoft_Office_Excel_97-2003_Worksheet1.xls", "word/media/image1.emf"}, {}},
    };
    int checked = 0;
    for (const Case& c : cases) {
        auto file = CorpusFile(c.file);
        if (!file) continue;
        ++checked;
        TempDir dir;
        WordSession session(*file);
        int tables = session.TableCount();
        for (int index : c.shapes) {
            ASSERT_EQ(session.document->InlineShapes()->Item(index)->Type(), word::wdInlineShapeEmbeddedOLEObject);
            ConvertShape(session, index);
        }
        EXPECT_EQ(session.document->InlineShapes()->Count(), c.shapesLeft) << c.file;
        WordSession reopened = session.SaveAndReopen(dir / "saved.docx");
        EXPECT_EQ(reopened.TableCount(), tables + static_cast<int>(c.shapes.size())) << c.file;
        EXPECT_EQ(reopened.document->InlineShapes()->Count(), c.shapesLeft) << c.file;
        SavedPackage saved(dir / "saved.docx");
        for (const auto& part : c.gone) EXPECT_FALSE(saved.Has(part)) << c.file << ": " << part;
        for (const auto& part : c.kept) EXPECT_TRUE(saved.Has(part)) << c.file << ": " << part;
    }
    if (checked == 0) GTEST_SKIP() << "corpus absent";
}

}  // namespace
}  // namespace dorvane::testing
