// Damaged and hostile .xls files built here: chains of the compound file
// that loop or reach past the file, allocation tables larger than the
// file, sheets that share or overlap their records, texts longer than
// their records, cells outside the sheet. Each is refused with a message
// naming the file, at once and without growing.

#include <gtest/gtest.h>

#include "automation/AutomationError.h"
#include "automation/Instances.h"
#include "automation/embedded/excel/XlsImport.h"
#include "automation/excel/Excel.h"
#include "tests/common/TestSupport.h"
#include "tests/common/XlsFixture.h"

using namespace dorvane;
using namespace dorvane::testing;
using dorvane::excel::CellValue;

namespace {

std::uint32_t Get32(const std::string& bytes, std::size_t at) {
    return static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8 |
           static_cast<unsigned char>(bytes[at + 2]) << 16 | static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 3])) << 24;
}

std::string Number(unsigned row, unsigned column, double value) {
    return Record(0x0203, U16(row) + U16(column) + U16(0) + F64(value));
}

// A BIFF8 workbook of one sheet holding `cells`.
std::string Biff8(const std::string& cells, const std::string& globals = {}) {
    return WorkbookStream(8, globals, {{"Data", cells}});
}

std::string Refusal(const std::filesystem::path& file) {
    auto app = CreateExcelApplication();
    try {
        app->Workbooks()->Open(file.string());
    } catch (const AutomationError& e) {
        EXPECT_EQ(app->Workbooks()->Count(), 0);
        return e.what();
    }
    return "opened";
}

// Opening the bytes fails with a message that names the file and says
// what is damaged.
void ExpectRefused(const std::string& bytes, const std::string& reason) {
    TempDir dir;
    WriteBytes(dir / "报表.xls", bytes);
    std::string message = Refusal(dir / "报表.xls");
    EXPECT_NE(message.find((dir / "报表.xls").string()), std::string::npos) << message;
    EXPECT_NE(message.find(reason), std::string::npos) << message;
}

CellValue FirstCell(const std::string& bytes) {
    TempDir dir;
    WriteBytes(dir / "book.xls", bytes);
    auto app = CreateExcelApplication();
    return app->Workbooks()->Open((dir / "book.xls").string())->Sheets()->Item(1)->Cells(1, 1)->Value();
}

}  // namespace

TEST(XlsLimits, TheFixtureWorkbooksOpen) {
    EXPECT_EQ(FirstCell(CompoundFile({{u"Workbook", Biff8(Number(0, 0, 5))}})), CellValue::Number(5));
    // A stream past the mini stream's cutoff lies in regular sectors.
    std::string big = Biff8(Number(0, 0, 6) + Record(0x00EF, std::string(8000, 'x')));
    EXPECT_EQ(FirstCell(CompoundFile({{u"Workbook", big}})), CellValue::Number(6));
}

TEST(XlsLimits, CompoundFileChainsThatLoopOrOutgrowTheFile) {
    const std::string small = CompoundFile({{u"Workbook", Biff8(Number(0, 0, 5))}});
    const std::string big =
        CompoundFile({{u"Workbook", Biff8(Number(0, 0, 6) + Record(0x00EF, std::string(8000, 'x')))}});

    std::string tooManyFatSectors = small;
    Put32(tooManyFatSectors, 44, 0xFFFFFFFF);
    ExpectRefused(tooManyFatSectors, "allocation table is broken");

    // A file of more than 236 sectors whose allocation table continues in
    // an extra-table sector that names itself as the next one.
    std::string padded = CompoundFile({{u"Workbook", Biff8(Number(0, 0, 5))}, {u"Pad", std::string(130000, '\0')}});
    const std::uint32_t last = static_cast<std::uint32_t>((padded.size() - 512) / 512 - 1);
    Put32(padded, 44, 240);
    Put32(padded, 68, last);
    Put32(padded, SectorAt(last) + 508, last);
    ExpectRefused(padded, "allocation table chain is broken");

    std::string directoryLoop = small;
    const std::uint32_t directory = Get32(small, 48);
    Put32(directoryLoop, SectorAt(0) + 4 * directory, directory);
    ExpectRefused(directoryLoop, "directory is broken");

    std::string streamLoop = big;
    const std::uint32_t first = Get32(big, SectorAt(directory) + 128 + 116);
    Put32(streamLoop, SectorAt(0) + 4 * first, first);
    ExpectRefused(streamLoop, "stream is broken");

    std::string miniLoop = small;
    Put32(miniLoop, SectorAt(Get32(small, 60)), 0);  // mini sector 0 links to itself
    ExpectRefused(miniLoop, "mini stream chain is broken");

    std::string longerThanTheFile = big;
    Put32(longerThanTheFile, SectorAt(directory) + 128 + 120, 0x7FFFFFFF);
    ExpectRefused(longerThanTheFile, "cut short");
}

