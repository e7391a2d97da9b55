// The layouts of real statistics reports, with cells merged down and
// across: which cells the whole table run takes as heading rows, heading
// column, total cell, body and number cells, read back from the saved
// document.

#include <vector>

#include "tests/formatting/RunFixture.h"

namespace dorvane::formatting::testing {
namespace {

using namespace dorvane::word;

// The alignment a reader finds at each position of a row: 'L'eft,
// 'C'entre, 'R'ight; '-' where a vertical merge from above covers the
// position (Cell(r, c) throws there).
using AlignmentRows = std::vector<std::string>;

class MergedLayouts : public RunFixture {
protected:
    // Every region option a report table uses.
    void WholeRun(const std::string& body = "数字居右,其他居中") {
        settings.Combo9 = "居中 黑体";
        settings.Combo10 = "居左";
        settings.Combo11 = body;
        settings.Check2 = 1;
        settings.Check6 = 1;
        Run();
    }

    // Checks the alignment of every position, and that exactly the first
    // `headingRows` rows are bold and repeat on every page.
    static void ExpectRegions(Document& d, const AlignmentRows& rows, int headingRows) {
        auto table = TableOf(d, 1);
        ASSERT_EQ(table->Rows()->Count(), static_cast<int>(rows.size()));
        for (int r = 1; r <= static_cast<int>(rows.size()); ++r) {
            const std::string& row = rows[static_cast<std::size_t>(r - 1)];
            const bool heading = r <= headingRows;
            for (int c = 1; c <= static_cast<int>(row.size()); ++c) {
                const char want = row[static_cast<std::size_t>(c - 1)];
                if (want == '-') {
                    EXPECT_THROW(table->Cell(r, c), AutomationError) << "cell (" << r << ", " << c << ")";
                    continue;
                }
                auto range = CellRange(d, 1, r, c);
                const int alignment = want == 'L'   ? wdAlignParagraphLeft
                                      : want == 'C' ? wdAlignParagraphCenter
                                                    : wdAlignParagraphRight;
                EXPECT_EQ(range->ParagraphFormat()->Alignment(), alignment)
                    << "cell (" << r << ", " << c << ") \"" << Text(d, 1, r, c) << '"';
                EXPECT_EQ(range->Font()->Bold(), heading ? wdTrue : wdFalse) << "cell (" << r << ", " << c << ")";
            }
            // Through the row's last cell, which no layout here merges down.
            EXPECT_EQ(CellRange(d, 1, r, static_cast<int>(row.size()))->Rows()->HeadingFormat(),
                      heading ? wdTrue : wdFalse)
                << "row " << r;
            EXPECT_THROW(table->Cell(r, static_cast<int>(row.size()) + 1), AutomationError) << "row " << r;
        }
    }
};

TEST_F(MergedLayouts, RegionColumnMergedDownOverATwoRowHeadingOfYears) {
    auto d = Open(TableXml("地区|2025年|<|2026年|<;"
                           "^|上半年|下半年|上半年|下半年;"
                           "北京|1,234.5|567|890|12;"
                           "上海|2,000|-3|15%|—;"
                           "合计|3,234.5|564|890|12"));
    WholeRun();
    d = SaveAndReopen(d);
    // Rows 1 and 2 are the heading ("地区" cannot be split from row 2);
    // the number cells start at the first figure column.
    ExpectRegions(*d, {"CCC", "-CCCC", "LRRRR", "LRRCC", "CRRRR"}, 2);
}

TEST_F(MergedLayouts, GroupHeadingsMergedAcrossWithUnitsBelow) {
    auto d = Open(TableXml("项目|产量|<|产值|<;"
                           "|吨|千克|万元|元;"
                           "小麦|1,200|3|4.5|6;"
                           "玉米|800|2|3|1"));
    WholeRun();
    d = SaveAndReopen(d);
    // No vertical merge: row 1 alone is the heading, the units below it
    // are body text and centred.
    ExpectRegions(*d, {"CCC", "LCCCC", "LRRRR", "LRRRR"}, 1);
}

TEST_F(MergedLayouts, StubColumnMergedDownOverGroupsOfRows) {
    auto d = Open(TableXml("类别|品种|产量|产值;"
                           "粮食|小麦|1,200|4.5;"
                           "^|玉米|800|3;"
                           "畜牧|猪肉|56|7.8;"
                           "^|禽蛋|70|1.2"));
    WholeRun();
    d = SaveAndReopen(d);
    // A vertical merge keeps Word from selecting row 1 alone, so rows 1 and
    // 2 are the heading; the categories left, the items centred, the
    // figures right.
    ExpectRegions(*d, {"CCCC", "CCRR", "-CRR", "LCRR", "-CRR"}, 2);
}

TEST_F(MergedLayouts, TotalLabelMergedAcrossLeavesNoCellAtTheLastColumnSoTheBodyIsNotReached) {
    auto d = Open(TableXml("序号|项目|金额|比重;"
                           "1|工业|1,200|60.0;"
                           "2|农业|800|40.0;"
                           "合计|<|2,000|100.0"));
    WholeRun();
    d = SaveAndReopen(d);
    // The last row has three positions: cell (4, 4) does not exist, so
    // neither the body nor the number cells can be selected. The heading
    // column's left alignment (taken by the whole table, as column 1 cannot
    // be selected beside a merged cell) stays; the total is centred.
    ExpectRegions(*d, {"CCCC", "LLLL", "LLLL", "CLL"}, 1);
}

TEST_F(MergedLayouts, SecondRowMergedAcrossTheWholeWidth) {
    auto d = Open(TableXml("地区|产值|增长;"
                           "单位：万元|<|<;"
                           "北京|1,234|5.6;"
                           "上海|2,000|7.8"));
    WholeRun("居右");
    d = SaveAndReopen(d);
    // The body starts at row 3, column 2.
    ExpectRegions(*d, {"CCC", "L", "LRR", "LRR"}, 1);
}

TEST_F(MergedLayouts, TwoColumnStubOverAHeadingOfYearsWithGroupsOfRows) {
    auto d = Open(TableXml("地区|类别|2025年|<|2026年|<;"
                           "^|^|上半年|下半年|上半年|下半年;"
                           "华北|北京|1|2|3|4;"
                           "^|天津|5|6|7|8;"
                           "华东|上海|9|10|11|12;"
                           "合计||15|18|21|24"));
    WholeRun("居中");
    d = SaveAndReopen(d);
    // Cell (2, 2) is covered, so the body starts at row 3, column 2.
    ExpectRegions(*d, {"CCCC", "--CCCC", "LCCCCC", "-CCCCC", "LCCCCC", "CCCCCC"}, 2);
}

TEST_F(MergedLayouts, HeadingThatCannotBeSelectedIsLeftAlone) {
    // Row 2 is one cell and a vertical merge keeps row 1 from being
    // selected alone: neither heading selection exists. Nothing may then
    // act on what the steps before left selected (the whole table, or the
    // total cell): no row repeats, nothing turns bold or centred.
    auto d = Open(TableXml("地区|指标|数值;"
                           "单位：万元|<|<;"
                           "北京|产值|1,234;"
                           "^|增长|5.6;"
                           "上海|产值|2,000"));
    WholeRun("数字居右,其他居中");
    d = SaveAndReopen(d);
    ExpectRegions(*d, {"LLL", "L", "LLL", "-LL", "LLL"}, 0);

    auto total = Open(TableXml("地区|指标|数值;"
                               "单位：万元|<|<;"
                               "北京|产值|1,234;"
                               "^|增长|5.6;"
                               "合计|<|1,239.6"));
    settings.Check2 = 0;
    Run();
    total = SaveAndReopen(total);
    ExpectRegions(*total, {"LLL", "L", "LLL", "-LL", "CL"}, 0);
}

TEST_F(MergedLayouts, CorpusTablesWithVerticalMergesFormatTheirHeadingAndFigures) {
    DORVANE_CORPUS_FILE_OR_SKIP(cells, "docx/pydocx_tbl-cell-access.docx");
    auto d = OpenFile(cells);
    WholeRun("居中");
    d = SaveAndReopen(d);
    // Table 3: "5" is merged down over row 3, so rows 1 and 2 are the
    // heading.
    auto merged = TableOf(*d, 3);
    EXPECT_THROW(merged->Rows()->Item(1), AutomationError);
    for (int r : {1, 2}) {
        EXPECT_EQ(CellRange(*d, 3, r, 3)->Rows()->HeadingFormat(), wdTrue);
        EXPECT_EQ(CellRange(*d, 3, r, 3)->Font()->Bold(), wdTrue);
    }
    EXPECT_THROW(merged->Cell(3, 2), AutomationError);
    EXPECT_EQ(Text(*d, 3, 3, 3), "9");
    EXPECT_EQ(CellRange(*d, 3, 3, 3)->Rows()->HeadingFormat(), wdFalse);
    EXPECT_EQ(CellRange(*d, 3, 3, 3)->Font()->Bold(), wdFalse);
    // Table 4: "4" is merged across two columns and down over row 3; row 2
    // has two positions, so neither heading selection exists and no row
    // becomes a bold repeating heading.
    auto across = TableOf(*d, 4);
    EXPECT_THROW(across->Cell(3, 1), AutomationError);
    EXPECT_EQ(Text(*d, 4, 3, 2), "9");
    for (int r = 1; r <= 3; ++r) {
        EXPECT_EQ(CellRange(*d, 4, r, 2)->Rows()->HeadingFormat(), wdFalse) << "row " << r;
        EXPECT_EQ(CellRange(*d, 4, r, 2)->Font()->Bold(), wdFalse) << "row " << r;
    }

    DORVANE_CORPUS_FILE_OR_SKIP(spans, "docx/docxjs_table-spans.docx");
    auto s = OpenFile(spans);
    WholeRun("数字居右,其他居中");
    s = SaveAndReopen(s);
    // Five cells merged down from row 1: row 2 keeps only its last two
    // positions, so the two heading rows are rows 1 and 2.
    auto table = TableOf(*s, 1);
    EXPECT_THROW(table->Cell(2, 1), AutomationError);
    EXPECT_EQ(CellRange(*s, 1, 2, 5)->Rows()->HeadingFormat(), wdTrue);
    EXPECT_EQ(CellRange(*s, 1, 2, 5)->ParagraphFormat()->Alignment(), wdAlignParagraphCenter);
    EXPECT_EQ(CellRange(*s, 1, 3, 2)->Rows()->HeadingFormat(), wdFalse);
    EXPECT_EQ(CellRange(*s, 1, 3, 2)->Font()->Bold(), wdFalse);
}

TEST_F(MergedLayouts, ChineseAnnexKeepsItsSectionRowsAndRepeatsOnlyItsHeading) {
    DORVANE_CORPUS_FILE_OR_SKIP(file, "docx/oxsdk_table_2007.docx");
    auto d = OpenFile(file);
    WholeRun();
    d = SaveAndReopen(d);
    // Table 1: a section title merged across, the column names below it,
    // then groups whose number and category are merged down.
    auto table = TableOf(*d, 1);
    EXPECT_EQ(CellRange(*d, 1, 1, 1)->Rows()->HeadingFormat(), wdTrue);
    EXPECT_EQ(CellRange(*d, 1, 2, 3)->Rows()->HeadingFormat(), wdTrue);
    EXPECT_EQ(CellRange(*d, 1, 3, 1)->Rows()->HeadingFormat(), wdFalse);
    EXPECT_EQ(CellRange(*d, 1, 2, 2)->Font()->Bold(), wdTrue);
    EXPECT_EQ(CellRange(*d, 1, 3, 2)->Font()->Bold(), wdFalse);
    // A row under "肉类" keeps its product text as the third position.
    const int rows = table->Rows()->Count();
    int covered = 0;
    for (int r = 3; r <= rows; ++r) {
        try {
            table->Cell(r, 1);
        } catch (const AutomationError&) {
            ++covered;
            EXPECT_FALSE(Text(*d, 1, r, 3).empty()) << "row " << r;
            EXPECT_EQ(CellRange(*d, 1, r, 3)->ParagraphFormat()->Alignment(), wdAlignParagraphCenter);
        }
    }
    EXPECT_EQ(covered, 4);
}

}  // namespace
}  // namespace dorvane::formatting::testing
