// Workbooks of Excel 2, 3, 4, 5 and 95: every cell kind with its number
// format and the results stored with formulas, texts in the workbook's code
// page, and the corpus's Excel 4 and Excel 95 files against what
// LibreOffice reads from them.

#include <gtest/gtest.h>

#include "automation/AutomationError.h"
#include "automation/Instances.h"
#include "automation/embedded/excel/CodePage.h"
#include "automation/excel/Excel.h"
#include "tests/common/TestSupport.h"
#include "tests/common/XlsFixture.h"

using namespace dorvane;
using namespace dorvane::testing;
using dorvane::excel::CellValue;
using Book = excel::Ref<excel::Workbook>;

namespace {

// Row and column from 0, then the cell format: the layout of every cell
// record from Excel 3 on.
std::string At(unsigned row, unsigned column, unsigned xf) { return U16(row) + U16(column) + U16(xf); }

// A formula's stored result (a number, or the marker of a text result
// that a STRING record brings), then its options and an empty expression:
// Excel 5 and later keep four more bytes, Excel 2 single bytes.
std::string TextMarker() { return U8(0) + std::string(5, '\0') + U16(0xFFFF); }
std::string Formula5(const std::string& result) { return result + U16(0) + U32(0) + U16(0); }
std::string Formula3(const std::string& result) { return result + U16(0) + U16(0); }
std::string Formula2(const std::string& result) { return result + U8(0) + U8(0); }

struct Opened {
    std::shared_ptr<excel::Application> app;
    Book book;
    excel::Ref<excel::Range> Cell(int row, int column, int sheet = 1) const {
        return book->Sheets()->Item(sheet)->Cells(row, column);
    }
};

Opened OpenBytes(const TempDir& dir, const std::string& name, const std::string& bytes) {
    WriteBytes(dir / name, bytes);
    auto app = CreateExcelApplication();
    Book book = app->Workbooks()->Open((dir / name).string());
    return {app, book};
}

int CountNumbers(excel::Sheet& sheet, int rows, int columns, double& sum) {
    int count = 0;
    sum = 0;
    for (int r = 1; r <= rows; ++r) {
        for (int c = 1; c <= columns; ++c) {
            CellValue value = sheet.Cells(r, c)->Value();
            if (value.kind() != CellValue::Kind::Number) continue;
            ++count;
            sum += value.AsNumber();
        }
    }
    return count;
}

}  // namespace

TEST(OldXls, Excel95WorkbookReadsEveryCellKindInItsCodePage) {
    // Globals: a Chinese code page, a custom format, cell formats 0 (General)
    // and 1 (the custom one), a sheet named in GBK.
    const std::string globals = Record(0x0042, U16(936)) + Record(0x041E, U16(164) + U8(4) + "0.0%") +
                                Record(0x00E0, U16(0) + U16(0) + std::string(12, '\0')) +
                                Record(0x00E0, U16(0) + U16(164) + std::string(12, '\0'));
    const std::string cells =
        Record(0x0204, At(0, 0, 0) + U16(4) + "\xCA\xD5\xC8\xEB") +           // LABEL 收入
        Record(0x00D6, At(0, 1, 0) + U16(2) + "ab" + U8(0)) +                  // RSTRING
        Record(0x0203, At(1, 0, 1) + F64(0.125)) +                             // NUMBER, 0.0%
        Record(0x027E, At(1, 1, 0) + U32((1234u << 2) | 0x02)) +               // RK integer
        Record(0x00BD, U16(2) + U16(0) + U16(0) + U32((7u << 2) | 0x02) + U16(1) + U32((9u << 2) | 0x03) +
                           U16(1)) +                                           // MULRK 7, 0.09
        Record(0x0006, At(3, 0, 0) + Formula5(F64(42))) +
        Record(0x0006, At(3, 1, 0) + Formula5(TextMarker())) +
        Record(0x04BC, std::string(10, '\0')) +                                // a shared formula between
        Record(0x0207, U16(4) + "\xBB\xE3\xD7\xDC") +                          // STRING 汇总
        Record(0x0205, At(4, 0, 0) + U8(1) + U8(0)) +                          // TRUE
        Record(0x0205, At(4, 1, 0) + U8(0x07) + U8(1));                        // #DIV/0!
    TempDir dir;
    auto opened = OpenBytes(dir, "book95.xls",
                            CompoundFile({{u"Book", WorkbookStream(5, globals, {{"\xBB\xE3\xD7\xDC", cells}})}}));

    EXPECT_EQ(opened.book->Sheets()->Item(1)->Name(), "汇总");
    EXPECT_EQ(opened.Cell(1, 1)->Value(), CellValue::Text("收入"));
    EXPECT_EQ(opened.Cell(1, 2)->Value(), CellValue::Text("ab"));
    EXPECT_EQ(opened.Cell(2, 1)->Value(), CellValue::Number(0.125));
    EXPECT_EQ(opened.Cell(2, 1)->Text(), "12.5%");
    EXPECT_EQ(opened.Cell(2, 2)->Value(), CellValue::Number(1234));
    EXPECT_EQ(opened.Cell(3, 1)->Value(), CellValue::Number(7));
    EXPECT_EQ(opened.Cell(3, 2)->Value(), CellValue::Number(0.09));
    EXPECT_EQ(opened.Cell(3, 2)->Text(), "9.0%");
    EXPECT_EQ(opened.Cell(4, 1)->Value(), CellValue::Number(42));
    EXPECT_EQ(opened.Cell(4, 2)->Value(), CellValue::Text("汇总"));
    EXPECT_EQ(opened.Cell(5, 1)->Value(), CellValue::Boolean(true));
    EXPECT_EQ(opened.Cell(5, 2)->Value(), CellValue::Error("#DIV/0!"));
}