TEST(XlsLimits, SheetsThatShareOrOverlapTheirRecordsAreRefused) {
    // Three thousand entries naming one sheet of many cells.
    std::string cells;
    for (unsigned r = 0; r < 2000; ++r) cells += Number(r, 0, r);
    std::string entries;
    const std::size_t entrySize = BoundSheet(8, 0, "S").size();
    const std::uint32_t sheetAt = static_cast<std::uint32_t>(Bof(8, 5).size() + 3000 * entrySize + Eof().size());
    for (int i = 0; i < 3000; ++i) entries += BoundSheet(8, sheetAt, "S");
    std::string shared = Bof(8, 5) + entries + Eof() + Bof(8, 0x10) + cells + Eof();
    ExpectRefused(CompoundFile({{u"Workbook", shared}}), "two sheets of the workbook start at the same place");

    // The second sheet starts inside the first one's records.
    std::string overlapping = WorkbookStream(8, {}, {{"A", cells}, {"B", Number(0, 0, 1)}});
    const std::size_t secondEntry = Bof(8, 5).size() + entrySize;
    Put32(overlapping, secondEntry + 4, Get32(overlapping, Bof(8, 5).size() + 4) + 14 * 1000);
    ExpectRefused(CompoundFile({{u"Workbook", overlapping}}), "starts inside the records of another");

    // A sheet placed inside the globals.
    std::string intoGlobals = Biff8(Number(0, 0, 1));
    Put32(intoGlobals, Bof(8, 5).size() + 4, 0);
    ExpectRefused(CompoundFile({{u"Workbook", intoGlobals}}), "starts inside the records of another");
}

TEST(XlsLimits, TextsAndCellsBeyondTheirRecordsOrTheSheet) {
    // A text claiming 65535 characters in a record of a few bytes, in each
    // kind of workbook.
    const std::string label8 = Record(0x0204, U16(0) + U16(0) + U16(0) + U16(0xFFFF) + U8(1) + "a\n");
    ExpectRefused(CompoundFile({{u"Workbook", Biff8(label8)}}), "damaged");
    const std::string label5 = Record(0x0204, U16(0) + U16(0) + U16(0) + U16(0xFFFF) + "ab");
    ExpectRefused(CompoundFile({{u"Book", WorkbookStream(5, {}, {{"Data", label5}})}}), "damaged");
    ExpectRefused(Bof(4, 0x10) + label5 + Eof(), "damaged");
    ExpectRefused(CompoundFile({{u"Workbook", Biff8(Number(0, 300, 1))}}), "outside the sheet");
    ExpectRefused(CompoundFile({{u"Workbook", Biff8(Number(0, 0, 1)).substr(0, 60)}}), "cut short");

    // A shared-text table claiming four billion texts holds the two it
    // has; a cell naming a third is refused.
    const std::string sst = Record(0x00FC, U32(2) + U32(0xFFFFFFFF) + U16(1) + U8(0) + "x" + U16(1) + U8(0) + "y");
    const std::string second = Record(0x00FD, U16(0) + U16(0) + U16(0) + U32(1));
    EXPECT_EQ(FirstCell(CompoundFile({{u"Workbook", Biff8(second, sst)}})), CellValue::Text("y"));
    const std::string third = Record(0x00FD, U16(0) + U16(0) + U16(0) + U32(2));
    ExpectRefused(CompoundFile({{u"Workbook", Biff8(third, sst)}}), "missing shared text");
}

