// A preferred width in points resizes the table's columns, so that a fixed
// layout shows the table at that width in every reader.

#include <gtest/gtest.h>

#include "tests/common/TableWidths.h"
#include "tests/common/TestSupport.h"
#include "tests/word/Docx.h"

namespace dorvane::word_testing {
namespace {

namespace w = dorvane::word;
using dorvane::testing::ReadTableWidths;
using dorvane::testing::TableWidths;

constexpr long kSixteenCm = 9071;  // 16 cm in twips

std::string Cell(const std::string& text, const std::string& tcPr) {
    return "<w:tc><w:tcPr>" + tcPr + "</w:tcPr>" + P(text) + "</w:tc>";
}
std::string Dxa(int twips) { return "<w:tcW w:w=\"" + std::to_string(twips) + "\" w:type=\"dxa\"/>"; }
std::string Grid(std::initializer_list<int> columns) {
    std::string xml = "<w:tblGrid>";
    for (int c : columns) xml += "<w:gridCol w:w=\"" + std::to_string(c) + "\"/>";
    return xml + "</w:tblGrid>";
}
std::string Table(const std::string& grid, const std::string& rows) {
    return "<w:tbl><w:tblPr><w:tblW w:w=\"0\" w:type=\"auto\"/><w:tblLayout w:type=\"fixed\"/></w:tblPr>" + grid +
           rows + "</w:tbl>" + P("");
}

class ColumnWidths : public ::testing::Test {
protected:
    // Opens the body, gives table 1 `points` as its preferred width, saves
    // and reads the saved table's widths.
    TableWidths Resized(const std::string& body, double points) {
        Session s(WriteDocx(dir / "in.docx", body));
        auto table = s.Table(1);
        table->SetAllowAutoFit(false);
        table->SetPreferredWidthType(w::wdPreferredWidthPoints);
        table->SetPreferredWidth(points);
        s.doc->SaveAs((dir / "out.docx").string());
        Session again(dir / "out.docx");
        EXPECT_EQ(again.Table(1)->PreferredWidthType(), w::wdPreferredWidthPoints);
        EXPECT_NEAR(again.Table(1)->PreferredWidth(), points, 0.05);
        auto tables = ReadTableWidths(ReadPart(dir / "out.docx", "word/document.xml"));
        return tables.empty() ? TableWidths{} : tables.front();
    }
    // Every row that covers the whole grid adds up to the table's width.
    static void ExpectRowsAddUp(const TableWidths& t, long total) {
        EXPECT_EQ(t.GridTotal(), total);
        for (std::size_t r = 0; r < t.rows.size(); ++r) {
            EXPECT_TRUE(t.rows[r].allInTwips) << "row " << r + 1;
            if (t.rows[r].columns == static_cast<int>(t.grid.size())) {
                EXPECT_EQ(t.rows[r].twips, total) << "row " << r + 1;
            }
        }
    }
    dorvane::testing::TempDir dir;
};

TEST_F(ColumnWidths, SixteenCentimetresKeepTheColumnsProportions) {
    std::string rows = "<w:tr>" + Cell("地区", Dxa(1000)) + Cell("2025年", Dxa(2000)) + Cell("2026年", Dxa(3000)) +
                       "</w:tr><w:tr>" + Cell("华东", Dxa(1000)) + Cell("12", Dxa(2000)) + Cell("13", Dxa(3000)) +
                       "</w:tr>";
    TableWidths t = Resized(Table(Grid({1000, 2000, 3000}), rows), 453.54);
    EXPECT_EQ(t.preferredType, "dxa");
    EXPECT_EQ(t.preferred, kSixteenCm);
    EXPECT_EQ(t.grid, (std::vector<long>{1512, 3024, 4535}));
    ExpectRowsAddUp(t, kSixteenCm);
}

// Cells whose widths are in percent, automatic or missing, merged across
// columns, and rows that skip columns before or after their cells.
TEST_F(ColumnWidths, EveryKindOfCellWidthAndSkippedColumnsAddUp) {
    std::string rows =
        "<w:tr>" + Cell("标题", Dxa(3000) + "<w:gridSpan w:val=\"3\"/>") + "</w:tr>" +
        "<w:tr>" + Cell("a", "<w:tcW w:w=\"1666\" w:type=\"pct\"/>") + Cell("b", "<w:tcW w:w=\"0\" w:type=\"auto\"/>") +
        Cell("c", "") + "</w:tr>" +
        "<w:tr><w:trPr><w:gridBefore w:val=\"1\"/><w:wBefore w:w=\"1000\" w:type=\"dxa\"/></w:trPr>" +
        Cell("d", Dxa(2000) + "<w:gridSpan w:val=\"2\"/>") + "</w:tr>" +
        "<w:tr><w:trPr><w:gridAfter w:val=\"2\"/></w:trPr>" + Cell("合计", Dxa(1000)) + "</w:tr>";
    TableWidths t = Resized(Table(Grid({1000, 1000, 1000}), rows), 300);
    EXPECT_EQ(t.grid, (std::vector<long>{2000, 2000, 2000}));
    ExpectRowsAddUp(t, 6000);
    ASSERT_EQ(t.rows.size(), 4u);
    EXPECT_EQ(t.rows[0].columns, 3);
    EXPECT_EQ(t.rows[3].twips, 6000);  // 2000 for the cell, 4000 skipped after it
}

// A table whose grid gives no widths takes its proportions from its cells.
TEST_F(ColumnWidths, WithoutGridWidthsTheCellsGiveTheProportions) {
    std::string rows = "<w:tr>" + Cell("a", Dxa(1000)) + Cell("b", Dxa(3000)) + "</w:tr>";
    TableWidths t = Resized(Table("<w:tblGrid><w:gridCol/><w:gridCol/></w:tblGrid>", rows), 200);
    EXPECT_EQ(t.grid, (std::vector<long>{1000, 3000}));
    ExpectRowsAddUp(t, 4000);
}

TEST_F(ColumnWidths, VerticalMergesAndTheirContinuationsAreResized) {
    TableWidths t = Resized(Tbl("地区|2025年|<;^|上半年|下半年;华东|1|2"), 360);
    ExpectRowsAddUp(t, 7200);
    EXPECT_EQ(t.grid, (std::vector<long>{2400, 2400, 2400}));
}

// Resetting the width (automatic, 0) leaves the columns as they are; so
// does a width in points of 0.
TEST_F(ColumnWidths, NoWidthLeavesTheColumnsAlone) {
    TableWidths zero = Resized(Tbl("a|b"), 0);
    EXPECT_EQ(zero.grid, (std::vector<long>{1200, 1200}));
    EXPECT_EQ(zero.rows.at(0).twips, 2400);
    Session s(WriteDocx(dir / "auto.docx", Tbl("a|b")));
    s.Table(1)->SetPreferredWidthType(w::wdPreferredWidthAuto);
    s.Table(1)->SetPreferredWidth(0);
    s.doc->SaveAs((dir / "auto-out.docx").string());
    EXPECT_EQ(ReadTableWidths(ReadPart(dir / "auto-out.docx", "word/document.xml")).at(0).grid,
              (std::vector<long>{1200, 1200}));
}

}  // namespace
}  // namespace dorvane::word_testing