TEST(OldXls, CodePagesDecodeWhatTheyCanAndMarkTheRest) {
    using embedded::excel::CodePage;
    EXPECT_EQ(CodePage(936).Decode("\xBB\xE3\xD7\xDC 2024"), "汇总 2024");
    EXPECT_EQ(CodePage(936).Decode("\xBB\xE3\xFF\xD7"), "汇\xEF\xBF\xBD\xEF\xBF\xBD");  // a bad byte, a cut character
    EXPECT_EQ(CodePage(950).Decode("\xA4\xA4"), "中");
    EXPECT_EQ(CodePage(1252).Decode("\x80\xE9"), "€é");
    EXPECT_EQ(CodePage(10000).Decode("\x8E"), "é");     // Mac Roman
    EXPECT_EQ(CodePage(54321).Decode("\xE9"), "é");     // unknown: read as 1252
}

TEST(OldXls, Excel4StreamCarriesItsFormatsAndFormulaResults) {
    // Formats by position (0 General, 1 "0.00", 2 a thousands format with a
    // text section), cell formats naming them, then the cells.
    const std::string records =
        Record(0x0042, U16(1252)) + Record(0x041E, U16(0) + U8(7) + "General") +
        Record(0x041E, U16(0) + U8(4) + "0.00") + Record(0x041E, U16(0) + U8(16) + "#,##0;-#,##0;\"-\"") +
        Record(0x0443, U8(0) + U8(0) + std::string(10, '\0')) + Record(0x0443, U8(0) + U8(1) + std::string(10, '\0')) +
        Record(0x0443, U8(0) + U8(2) + std::string(10, '\0')) +
        Record(0x0204, At(0, 0, 0) + U16(4) + "Caf\xE9") +                     // LABEL in code page 1252
        Record(0x0203, At(1, 0, 1) + F64(3.14159)) +
        Record(0x027E, At(1, 1, 2) + U32((1234567u << 2) | 0x02)) +
        Record(0x0406, At(2, 0, 2) + Formula3(F64(2500000))) +  // FORMULA (Excel 4)
        Record(0x0406, At(2, 1, 0) + Formula3(TextMarker())) + Record(0x0207, U16(5) + "total") +
        Record(0x0406, At(2, 2, 2) + Formula3(F64(0)));
    TempDir dir;
    auto opened = OpenBytes(dir, "Excel 4 [old].xls", Bof(4, 0x0010) + records + Eof());

    EXPECT_EQ(opened.book->Sheets()->Count(), 1);
    EXPECT_EQ(opened.book->Sheets()->Item(1)->Name(), "Excel 4 old");  // named after the file
    EXPECT_EQ(opened.Cell(1, 1)->Value(), CellValue::Text("Café"));
    EXPECT_EQ(opened.Cell(2, 1)->Text(), "3.14");
    EXPECT_EQ(opened.Cell(2, 2)->Text(), "1,234,567");
    EXPECT_EQ(opened.Cell(3, 1)->Value(), CellValue::Number(2500000));
    EXPECT_EQ(opened.Cell(3, 1)->Text(), "2,500,000");
    EXPECT_EQ(opened.Cell(3, 2)->Value(), CellValue::Text("total"));
    EXPECT_EQ(opened.Cell(3, 3)->Text(), "-");
}

