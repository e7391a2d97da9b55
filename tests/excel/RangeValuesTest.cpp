// A region's values read at once, and precision as displayed over cells
// of every kind of number format.

#include <gtest/gtest.h>

#include "automation/AutomationError.h"
#include "automation/Instances.h"
#include "automation/excel/Excel.h"
#include "tests/common/TestSupport.h"
#include "tests/common/XlsxFixture.h"

using namespace dorvane;
using dorvane::excel::CellValue;
using dorvane::testing::TempDir;
using dorvane::testing::XlsxFixture;

namespace {

// Compares two values kind first, then through the accessor that fits the kind: numbers and dates
// by AsNumber, booleans by AsBoolean, and every other kind, errors included, by AsText. Two
// empties are equal.
bool Same(const CellValue& a, const CellValue& b) {
    if (a.kind() != b.kind()) return false;
    switch (a.kind()) {
    case CellValue::Kind::Empty: return true;
    case CellValue::Kind::Number:
    case CellValue::Kind::Date: return a.AsNumber() == b.AsNumber();
    case CellValue::Kind::Boolean: return a.AsBoolean() == b.AsBoolean();
    default: return a.AsText() == b.AsText();
    }
}

}  // namespace

TEST(ExcelRangeValues, EveryCellInTheOrderOfCellsAbsentOnesEmpty) {
    TempDir dir;
    // A1 holds a number, B1 the first shared text, D1 a boolean, B3 an error and C3 an inline
    // text. E4 uses style 1, whose numFmtId 14 is a built-in date format. Every other cell of the
    // areas is absent.
    auto file = XlsxFixture()
                    .Sheet("S", R"(<row r="1"><c r="A1"><v>1.5</v></c><c r="B1" t="s"><v>0</v></c><c r="D1" t="b"><v>1</v></c></row>)"
                                R"(<row r="3"><c r="B3" t="e"><v>#DIV/0!</v></c><c r="C3" t="inlineStr"><is><t>12</t></is></c></row>)"
                                R"(<row r="4"><c r="E4" s="1"><v>45000</v></c></row>)")
                    .SharedStrings({"甲"})
                    .Styles("", R"(<xf numFmtId="0"/><xf numFmtId="14"/>)")
                    .Write(dir / "v.xlsx");
    auto app = CreateExcelApplication();
    auto sheet = app->Workbooks()->Open(file.string())->Sheets()->Item(1);
    // Two areas that share B3, and one far beyond the cells present.
    auto range = sheet->Range("A1:C3,B3:E4,Z100");
    const std::vector<CellValue> values = range->Values();
    const auto cells = range->Cells();
    ASSERT_EQ(values.size(), cells.size());
    // Each area counts in full and overlaps are not merged: A1:C3 gives 3 by 3 = 9, B3:E4 gives 4
    // columns by 2 rows = 8, and Z100 gives 1, so B3 and C3 appear twice.
    ASSERT_EQ(values.size(), 9u + 8u + 1u);
    for (std::size_t i = 0; i < cells.size(); ++i)
        EXPECT_TRUE(Same(values[i], cells[i]->Value())) << cells[i]->Address();
    // Within an area the order runs along a row before the next row: A1 to C1 are 0 to 2 and B3 is
    // 7. The second area starts at 9 with B3, so its last cell E4 is 9 + 7 = 16 and Z100 is 17.
    EXPECT_EQ(values[0].AsNumber(), 1.5);
    EXPECT_EQ(values[1].AsText(), "甲");
    EXPECT_EQ(values[7].kind(), CellValue::Kind::Error);
    EXPECT_EQ(values[9].kind(), CellValue::Kind::Error);  // B3 again, first of the second area
    EXPECT_EQ(values[10].AsText(), "12");              // C3 again
    // 45000 is stored as a plain number; the date format of its style alone makes it a date.
    EXPECT_EQ(values[16].kind(), CellValue::Kind::Date);  // E4
    EXPECT_TRUE(values[17].IsEmpty());
}

// Whole columns A to Z are refused even though only A1 holds data. A range taken before its
// workbook closed is refused too.
TEST(ExcelRangeValues, AClosedWorkbookAndTooManyCellsAreRefused) {
    TempDir dir;
    auto file = XlsxFixture().Sheet("S", R"(<row r="1"><c r="A1"><v>1</v></c></row>)").Write(dir / "v.xlsx");
    auto app = CreateExcelApplication();
    auto book = app->Workbooks()->Open(file.string());
    auto sheet = book->Sheets()->Item(1);
    EXPECT_THROW(sheet->Range("A:Z")->Values(), AutomationError);
    auto range = sheet->Range("A1:B2");
    book->Close(false);
    EXPECT_THROW(range->Values(), AutomationError);
}