TEST(XlsLimits, ATextRunsOnAcrossManyEmptyContinuations) {
    // Thousands of empty CONTINUE records between a text's two halves.
    std::string empties;
    for (int i = 0; i < 5000; ++i) empties += Record(0x003C, "");
    const std::string sst = Record(0x00FC, U32(1) + U32(1) + U16(4) + U8(0) + "ab") + empties +
                            Record(0x003C, U8(0) + "cd");
    const std::string cell = Record(0x00FD, U16(0) + U16(0) + U16(0) + U32(0));
    EXPECT_EQ(FirstCell(CompoundFile({{u"Workbook", Biff8(cell, sst)}})), CellValue::Text("abcd"));
}

TEST(XlsLimits, AWorkbookPastItsCellOrSheetLimitIsTooLarge) {
    using embedded::excel::BiffTooLarge;
    using embedded::excel::ReadXls;
    std::string five;
    for (unsigned r = 0; r < 5; ++r) five += Number(r, 0, r);
    const std::string one = CompoundFile({{u"Workbook", Biff8(five)}});
    EXPECT_EQ(ReadXls(one, 5).sheets.at(0).cells.size(), 5u);
    EXPECT_THROW(ReadXls(one, 4), BiffTooLarge);
    const std::string two = CompoundFile({{u"Workbook", WorkbookStream(8, {}, {{"A", five}, {"B", five}})}});
    EXPECT_EQ(ReadXls(two, 10).sheets.size(), 2u);
    EXPECT_THROW(ReadXls(two, 9), BiffTooLarge);

    // Chart sheets hold no cells, yet each is a sheet of the workbook.
    auto charts = [](std::size_t count) {
        std::string entries;
        for (std::size_t i = 0; i < count; ++i) entries += BoundSheet(8, static_cast<std::uint32_t>(100 + i), "c", 2);
        return Bof(8, 5) + entries + Eof() + std::string(count + 100, '\0');
    };
    EXPECT_EQ(ReadXls(charts(embedded::excel::kMaxXlsSheets)).sheets.size(), embedded::excel::kMaxXlsSheets);
    EXPECT_THROW(ReadXls(charts(embedded::excel::kMaxXlsSheets + 1)), BiffTooLarge);
}

// Names and texts Excel could not have written still open: a repeated,
// empty or damaged sheet name is replaced by one Excel allows.
TEST(XlsLimits, SheetNamesAndTextsExcelCouldNotHaveWritten) {
    const std::string text = Record(0x0204, U16(0) + U16(0) + U16(0) + U16(5) + U8(0) + std::string("a\0b\x01<", 5));
    const std::string stream =
        WorkbookStream(8, {}, {{"A", text}, {"A", Number(0, 0, 2)}, {std::string("x\0y", 3), Number(0, 0, 3)}, {"", ""}});
    TempDir dir;
    WriteBytes(dir / "odd.xls", CompoundFile({{u"Workbook", stream}}));
    auto app = CreateExcelApplication();
    auto book = app->Workbooks()->Open((dir / "odd.xls").string());
    ASSERT_EQ(book->Sheets()->Count(), 4);
    std::vector<std::string> names;
    for (int i = 1; i <= 4; ++i) names.push_back(book->Sheets()->Item(i)->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"A", "Sheet2", "xy", "Sheet4"}));
    EXPECT_EQ(book->Sheets()->Item(1)->Cells(1, 1)->Value().kind(), CellValue::Kind::Text);
    EXPECT_EQ(book->Sheets()->Item(3)->Cells(1, 1)->Value(), CellValue::Number(3));
    book->SaveAs((dir / "odd.xlsx").string());
}