TEST(OldXls, Excel2And3CellsAndExcel4Workbooks) {
    // Excel 2: three attribute bytes per cell, the second naming the format.
    const std::string biff2 =
        Bof(2, 0x0010) + Record(0x001E, U8(7) + "General") + Record(0x001E, U8(4) + "0.0%") +
        Record(0x0002, U16(0) + U16(0) + U8(0) + U8(0) + U8(0) + U16(77)) +              // INTEGER
        Record(0x0003, U16(1) + U16(0) + U8(0) + U8(1) + U8(0) + F64(0.5)) +             // NUMBER, 0.0%
        Record(0x0004, U16(2) + U16(0) + U8(0) + U8(0) + U8(0) + U8(3) + "abc") +        // LABEL
        Record(0x0006, U16(3) + U16(0) + U8(0) + U8(0) + U8(0) + Formula2(TextMarker())) +
        Record(0x0007, U8(2) + "ok") + Eof();
    // Excel 3: its own formula record.
    const std::string biff3 = Bof(3, 0x0010) + Record(0x0206, At(0, 0, 0) + Formula3(F64(6))) + Eof();
    // An Excel 4 workbook: two sheets, each with its own formats.
    const std::string first = Record(0x041E, U16(0) + U8(4) + "0.00") + Record(0x0443, U8(0) + U8(0) + std::string(10, '\0')) +
                              Record(0x0203, At(0, 0, 0) + F64(1.5));
    const std::string second = Record(0x041E, U16(0) + U8(1) + "0") + Record(0x0443, U8(0) + U8(0) + std::string(10, '\0')) +
                               Record(0x0203, At(0, 0, 0) + F64(2.5));
    const std::string biff4w = WorkbookStream(4, Record(0x0042, U16(1252)), {{"One", first}, {"Two", second}});
    TempDir dir;

    auto opened = OpenBytes(dir, "two.xls", biff2);
    EXPECT_EQ(opened.Cell(1, 1)->Value(), CellValue::Number(77));
    EXPECT_EQ(opened.Cell(2, 1)->Text(), "50.0%");
    EXPECT_EQ(opened.Cell(3, 1)->Value(), CellValue::Text("abc"));
    EXPECT_EQ(opened.Cell(4, 1)->Value(), CellValue::Text("ok"));
    opened = OpenBytes(dir, "three.xls", biff3);
    EXPECT_EQ(opened.Cell(1, 1)->Value(), CellValue::Number(6));
    opened = OpenBytes(dir, "four.xls", biff4w);
    ASSERT_EQ(opened.book->Sheets()->Count(), 2);
    EXPECT_EQ(opened.book->Sheets()->Item(2)->Name(), "Two");
    EXPECT_EQ(opened.Cell(1, 1, 1)->Text(), "1.50");
    EXPECT_EQ(opened.Cell(1, 1, 2)->Text(), "3");  // "0" rounds 2.5 away from zero
}

