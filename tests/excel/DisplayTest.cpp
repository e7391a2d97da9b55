// What depends on displayed texts: precision as displayed, Copy to the
// clipboard with column widths, and fitting columns to their contents.

#include <gtest/gtest.h>

#include "automation/Instances.h"
#include "automation/embedded/package/Package.h"
#include "automation/excel/Excel.h"
#include "platform/Clipboard.h"
#include "tests/common/TestSupport.h"
#include "tests/common/XlsxFixture.h"

using namespace dorvane;
using dorvane::excel::CellValue;
using dorvane::testing::TempDir;
using dorvane::testing::XlsxFixture;

namespace {

// xf 1 "0.00", xf 2 "0%", xf 3 "#,##0", xf 4 a date, xf 5 "0.0E+00".
XlsxFixture Formatted() {
    // Cell styles index these xfs: F1, H1 and I1 have none, so General; G1 is a formula under
    // "0.00"; H1 is shared string 0 and I1 a boolean.
    return XlsxFixture()
        .Sheet("Numbers",
               R"(<row r="1"><c r="A1" s="1"><v>3.14159</v></c><c r="B1" s="2"><v>0.2567</v></c><c r="C1" s="3"><v>1234.56</v></c>)"
               R"(<c r="D1" s="4"><v>45356.75</v></c><c r="E1" s="5"><v>12345</v></c><c r="F1"><v>0.1234567890123</v></c>)"
               R"(<c r="G1" s="1"><f>A1*2</f><v>6.28318</v></c><c r="H1" t="s"><v>0</v></c><c r="I1" t="b"><v>1</v></c></row>)")
        .SharedStrings({"文本"})
        .Styles("", R"(<xf numFmtId="0"/><xf numFmtId="2"/><xf numFmtId="9"/><xf numFmtId="3"/><xf numFmtId="14"/><xf numFmtId="11"/>)");
}

}  // namespace

TEST(ExcelDisplay, PrecisionAsDisplayedRoundsNumbersToTheirFormat) {
    TempDir dir;
    auto file = Formatted().Write(dir / "precision.xlsx");
    auto app = CreateExcelApplication();
    auto book = app->Workbooks()->Open(file.string());
    EXPECT_FALSE(book->PrecisionAsDisplayed());
    // Setting the state it already has must not mark the workbook changed.
    book->SetPrecisionAsDisplayed(false);  // already off: nothing changes
    EXPECT_TRUE(book->Saved());
    book->SetPrecisionAsDisplayed(true);
    EXPECT_TRUE(book->PrecisionAsDisplayed());
    auto sheet = book->Sheets()->Item(1);
    EXPECT_EQ(sheet->Cells(1, 1)->Value(), CellValue::Number(3.14));
    EXPECT_EQ(sheet->Cells(1, 2)->Value(), CellValue::Number(0.26));
    // 1234.56 under "#,##0" rounds to 1235, the digits the format shows.
    EXPECT_EQ(sheet->Cells(1, 3)->Value(), CellValue::Number(1235));
    EXPECT_EQ(sheet->Cells(1, 4)->Value(), CellValue::Date(45356.75));  // dates keep their time
    // E1's scientific format shows 12345 as 1.23E+04, so the stored value becomes 12300.
    EXPECT_EQ(sheet->Cells(1, 5)->Value(), CellValue::Number(12300));
    EXPECT_EQ(sheet->Cells(1, 6)->Value(), CellValue::Number(0.1234567890123));  // General keeps every digit
    EXPECT_EQ(sheet->Cells(1, 7)->Value(), CellValue::Number(6.28));  // cached formula result too
    EXPECT_EQ(sheet->Cells(1, 8)->Value(), CellValue::Text("文本"));
    EXPECT_EQ(sheet->Cells(1, 9)->Value(), CellValue::Boolean(true));
    // The setting is saved with the workbook and is on again after reopening.
    book->SaveAs((dir / "rounded.xlsx").string());
    book->Close(false);
    auto again = app->Workbooks()->Open((dir / "rounded.xlsx").string());
    EXPECT_TRUE(again->PrecisionAsDisplayed());
    EXPECT_EQ(again->Sheets()->Item(1)->Cells(1, 1)->Value(), CellValue::Number(3.14));
    // Turning it off keeps the rounded values.
    again->SetPrecisionAsDisplayed(false);
    EXPECT_FALSE(again->PrecisionAsDisplayed());
    EXPECT_EQ(again->Sheets()->Item(1)->Cells(1, 1)->Value(), CellValue::Number(3.14));
}

// Copying puts each cell's displayed text and each column's width in points on the clipboard;
// cells without a value give empty strings.
TEST(ExcelDisplay, CopyPutsDisplayedTextsAndWidthsOnTheClipboard) {
    TempDir dir;
    auto file = Formatted()
                    .Sheet("Wide", R"(<row r="1"><c r="A1"><v>1</v></c><c r="C1"><v>2</v></c></row>)",
                           R"(<cols><col min="1" max="1" width="20.7109375" customWidth="1"/><col min="2" max="2" width="5" hidden="1" customWidth="1"/></cols>)")
                    .Write(dir / "copy.xlsx");
    auto app = CreateExcelApplication();
    auto book = app->Workbooks()->Open(file.string());
    platform::Clipboard::Clear();
    book->Sheets()->Item(1)->Range("A1:D2")->Copy();
    auto grid = platform::Clipboard::Grid();
    ASSERT_TRUE(grid);
    ASSERT_EQ(grid->rows.size(), 2u);
    EXPECT_EQ(grid->rows[0], (std::vector<std::string>{"3.14", "26%", "1,235", "2024/3/5"}));
    EXPECT_EQ(grid->rows[1], (std::vector<std::string>{"", "", "", ""}));
    // Unstyled columns have the default 64-pixel width, 48 points.
    EXPECT_EQ(grid->columnWidthsPoints, (std::vector<double>{48, 48, 48, 48}));

    auto wide = book->Sheets()->Item(2);
    // 145 pixels × 0.75 = 108.75 points.
    EXPECT_DOUBLE_EQ(wide->ColumnWidth(1), 108.75);  // 20 characters: 145 pixels
    EXPECT_DOUBLE_EQ(wide->ColumnWidth(2), 0);      // hidden
    wide->UsedRange()->Copy();
    grid = platform::Clipboard::Grid();
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->rows, (std::vector<std::vector<std::string>>{{"1", "", "2"}}));
    EXPECT_EQ(grid->columnWidthsPoints, (std::vector<double>{108.75, 0, 48}));
    // A range of two separate areas cannot be copied as one grid, so Copy throws.
    EXPECT_THROW(wide->Range("A1,C1")->Copy(), AutomationError);
}

