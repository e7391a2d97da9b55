// Tables, cells, merged cells, positions and ranges of the embedded Word.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/common/TestSupport.h"
#include "tests/word/Docx.h"

namespace dorvane::word_testing {
namespace {

using dorvane::AutomationError;

class TablesTest : public ::testing::Test {
protected:
    std::filesystem::path Make(const std::string& body) { return WriteDocx(dir / "t.docx", body); }
    dorvane::testing::TempDir dir;
};

TEST_F(TablesTest, PositionsAndTextCountParagraphMarksCellMarksAndRowMarks) {
    Session s(Make(P("ab") + Tbl("x|y;z|w") + P("")));
    auto content = s.doc->Content();
    EXPECT_EQ(content->Text(), "ab\rx\r\ay\r\a\r\az\r\aw\r\a\r\a\r");
    EXPECT_EQ(content->Start(), 0);
    EXPECT_EQ(content->End(), 14);
    auto cell = s.Table(1)->Cell(1, 1)->Range();
    EXPECT_EQ(cell->Text(), "x\r\a");
    EXPECT_EQ(cell->Start(), 3);
    EXPECT_EQ(cell->End(), 5);
    auto last = s.Table(1)->Cell(2, 2)->Range();
    EXPECT_EQ(last->Start(), 10);
    EXPECT_EQ(last->End(), 12);
    EXPECT_EQ(s.doc->Range(0, 2)->Text(), "ab");
    EXPECT_EQ(s.doc->Paragraphs()->Count(), 6);
}

TEST_F(TablesTest, EmptyCellTextIsTheEndOfCellMarkAndChineseCountsInUtf16) {
    Session s(Make(Tbl("|合计𠀀") + P("")));
    EXPECT_EQ(s.Table(1)->Cell(1, 1)->Range()->Text(), "\r\a");
    auto cell = s.Table(1)->Cell(1, 2)->Range();
    EXPECT_EQ(cell->Text(), "合计𠀀\r\a");
    // Two BMP characters, one surrogate pair and the cell mark.
    EXPECT_EQ(cell->End() - cell->Start(), 5);
}

TEST_F(TablesTest, HorizontalMergeCountsOnceAndMakesColumnsInaccessible) {
    Session s(Make(Tbl("1|2|3;4|<|5;6|7|8") + P("")));
    auto table = s.Table(1);
    EXPECT_EQ(table->Rows()->Count(), 3);
    EXPECT_EQ(table->Columns()->Count(), 3);
    EXPECT_EQ(table->Cell(2, 2)->Range()->Text(), "5\r\a");
    EXPECT_EQ(table->Cell(2, 1)->ColumnIndex(), 1);
    EXPECT_EQ(table->Cell(2, 2)->RowIndex(), 2);
    EXPECT_THROW(table->Cell(2, 3), AutomationError);
    EXPECT_THROW(table->Columns()->Item(1), AutomationError);
    EXPECT_NO_THROW(table->Rows()->Item(1)->Select());
}

TEST_F(TablesTest, VerticallyCoveredPositionsDoNotExistAndTheCellsRightOfThemKeepTheirNumbers) {
    Session s(Make(Tbl("1|2;^|3;4|5") + P("")));
    auto table = s.Table(1);
    EXPECT_THROW(table->Cell(2, 1), AutomationError);
    EXPECT_EQ(table->Cell(2, 2)->Range()->Text(), "3\r\a");
    EXPECT_EQ(table->Cell(2, 2)->ColumnIndex(), 2);
    EXPECT_EQ(table->Cell(2, 2)->RowIndex(), 2);
    // The merged cell belongs to its top row.
    EXPECT_EQ(table->Cell(1, 1)->RowIndex(), 1);
    EXPECT_EQ(table->Cell(3, 1)->Range()->Text(), "4\r\a");
    EXPECT_THROW(table->Rows()->Item(1), AutomationError);
    EXPECT_NO_THROW(table->Columns()->Item(2)->Select());
    EXPECT_THROW(table->Cell(0, 1), AutomationError);
    EXPECT_THROW(table->Cell(2, 3), AutomationError);
    EXPECT_THROW(table->Cell(4, 1), AutomationError);
}

TEST_F(TablesTest, CellNumbersCountPositionsOfTheRowWithMergesInBothDirections) {
    // A stub column merged down over two items, a heading merged across,
    // a covered cell in the middle of a row, and a total merged across.
    Session s(Make(Tbl("类别|指标|<|备注;粮食|小麦|1|甲;^|玉米|2|^;合计|<|3|") + P("")));
    auto table = s.Table(1);
    const std::vector<std::vector<std::string>> expected = {
        {"类别", "指标", "备注"}, {"粮食", "小麦", "1", "甲"}, {"", "玉米", "2", ""}, {"合计", "3", ""}};
    for (int r = 1; r <= 4; ++r) {
        const auto& row = expected[static_cast<std::size_t>(r - 1)];
        for (int c = 1; c <= static_cast<int>(row.size()); ++c) {
            const std::string& text = row[static_cast<std::size_t>(c - 1)];
            if (r == 3 && (c == 1 || c == 4)) {
                EXPECT_THROW(table->Cell(r, c), AutomationError) << r << "," << c;
                continue;
            }
            auto cell = table->Cell(r, c);
            EXPECT_EQ(cell->Range()->Text(), text + "\r\a") << r << "," << c;
            EXPECT_EQ(cell->RowIndex(), r);
            EXPECT_EQ(cell->ColumnIndex(), c);
        }
        EXPECT_THROW(table->Cell(r, static_cast<int>(row.size()) + 1), AutomationError) << r;
    }
    // The numbers a cell enumerated from a range gives back are its own.
    auto block = s.doc->Range(table->Cell(2, 2)->Range()->Start(), table->Cell(3, 3)->Range()->End())->Cells();
    ASSERT_EQ(block->Count(), 4);
    EXPECT_EQ(block->Item(3)->ColumnIndex(), 2);
    EXPECT_EQ(block->Item(3)->RowIndex(), 3);
    EXPECT_EQ(block->Item(4)->ColumnIndex(), 3);
}

TEST_F(TablesTest, LegacyHorizontalMergeCountsOnceBesideAVerticalOne) {
    // "b" and "c" joined by w:hMerge (as older writers store it); "d" is
    // merged down over row 2.
    std::string xml = Tbl("a|b|c|d;e|f|g|^");
    const std::string width = "w:type=\"dxa\"/>";
    xml.insert(xml.rfind(width, xml.find(">c<")) + width.size(), "<w:hMerge/>");
    xml.insert(xml.rfind(width, xml.find(">b<")) + width.size(), "<w:hMerge w:val=\"restart\"/>");
    Session s(Make(xml + P("")));
    auto table = s.Table(1);
    EXPECT_EQ(table->Columns()->Count(), 4);
    EXPECT_EQ(table->Cell(1, 2)->Range()->Text(), "b\r\a");
    EXPECT_EQ(table->Cell(1, 3)->Range()->Text(), "d\r\a");
    EXPECT_EQ(table->Cell(1, 3)->ColumnIndex(), 3);
    EXPECT_THROW(table->Cell(1, 4), AutomationError);
    EXPECT_EQ(table->Cell(2, 3)->Range()->Text(), "g\r\a");
    EXPECT_THROW(table->Cell(2, 4), AutomationError);
}

TEST_F(TablesTest, ColumnSpansBeyondWordsWidestTableAreHeldToIt) {
    std::string xml = Tbl("a|b|c;d|e|f");
    const std::string width = "w:type=\"dxa\"/>";
    xml.insert(xml.rfind(width, xml.find(">b<")) + width.size(), "<w:gridSpan w:val=\"2147483647\"/>");
    xml.insert(xml.rfind(width, xml.find(">d<")) + width.size(), "<w:gridSpan w:val=\"-5\"/>");
    Session s(Make(xml + P("")));
    auto table = s.Table(1);
    // "b" reaches as far as leaves "c" the 63rd column; "d" spans one.
    EXPECT_EQ(table->Columns()->Count(), 63);
    EXPECT_EQ(table->Cell(1, 3)->Range()->Text(), "c\r\a");
    EXPECT_EQ(table->Cell(2, 1)->ColumnIndex(), 1);
    EXPECT_EQ(table->Range()->Cells()->Count(), 6);
    EXPECT_EQ(table->Range()->Text(), "a\r\ab\r\ac\r\a\r\ad\r\ae\r\af\r\a\r\a");
}

TEST_F(TablesTest, BlockBetweenTwoCellsBesideVerticalMergesIsTheRectangle) {
    // "地区" merged down over a two-row heading of years and halves.
    Session s(Make(Tbl("地区|2025年|<|2026年|<;^|上|下|上|下;北京|1|2|3|4;上海|5|6|7|8") + P("")));
    auto table = s.Table(1);
    ASSERT_EQ(table->Columns()->Count(), 5);
    // Rows 1 and 2, every column: the heading, "地区" once.
    auto heading = s.doc->Range(table->Cell(1, 1)->Range()->Start(), table->Cell(2, 5)->Range()->End());
    EXPECT_EQ(heading->Cells()->Count(), 7);
    EXPECT_EQ(heading->Rows()->Count(), 2);
    // From (2, 2) to the last cell: grid columns 2 to 5, no "地区", no region names.
    auto body = s.doc->Range(table->Cell(2, 2)->Range()->Start(), table->Cell(4, 5)->Range()->End());
    auto cells = body->Cells();
    std::string texts;
    for (int i = 1; i <= cells->Count(); ++i) texts += cells->Item(i)->Range()->Text();
    EXPECT_EQ(texts, "上\r\a下\r\a上\r\a下\r\a1\r\a2\r\a3\r\a4\r\a5\r\a6\r\a7\r\a8\r\a");
}

TEST_F(TablesTest, RangeBetweenTwoCellsIsTheRectangularBlock) {
    Session s(Make(Tbl("a|b|c;d|e|f;g|h|i") + P("")));
    auto table = s.Table(1);
    long start = table->Cell(2, 2)->Range()->Start();
    long end = table->Cell(3, 3)->Range()->End();
    auto block = s.doc->Range(start, end);
    auto cells = block->Cells();
    ASSERT_EQ(cells->Count(), 4);
    std::string texts;
    for (int i = 1; i <= cells->Count(); ++i) texts += cells->Item(i)->Range()->Text();
    EXPECT_EQ(texts, "e\r\af\r\ah\r\ai\r\a");  // column 1 is not in the block
    EXPECT_EQ(block->Columns()->Count(), 2);
    EXPECT_EQ(block->Rows()->Count(), 2);
    block->Select();
    EXPECT_EQ(s.Sel()->Cells()->Count(), 4);
    EXPECT_EQ(s.Sel()->Tables()->Count(), 1);
}

TEST_F(TablesTest, ABlockOfWholeRowsEndsAfterTheLastRowsEndMark) {
    Session s(Make(Tbl("a|b;c|d;e|f") + P("")));
    auto table = s.Table(1);
    // Every cell of rows 2 and 3: the rows themselves.
    auto rows = s.doc->Range(table->Cell(2, 1)->Range()->Start(), table->Cell(3, 2)->Range()->End());
    EXPECT_EQ(rows->Cells()->Count(), 4);
    EXPECT_EQ(rows->End(), table->Range()->End());
    // Every cell of the table, selected: the table's range.
    s.doc->Range(table->Cell(1, 1)->Range()->Start(), table->Cell(3, 2)->Range()->End())->Select();
    EXPECT_EQ(s.Sel()->Start(), table->Range()->Start());
    EXPECT_EQ(s.Sel()->End(), table->Range()->End());
    // One column of those rows ends with its last cell.
    auto column = s.doc->Range(table->Cell(2, 1)->Range()->Start(), table->Cell(3, 1)->Range()->End());
    EXPECT_EQ(column->Cells()->Count(), 2);
    EXPECT_EQ(column->End(), table->Cell(3, 1)->Range()->End());
}

TEST_F(TablesTest, BlockGrowsOverMergedCellsAndItsColumnCountIsRefused) {
    Session s(Make(Tbl("a|b|c;d|<|f;g|h|i") + P("")));
    auto table = s.Table(1);
    // From (1,2) to (2,2): cell (2,1) spans columns 1-2, so the block takes
    // column 1 in as well.
    auto block = s.doc->Range(table->Cell(1, 2)->Range()->Start(), table->Cell(2, 1)->Range()->End());
    EXPECT_EQ(block->Cells()->Count(), 3);
    EXPECT_THROW(block->Columns()->Count(), AutomationError);
    auto plain = s.doc->Range(table->Cell(3, 1)->Range()->Start(), table->Cell(3, 3)->Range()->End());
    EXPECT_EQ(plain->Columns()->Count(), 3);
}

TEST_F(TablesTest, RowMergedAcrossTheBlockDoesNotPullInTheOtherRowsColumn1) {
    // A section row merged across the whole width lies in the block from
    // (2, 2) to the last cell; the first cells of the other rows do not.
    Session s(Make(Tbl("a|b|c;d|e|f;g|<|<;h|i|j") + P("")));
    auto table = s.Table(1);
    auto block = s.doc->Range(table->Cell(2, 2)->Range()->Start(), table->Cell(4, 3)->Range()->End());
    auto cells = block->Cells();
    std::string texts;
    for (int i = 1; i <= cells->Count(); ++i) texts += cells->Item(i)->Range()->Text();
    EXPECT_EQ(texts, "e\r\af\r\ag\r\ai\r\aj\r\a");
}

TEST_F(TablesTest, SelectionFollowsSelectAndAFailedCallLeavesItAlone) {
    Session s(Make(P("before") + Tbl("a|b;c|d") + P("after")));
    auto table = s.Table(1);
    table->Select();
    long start = s.Sel()->Start();
    EXPECT_EQ(start, table->Range()->Start());
    EXPECT_THROW(table->Cell(5, 5)->Select(), AutomationError);
    EXPECT_EQ(s.Sel()->Start(), start);
    EXPECT_EQ(s.Sel()->Cells()->Count(), 4);
    table->Cell(2, 1)->Select();
    EXPECT_EQ(s.Sel()->Text(), "c\r\a");
}

TEST_F(TablesTest, TopLevelTablesIncludeContentControlsButNotNestedTables) {
    std::string nested = "<w:tbl><w:tblPr/><w:tblGrid><w:gridCol/></w:tblGrid><w:tr><w:tc>" +
                         Tbl("inner") + P("") + "</w:tc></w:tr></w:tbl>";
    std::string controlled = "<w:sdt><w:sdtPr/><w:sdtContent>" + Tbl("x") + "</w:sdtContent></w:sdt>";
    Session s(Make(nested + P("") + controlled + P("")));
    ASSERT_EQ(s.doc->Tables()->Count(), 2);
    EXPECT_EQ(s.Table(2)->Cell(1, 1)->Range()->Text(), "x\r\a");
    auto outer = s.Table(1)->Cell(1, 1)->Range();
    EXPECT_EQ(outer->Text(), "inner\r\a\r\a\r\a");
    // A range inside the nested table lies in that table.
    auto inner = s.doc->Range(outer->Start(), outer->Start() + 2);
    EXPECT_EQ(inner->Tables()->Count(), 1);
    EXPECT_EQ(inner->Tables()->Item(1)->Cell(1, 1)->Range()->Text(), "inner\r\a");
}

TEST_F(TablesTest, RowsDeleteRemovesEveryTouchedRowAndKeepsMergesWhole) {
    Session s(Make(Tbl("1|2;3|4;5|6;7|8") + P("")));
    auto table = s.Table(1);
    s.doc->Range(table->Cell(2, 2)->Range()->Start(), table->Cell(3, 1)->Range()->End())->Select();
    s.Sel()->Rows()->Delete();
    EXPECT_EQ(table->Rows()->Count(), 2);
    EXPECT_EQ(table->Cell(2, 1)->Range()->Text(), "7\r\a");

    Session m(WriteDocx(dir / "m.docx", Tbl("a|b;c|^;d|^;e|f") + P("")));
    auto merged = m.Table(1);
    m.doc->Range(merged->Cell(1, 1)->Range()->Start(), merged->Cell(1, 1)->Range()->End())->Select();
    m.Sel()->Rows()->Delete();
    // The merge that started in the deleted row now starts in the next one.
    EXPECT_EQ(merged->Rows()->Count(), 3);
    EXPECT_EQ(merged->Cell(1, 2)->Range()->Text(), "\r\a");
    EXPECT_THROW(merged->Cell(2, 2), AutomationError);
}

TEST_F(TablesTest, HandlesToDeletedRowsAreRefusedNotFollowed) {
    Session s(Make(Tbl("1|2;3|4") + P("")));
    auto table = s.Table(1);
    auto cell = table->Cell(2, 2);
    table->Rows()->Item(2)->Select();
    s.Sel()->Rows()->Delete();
    EXPECT_THROW(cell->Range(), AutomationError);
    s.Table(1)->Rows()->Item(1)->Select();
    s.Sel()->Rows()->Delete();
    EXPECT_EQ(s.doc->Tables()->Count(), 0);
    EXPECT_THROW(table->Rows(), AutomationError);
}

}  // namespace
}  // namespace dorvane::word_testing
