// Numbers in columns too narrow for them are drawn as Excel draws them:
// General drops decimals, then takes scientific notation; fixed formats
// (0.00, #,##0, dates) fill the cell with #; nothing ends in an ellipsis.

#include <QHeaderView>
#include <QStyle>

#include "tests/common/XlsxFixture.h"
#include "tests/sheetwindow/SheetWindowTestSupport.h"

namespace dorvane::shell::testing {
namespace {

using dorvane::testing::XlsxFixture;

// Row 1: General 1234.56789, General 123456789, "0.00" 1234.5, a date,
// "#,##0" 1234567, text. xf 1 "0.00", xf 2 a date, xf 3 "#,##0".
std::filesystem::path Book(const std::filesystem::path& file) {
    // G1 holds -0.5 in General and is used for the rounding check. The sheet name is not ASCII, so
    // non-ASCII sheet names are covered too.
    return XlsxFixture()
        .Sheet("窄", R"(<row r="1"><c r="A1"><v>1234.56789</v></c><c r="B1"><v>123456789</v></c>)"
                     R"(<c r="C1" s="1"><v>1234.5</v></c><c r="D1" s="2"><v>45000</v></c>)"
                     R"(<c r="E1" s="3"><v>1234567</v></c><c r="F1" t="inlineStr"><is><t>一段很长的说明文字</t></is></c>)"
                     R"(<c r="G1"><v>-0.5</v></c></row>)")
        .Styles("", R"(<xf numFmtId="0"/><xf numFmtId="2"/><xf numFmtId="14"/><xf numFmtId="3"/>)")
        .Write(file);
}

// Makes the column just wide enough for `text`.
void NarrowTo(SheetGrid& grid, int column, const QString& text) {
    // The width is the text's advance plus the focus-frame margin plus one pixel on each side,
    // plus one pixel when grid lines are drawn. For example, with a 40-pixel text and a 2-pixel
    // margin and grid lines shown, the width is 40 + 2·3 + 1 = 47.
    const int margin = grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) + 1;
    const int gridLine = grid.showGrid() ? 1 : 0;
    grid.horizontalHeader()->resizeSection(column - 1,
                                           grid.fontMetrics().horizontalAdvance(text) + 2 * margin + gridLine);
}

// An empty string does not count as all hashes, so a cell that drew nothing fails the check.
bool AllHashes(const QString& text) {
    return !text.isEmpty() && text.count(QLatin1Char('#')) == text.size();
}

class NarrowColumnTest : public WindowsTest {};

// At 200 pixels A1 shows all its digits. Narrower widths first round it to fewer decimals, then to
// a whole number. When even "1E+03" does not fit, the cell falls back to hashes. B1 at the width
// of "1.2E+08" and G1 at the width of "-1" show those rounded forms, while the cell's value text
// stays unchanged.
TEST_F(NarrowColumnTest, GeneralNumbersLoseDecimalsThenTakeScientificNotation) {
    WorkbookWindow& window = OpenWindow(Book(temp / "narrow.xlsx"));
    SheetGrid& grid = *window.Grid;
    grid.horizontalHeader()->resizeSection(0, 200);
    EXPECT_EQ(grid.DrawnText(1, 1), "1234.56789");
    NarrowTo(grid, 1, "1234.6");
    EXPECT_EQ(grid.DrawnText(1, 1), "1234.6") << "rounded, not cut";
    NarrowTo(grid, 1, "1235");
    EXPECT_EQ(grid.DrawnText(1, 1), "1235");
    NarrowTo(grid, 1, "123");  // and "1E+03" is wider than that
    EXPECT_TRUE(AllHashes(grid.DrawnText(1, 1))) << grid.DrawnText(1, 1).toStdString();

    NarrowTo(grid, 2, "1.2E+08");
    EXPECT_EQ(grid.DrawnText(1, 2), "1.2E+08");
    NarrowTo(grid, 7, "-1");
    EXPECT_EQ(grid.DrawnText(1, 7), "-1") << "-0.5 rounds away from zero";
    EXPECT_EQ(Shown(grid, 1, 1), "1234.56789") << "the cell's own text is unchanged";
}

TEST_F(NarrowColumnTest, FixedFormatsFillTheCellWithHashes) {
    WorkbookWindow& window = OpenWindow(Book(temp / "narrow.xlsx"));
    SheetGrid& grid = *window.Grid;
    // Each fixed-format column is first widened to read its full text. It is then narrowed to fit
    // that text minus its last character, which must give only hashes that still fit inside the
    // column.
    for (int column : {3, 4, 5}) {
        grid.horizontalHeader()->resizeSection(column - 1, 200);
        const QString full = grid.DrawnText(1, column);
        EXPECT_FALSE(full.contains(QLatin1Char('#'))) << full.toStdString();
        NarrowTo(grid, column, full.left(full.size() - 1));
        const QString narrow = grid.DrawnText(1, column);
        EXPECT_TRUE(AllHashes(narrow)) << column << ": " << narrow.toStdString();
        EXPECT_LE(grid.fontMetrics().horizontalAdvance(narrow), grid.columnWidth(column - 1));
    }
    EXPECT_EQ(grid.DrawnText(1, 3), QString(grid.DrawnText(1, 3).size(), QLatin1Char('#')));
}

// F1 is narrowed to its first two characters, yet the drawn text is the whole string. Clipping
// happens in painting, never by shortening the text, and the grid elides nothing.
TEST_F(NarrowColumnTest, TextIsClippedNeverEllipsised) {
    WorkbookWindow& window = OpenWindow(Book(temp / "narrow.xlsx"));
    SheetGrid& grid = *window.Grid;
    NarrowTo(grid, 6, QString::fromUtf8("一段"));
    EXPECT_EQ(grid.DrawnText(1, 6), QString::fromUtf8("一段很长的说明文字"));
    EXPECT_EQ(grid.textElideMode(), Qt::ElideNone);
}

}  // namespace
}  // namespace dorvane::shell::testing