// The merged areas go with the copy, counted from its first cell and cut
// to it; an area overlapping an earlier one (a damaged file) is left out.
TEST(ExcelDisplay, CopyCarriesTheMergedAreasCutToTheCopiedRange) {
    // C1:C2 overlaps B1:E1, which comes earlier, so it is dropped; A5 lies outside B1:E5; three of
    // the five areas remain.
    TempDir dir;
    auto file = XlsxFixture()
                    .Sheet("Merged", R"(<row r="1"><c r="B1"><v>1</v></c></row><row r="5"><c r="E5"><v>2</v></c></row>)",
                           {},
                           R"(<mergeCells count="5"><mergeCell ref="B1:E1"/><mergeCell ref="B2:B4"/>)"
                           R"(<mergeCell ref="D3:F4"/><mergeCell ref="C1:C2"/><mergeCell ref="A5"/></mergeCells>)")
                    .Write(dir / "merged.xlsx");
    auto app = CreateExcelApplication();
    auto sheet = app->Workbooks()->Open(file.string())->Sheets()->Item(1);
    sheet->Range("B1:E5")->Copy();
    auto grid = platform::Clipboard::Grid();
    ASSERT_TRUE(grid);
    ASSERT_EQ(grid->merges.size(), 3u);
    auto area = [](const platform::ClipboardMerge& m) {
        return std::vector<std::size_t>{m.row, m.column, m.rows, m.columns};
    };
    // Each area is (row, column, rows, columns) counted from B1, so B1:E1 starts at 0,0 and spans
    // one row and four columns.
    EXPECT_EQ(area(grid->merges[0]), (std::vector<std::size_t>{0, 0, 1, 4}));  // B1:E1
    EXPECT_EQ(area(grid->merges[1]), (std::vector<std::size_t>{1, 0, 3, 1}));  // B2:B4
    EXPECT_EQ(area(grid->merges[2]), (std::vector<std::size_t>{2, 2, 2, 2}));  // D3:F4 cut to D3:E4
}

// AutoFit works only on entire columns and sets each non-empty column's width from its widest
// displayed text, ignoring merged cells.
TEST(ExcelDisplay, AutoFitSizesColumnsToTheirTexts) {
    TempDir dir;
    auto file = XlsxFixture()
                    .Sheet("Fit",
                           R"(<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c><c r="D1" t="s"><v>2</v></c></row>)"
                           R"(<row r="2"><c r="A2"><v>123456</v></c><c r="AB2" t="s"><v>2</v></c></row>)",
                           R"(<cols><col min="1" max="3" width="30" customWidth="1" style="0"/></cols>)",
                           R"(<mergeCells count="1"><mergeCell ref="D1:F1"/></mergeCells>)")
                    .SharedStrings({"汇总表", "Revenue", "a very long merged heading"})
                    .Write(dir / "fit.xlsx");
    auto app = CreateExcelApplication();
    auto book = app->Workbooks()->Open(file.string());
    auto sheet = book->Sheets()->Item(1);
    // A plain range is not an entire column, so AutoFit throws.
    EXPECT_THROW(sheet->Range("A1:B2")->AutoFit(), AutomationError);
    sheet->Columns("A:Z")->EntireColumn()->AutoFit();
    // 汇总表: three characters of double width, 6 digits wide: 47 pixels.
    EXPECT_DOUBLE_EQ(sheet->ColumnWidth(1), 35.25);
    EXPECT_DOUBLE_EQ(sheet->ColumnWidth(2), 40.5);  // "Revenue": 7 digits wide
    // Width 30 characters is 210 pixels, 157.5 points.
    EXPECT_DOUBLE_EQ(sheet->ColumnWidth(3), 157.5);  // empty: keeps its width
    EXPECT_DOUBLE_EQ(sheet->ColumnWidth(4), 48);    // only a merged cell: unchanged
    EXPECT_DOUBLE_EQ(sheet->ColumnWidth(28), 48);   // AB lies beyond A:Z
    book->Save();
    book->Close(false);
    auto package = embedded::Package::Open(file, "test");
    std::string xml = package->RawPart("xl/worksheets/sheet1.xml");
    // The fitted column A is split out of the saved min 1 to max 3 entry with its new width, while
    // column 3 keeps width 30 on its own entry.
    EXPECT_NE(xml.find(R"(<col min="1" max="1" width="6.7109375" customWidth="1" style="0"/>)"), std::string::npos) << xml;
    EXPECT_NE(xml.find(R"(<col min="3" max="3" width="30" customWidth="1" style="0"/>)"), std::string::npos);
    // The SpreadsheetML schema requires <cols> before <sheetData> in a worksheet.
    EXPECT_LT(xml.find("<cols>"), xml.find("<sheetData>"));
}