// Only formats that show fewer digits round; General, dates, fractions and
// text keep the numbers as stored, in constants and formula results alike.
TEST(ExcelRangeValues, PrecisionAsDisplayedRoundsOnlyWhatTheFormatsShow) {
    TempDir dir;
    auto file = XlsxFixture()
                    .Sheet("S", R"(<row r="1"><c r="A1"><v>1.23456</v></c><c r="B1" s="1"><v>1.23456</v></c>)"
                                R"(<c r="C1" s="2"><v>0.123456</v></c><c r="D1" s="3"><v>1.23456</v></c>)"
                                R"(<c r="E1" s="4"><v>45000.75</v></c><c r="F1" s="5"><v>123456.789</v></c>)"
                                R"(<c r="G1" s="6"><v>-1.23456</v></c><c r="H1" s="6"><v>1.23456</v></c>)"
                                R"(<c r="I1" s="7"><v>1.23456</v></c><c r="J1" s="1"><f>A1*1</f><v>1.23456</v></c></row>)")
                    .Styles(R"(<numFmt numFmtId="164" formatCode="# ?/?"/><numFmt numFmtId="165" formatCode="0.0E+00"/>)"
                            R"(<numFmt numFmtId="166" formatCode="General;-0.0"/>)",
                            R"(<xf numFmtId="0"/><xf numFmtId="2"/><xf numFmtId="10"/><xf numFmtId="164"/>)"
                            R"(<xf numFmtId="14"/><xf numFmtId="165"/><xf numFmtId="166"/><xf numFmtId="49"/>)")
                    .Write(dir / "p.xlsx");
    auto app = CreateExcelApplication();
    auto book = app->Workbooks()->Open(file.string());
    // Switched on after opening, the setting rounds stored values to what their formats show.
    // 0.123456 as 0.00% shows 12.35%, so it becomes 0.1235, and 123456.789 as 0.0E+00 shows
    // 1.2E+05, so 120000. With General;-0.0 a negative takes the second section and becomes -1.2,
    // while a positive stays under General.
    book->SetPrecisionAsDisplayed(true);
    auto values = book->Sheets()->Item(1)->Range("A1:J1")->Values();
    ASSERT_EQ(values.size(), 10u);
    EXPECT_EQ(values[0].AsNumber(), 1.23456);     // General
    EXPECT_EQ(values[1].AsNumber(), 1.23);        // 0.00
    EXPECT_EQ(values[2].AsNumber(), 0.1235);      // 0.00%
    EXPECT_EQ(values[3].AsNumber(), 1.23456);     // a fraction
    EXPECT_EQ(values[4].AsNumber(), 45000.75);    // a date
    EXPECT_EQ(values[5].AsNumber(), 120000);      // 0.0E+00
    EXPECT_EQ(values[6].AsNumber(), -1.2);        // General;-0.0, negative
    EXPECT_EQ(values[7].AsNumber(), 1.23456);     // General;-0.0, positive
    EXPECT_EQ(values[8].AsNumber(), 1.23456);     // text format
    // J1's cached result is rounded by J1's own 0.00 format, not by the General format of A1 it
    // refers to.
    EXPECT_EQ(values[9].AsNumber(), 1.23);        // a formula's result in 0.00
}

// A formula entered after the workbook was opened is computed again from
// the rounded constants, as one read with the file would be.
TEST(ExcelRangeValues, PrecisionAsDisplayedRecomputesFormulasEnteredSinceOpening) {
    TempDir dir;
    auto file = XlsxFixture()
                    .Sheet("S", R"(<row r="1"><c r="A1" s="1"><v>1.234</v></c><c r="B1" s="1"><v>2.345</v></c></row>)")
                    .Styles("", R"(<xf numFmtId="0"/><xf numFmtId="2"/>)")
                    .Write(dir / "f.xlsx");
    auto app = CreateExcelApplication();
    auto book = app->Workbooks()->Open(file.string());
    auto sheet = book->Sheets()->Item(1);
    // C1 has no style, so it shows General and its own result is not rounded; only its operands A1
    // and B1 carry the 0.00 format.
    sheet->Cells(1, 3)->SetFormula("=A1+B1");
    // Before the switch 1.234 + 2.345 = 3.579; the double comparison allows for binary rounding of
    // the sum.
    ASSERT_DOUBLE_EQ(sheet->Cells(1, 3)->Value().AsNumber(), 3.579);
    book->SetPrecisionAsDisplayed(true);
    EXPECT_EQ(sheet->Cells(1, 1)->Value().AsNumber(), 1.23);
    // After the switch A1 and B1 hold 1.23 and 2.35, and C1 must equal their sum computed in
    // doubles rather than the earlier 3.579.
    EXPECT_EQ(sheet->Cells(1, 3)->Value().AsNumber(), 1.23 + 2.35);
}
