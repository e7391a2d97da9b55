// Paragraphs, fonts and geometry of formatted tables, read back from the
// saved file.

#include "tests/common/TableWidths.h"
#include "tests/formatting/RunFixture.h"

namespace dorvane::formatting::testing {
namespace {

using namespace dorvane::word;

// Three rows of three cells, rows split at ';' and cells at '|'.
const std::string kGrid = "项目|一月|二月;甲|1|2;乙|3|4";

class TextAndGeometry : public RunFixture {};

// The indents, spacing and tab stops in every cell paragraph are cleared even though Combo7 and
// every other field is left unchanged.
TEST_F(TextAndGeometry, ParagraphsLoseIndentsSpacingAndTabsEvenWithEveryFieldUnchanged) {
    TableOptions messy;
    messy.paragraphProps =
        "<w:tabs><w:tab w:val=\"left\" w:pos=\"720\"/></w:tabs>"
        "<w:spacing w:before=\"240\" w:after=\"120\" w:line=\"480\" w:lineRule=\"auto\"/>"
        "<w:ind w:left=\"400\" w:right=\"300\" w:firstLine=\"200\"/>";
    auto d = Open(TableXml(kGrid, messy) + ParagraphXml("正文"));
    settings.Combo7 = "不变";
    Run();
    d = SaveAndReopen(d);
    auto pf = CellRange(*d, 1, 2, 2)->ParagraphFormat();
    EXPECT_EQ(pf->LeftIndent(), 0);
    EXPECT_EQ(pf->RightIndent(), 0);
    EXPECT_EQ(pf->FirstLineIndent(), 0);
    EXPECT_EQ(pf->SpaceBefore(), 0);
    EXPECT_EQ(pf->SpaceAfter(), 0);
    EXPECT_EQ(pf->LineSpacingRule(), wdLineSpaceSingle);
    EXPECT_EQ(pf->TabStops()->Count(), 0);
    EXPECT_EQ(TableOf(*d, 1)->Cell(3, 3)->VerticalAlignment(), wdCellAlignVerticalCenter);
    EXPECT_NEAR(d->DefaultTabStop(), 20.98, 0.05);  // kept in whole twips
    // 5.39 pt is about 0.19 cm, the left padding the run writes; the top padding becomes 0.
    EXPECT_NEAR(TableOf(*d, 1)->LeftPadding(), 5.39, 0.05);
    EXPECT_EQ(TableOf(*d, 1)->TopPadding(), 0);
    EXPECT_EQ(TableOf(*d, 1)->PreferredWidthType(), wdPreferredWidthAuto);
}

// A table pasted from a web page: its paragraphs' automatic spacing would
// win over the spacing the run writes, so the run leaves none of it.
TEST_F(TextAndGeometry, AutomaticSpacingOfPastedTablesIsTurnedOff) {
    // Automatic spacing before and after, as a pasted web table carries it.
    TableOptions web;
    web.paragraphProps =
        "<w:spacing w:before=\"100\" w:beforeAutospacing=\"1\" w:after=\"100\" w:afterAutospacing=\"1\"/>";
    auto d = Open(TableXml(kGrid, web));
    ASSERT_TRUE(CellRange(*d, 1, 2, 2)->ParagraphFormat()->SpaceBeforeAuto());
    settings.Combo1 = "1.5";
    Run();
    d = SaveAndReopen(d);
    // Every row is checked, including the heading row. The raw XML is then searched so that no
    // autospacing flag survives in the saved file.
    for (int row = 1; row <= 3; ++row) {
        auto pf = CellRange(*d, 1, row, 2)->ParagraphFormat();
        EXPECT_FALSE(pf->SpaceBeforeAuto()) << row;
        EXPECT_FALSE(pf->SpaceAfterAuto()) << row;
        EXPECT_EQ(pf->LineUnitBefore(), 0) << row;
        EXPECT_EQ(pf->SpaceBefore(), 0) << row;
    }
    const std::string xml = ReadPart(saved, "word/document.xml");
    EXPECT_EQ(xml.find("Autospacing=\"1\""), std::string::npos);
}

// Combo2 sets the Far East font and Combo12 the Latin font. 五号 gives 10.5 pt, and Combo4 gives a
// first-line indent of one character unit.
TEST_F(TextAndGeometry, FontsSizeSpacingAndFirstLineIndentFromTheirFields) {
    auto d = Open(TableXml("项目|金额;收入|1234.5"));
    settings.Combo2 = "仿宋_GB2312";
    settings.Combo12 = "Times New Roman";
    settings.Combo3 = "五号";
    settings.Combo1 = "1.5";
    settings.Combo4 = "1.0";
    Run();
    d = SaveAndReopen(d);
    auto font = CellRange(*d, 1, 2, 2)->Font();
    EXPECT_EQ(font->Name(), "Times New Roman");
    EXPECT_EQ(font->NameFarEast(), "仿宋_GB2312");
    EXPECT_EQ(font->Size(), 10.5);
    auto pf = CellRange(*d, 1, 2, 1)->ParagraphFormat();
    // A spacing of 1.5 lines reads back as 1.5 × 12 = 18 points.
    EXPECT_EQ(pf->LineSpacing(), 18);
    EXPECT_EQ(pf->CharacterUnitFirstLineIndent(), 1);
}

// Neither the typed size nor the unoffered number font applies. The text font then covers the
// digits, and the run's 28 half-points stay at 14 pt.
TEST_F(TextAndGeometry, TextFontAloneCoversDigitsAndTypedSizesChangeNothing) {
    TableOptions sized;
    sized.runProps = "<w:sz w:val=\"28\"/>";
    auto d = Open(TableXml("项目|金额;收入|1234.5", sized));
    settings.Combo2 = "宋体";
    settings.Combo3 = "10.5";  // a number is no size name
    settings.Combo12 = "Arial";  // nor is this a number font the field offers
    Run();
    d = SaveAndReopen(d);
    auto font = CellRange(*d, 1, 2, 2)->Font();
    EXPECT_EQ(font->Name(), "宋体");
    EXPECT_EQ(font->Size(), 14);
}

// 16 cm is 453.54 pt, the 0.4 cm indent is 11.34 pt and the 0.50 cm row height is 14.17 pt. Rows
// may grow beyond that height, and autofit is off.
TEST_F(TextAndGeometry, SpecifiedWidthAndIndentInPoints) {
    auto d = Open(TableXml(kGrid));
    settings.Combo7 = "指定宽度";
    settings.Combo13 = "16";
    settings.Combo6 = "0.4";
    settings.Combo8 = "0.50";
    Run();
    d = SaveAndReopen(d);
    auto table = TableOf(*d, 1);
    EXPECT_EQ(table->PreferredWidthType(), wdPreferredWidthPoints);
    EXPECT_NEAR(table->PreferredWidth(), 453.54, 0.05);
    EXPECT_NEAR(table->Rows()->LeftIndent(), 11.34, 0.05);
    EXPECT_FALSE(table->AllowAutoFit());
    EXPECT_EQ(table->Rows()->HeightRule(), wdRowHeightAtLeast);
    EXPECT_NEAR(table->Rows()->Height(), 14.17, 0.05);
}

// A report table with a two-row heading merged down and across, a title
// row across the whole width and a total label across two columns: at
// 16 cm every row adds up to 16 cm, the columns keep their proportions.
TEST_F(TextAndGeometry, SpecifiedWidthResizesTheColumnsOfAReportTable) {
    // '<' joins a cell to the one on its left and '^' to the one above.
    std::string grid = "2026年分地区统计|<|<|<;地区|2025年|<|2026年;^|上半年|下半年|全年;华东|1,234|2,345|3,579;"
                       "合计|<|2,345|3,579";
    std::string xml = TableXml(grid);
    // The first column twice as wide as the others.
    const std::string column = "<w:gridCol w:w=\"1500\"/>";
    // Doubling the first grid column makes the proportions 2:1:1:1.
    xml.replace(xml.find(column), column.size(), "<w:gridCol w:w=\"3000\"/>");
    auto d = Open(xml);
    settings.Combo7 = "指定宽度";
    settings.Combo13 = "16";
    Run();
    d = SaveAndReopen(d);
    EXPECT_NEAR(TableOf(*d, 1)->PreferredWidth(), 453.54, 0.05);
    auto tables = ::dorvane::testing::ReadTableWidths(ReadPart(saved, "word/document.xml"));
    ASSERT_EQ(tables.size(), 1u);
    // 453.54 pt is 9071 twips. Split 2:1:1:1, that gives 3628.4 and 1814.2 for each other column.
    // The extra twip goes to the second column, so 3628 + 1815 + 1814 + 1814 keeps the total at
    // 9071.
    EXPECT_EQ(tables[0].grid, (std::vector<long>{3628, 1815, 1814, 1814}));
    for (const auto& row : tables[0].rows) {
        EXPECT_EQ(row.columns, 4);
        EXPECT_EQ(row.twips, 9071);
    }
}

// The width type still becomes points, but the width and the indent are left at 0 because their
// fields hold prompts.
TEST_F(TextAndGeometry, PromptsInTheWidthFieldsSkipOnlyTheirOwnAssignments) {
    auto d = Open(TableXml(kGrid));
    settings.Combo7 = "指定宽度";  // Combo13 and Combo6 still show their prompts
    Run();
    d = SaveAndReopen(d);
    auto table = TableOf(*d, 1);
    EXPECT_EQ(table->PreferredWidthType(), wdPreferredWidthPoints);
    EXPECT_EQ(table->PreferredWidth(), 0);
    EXPECT_EQ(table->Rows()->LeftIndent(), 0);
}

TEST_F(TextAndGeometry, FitToPageAndUnknownModes) {
    // The first margin is 100 twips, or 5 pt, at the top and the second is 300 twips, or 15 pt, at
    // the left.
    std::string margins =
        "<w:tblCellMar><w:top w:w=\"100\" w:type=\"dxa\"/><w:left w:w=\"300\" w:type=\"dxa\"/>"
        "</w:tblCellMar>";
    TableOptions withMargins;
    withMargins.extraTblPr = margins;
    auto d = Open(TableXml(kGrid, withMargins) + ParagraphXml("") + TableXml(kGrid, withMargins));
    settings.Combo7 = "调整到页面宽度";
    d->Tables()->Item(1)->Select();
    port.singleTableWindow = true;
    Run();
    // The unknown mode changes nothing in the second table: its margins and automatic width
    // survive.
    settings.Combo7 = "指定宽度 ";  // a trailing space makes it no mode
    d->Tables()->Item(2)->Select();
    Run();
    d = SaveAndReopen(d);
    EXPECT_FALSE(TableOf(*d, 1)->AllowAutoFit());
    EXPECT_NEAR(TableOf(*d, 1)->LeftPadding(), 5.39, 0.05);
    EXPECT_EQ(TableOf(*d, 1)->TopPadding(), 0);
    EXPECT_EQ(TableOf(*d, 2)->TopPadding(), 5);  // untouched
    EXPECT_EQ(TableOf(*d, 2)->LeftPadding(), 15);
    EXPECT_EQ(TableOf(*d, 2)->PreferredWidthType(), wdPreferredWidthAuto);
}

TEST_F(TextAndGeometry, UnchangedRowHeightKeepsHeightsAndRule) {
    // 800 twips is 40 pt, fixed exactly.
    std::string grid = "<w:tr><w:trPr><w:trHeight w:val=\"800\" w:hRule=\"exact\"/></w:trPr>";
    std::string xml = TableXml(kGrid);
    // A length of 6 covers the first "<w:tr>", so only the first row gains the height.
    xml.replace(xml.find("<w:tr>"), 6, grid);
    auto d = Open(xml);
    Run();
    d = SaveAndReopen(d);
    // The row is selected because its height and rule are read through the Selection.
    d->Tables()->Item(1)->Rows()->Item(1)->Select();
    EXPECT_EQ(app->Selection()->Rows()->HeightRule(), wdRowHeightExactly);
    EXPECT_EQ(app->Selection()->Rows()->Height(), 40);
}

}  // namespace
}  // namespace dorvane::formatting::testing