// The values LibreOffice reads from the corpus's Excel 95 workbook (its
// first sheet's texts as shown; the squares are formulas).
TEST(OldXls, CorpusExcel95WorkbookReadsAsLibreOfficeReadsIt) {
    DORVANE_CORPUS_FILE_OR_SKIP(file, "xls/poi_testEXCEL_95.xls");
    const char* const shown[22][5] = {
        {"Sample Excel Worksheet - Numbers and their Squares", "", "", "", ""},
        {"", "", "", "", ""},
        {"", "", "", "", ""},
        {"", "Number", "Square", "", "Formatted"},
        {"", "", "", "", ""},
        {"", "1", "1", "", "100.00%"},
        {"", "2", "4", "", "155.00%"},
        {"", "3", "9", "", ""},
        {"", "4", "16", "", ""},
        {"", "5", "25", "", "1,125"},
        {"", "6", "36", "", "1,620"},
        {"", "7", "49", "", "7,105"},
        {"", "8", "64", "", "15,680"},
        {"", "9", "81", "", "189,945"},
        {"", "10", "100", "", "1,234,500"},
        {"", "11", "121", "", ""},
        {"", "12", "144", "", ""},
        {"", "13", "169", "", "$169.00"},
        {"", "14", "196", "", "$1,960.00"},
        {"", "15", "225", "", "$1,253.82"},
        {"", "", "", "", ""},
        {"Written and saved in Microsoft Excel X for Mac Service Release 1.\n", "", "", "", ""},
    };
    auto app = CreateExcelApplication();
    Book book = app->Workbooks()->Open(file.string());
    ASSERT_EQ(book->Sheets()->Count(), 3);
    auto sheet = book->Sheets()->Item(1);
    EXPECT_EQ(sheet->Name(), "Feuil1");
    for (int r = 0; r < 22; ++r)
        for (int c = 0; c < 5; ++c) EXPECT_EQ(sheet->Cells(r + 1, c + 1)->Text(), shown[r][c]) << r + 1 << "," << c + 1;
    EXPECT_EQ(sheet->Cells(20, 5)->Value(), CellValue::Number(1253.82));
    double sum = 0;
    EXPECT_EQ(CountNumbers(*sheet, 30, 10, sum), 41);
    EXPECT_NEAR(sum, 1454720.37, 1e-6);
}

// The Excel 4 corpus file: 677 numbers (157 of them formula results) and
// 303 texts, shown in the file's own formats, as LibreOffice reads them.
TEST(OldXls, CorpusExcel4WorkbookReadsAsLibreOfficeReadsIt) {
    DORVANE_CORPUS_FILE_OR_SKIP(file, "xls/poi_testEXCEL_4.xls");
    auto app = CreateExcelApplication();
    Book book = app->Workbooks()->Open(file.string());
    ASSERT_EQ(book->Sheets()->Count(), 1);
    auto sheet = book->Sheets()->Item(1);
    double sum = 0;
    EXPECT_EQ(CountNumbers(*sheet, 200, 15, sum), 677);
    EXPECT_NEAR(sum, 792952554.41213, 1e-3);
    const std::pair<const char*, const char*> shown[] = {
        {"A1", "Table 10 -- Examination Coverage:  Recommended and Average Recommended Additional Tax After"},
        {"B13", "168,184,400  "},  // a formula's result, "#,##0"  "" and sections
        {"D13", "0.48  "},
        {"J13", "[5]  "},          // a text in the format's text section
        {"E23", " --  "},          // zero in its own section
        {"D28", "1.02  "},
        {"B81", "19,761,366  "},
        {"C115", "11,743,477  "},
    };
    for (const auto& [address, text] : shown) EXPECT_EQ(sheet->Range(address)->Text(), text) << address;
    EXPECT_EQ(sheet->Range("B13")->Value(), CellValue::Number(168184400));
    EXPECT_NEAR(sheet->Range("D13")->Value().AsNumber(), 0.484621046898523, 1e-12);
}

TEST(OldXls, PasswordProtectedOldWorkbooksAreRefused) {
    const std::string filePass = Record(0x002F, U16(0x1234) + U16(0x5678));
    const std::pair<std::string, std::string> files[] = {
        {"95.xls", CompoundFile({{u"Book", WorkbookStream(5, filePass, {{"A", Record(0x0203, At(0, 0, 0) + F64(1))}})}})},
        {"4.xls", Bof(4, 0x0010) + filePass + Record(0x0203, At(0, 0, 0) + F64(1)) + Eof()},
    };
    TempDir dir;
    for (const auto& [name, bytes] : files) {
        WriteBytes(dir / name, bytes);
        auto app = CreateExcelApplication();
        try {
            app->Workbooks()->Open((dir / name).string());
            ADD_FAILURE() << name << " opened";
        } catch (const AutomationError& e) {
            EXPECT_NE(std::string(e.what()).find((dir / name).string() + ": the workbook is password-protected"),
                      std::string::npos)
                << e.what();
        }
    }
}
