// Excel 97-2003 workbooks written as .xls: a workbook read from an .xls
// file saved back with only its changed cells written anew, a new
// workbook saved under an .xls name, and the compound file around them.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

#include "automation/AutomationError.h"
#include "automation/Instances.h"
#include "automation/embedded/excel/CellAddress.h"
#include "automation/embedded/excel/CompoundFile.h"
#include "automation/embedded/excel/CompoundFileWriter.h"
#include "automation/embedded/excel/XlsImport.h"
#include "automation/embedded/excel/XlsWriteBack.h"
#include "automation/excel/Excel.h"
#include "platform/Paths.h"
#include "tests/common/TestSupport.h"
#include "tests/common/XlsFixture.h"

using namespace dorvane;
using dorvane::excel::CellValue;
using dorvane::testing::TempDir;
using Book = excel::Ref<excel::Workbook>;
namespace fs = std::filesystem;
namespace ex = dorvane::embedded::excel;

namespace {

unsigned Get16(const std::string& bytes, std::size_t at) {
    return static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8;
}

struct Rec {
    unsigned type;
    std::string data;
    bool operator==(const Rec&) const = default;
};

// The records of a workbook stream, each as stored (CONTINUE records on
// their own).
std::vector<Rec> Records(const std::string& stream) {
    std::vector<Rec> out;
    for (std::size_t at = 0; at + 4 <= stream.size();) {
        std::size_t length = Get16(stream, at + 2);
        if (at + 4 + length > stream.size()) break;
        out.push_back({Get16(stream, at), stream.substr(at + 4, length)});
        at += 4 + length;
    }
    return out;
}

std::string WorkbookStream(const fs::path& file) {
    return *ex::ReadCompoundStream(platform::ReadFile(file), {u"Workbook"});
}

bool IsCell(unsigned type) {
    static const std::set<unsigned> cells{0x0203, 0x027E, 0x00FD, 0x0204, 0x00D6, 0x0205, 0x0201, 0x0006, 0x00BD, 0x00BE};
    return cells.count(type) > 0;
}

// The records but those of the cells at `changed` (rows and columns from
// 0) and those that hold places or extents, which move with them.
std::vector<Rec> Untouched(const std::string& stream, const std::set<std::pair<unsigned, unsigned>>& changed) {
    static const std::set<unsigned> places{0x0085, 0x020B, 0x00D7, 0x0200, 0x0208, 0x0207};
    std::vector<Rec> out;
    for (const Rec& r : Records(stream)) {
        if (places.count(r.type)) continue;
        if (IsCell(r.type) && changed.count({Get16(r.data, 0), Get16(r.data, 2)})) continue;
        out.push_back(r);
    }
    return out;
}

// Every value of every sheet, as the embedded Excel reads the file.
std::map<std::tuple<int, int, int>, CellValue> Values(const fs::path& file) {
    ex::BiffWorkbook book = ex::ReadXls(platform::ReadFile(file));
    std::map<std::tuple<int, int, int>, CellValue> out;
    for (std::size_t s = 0; s < book.sheets.size(); ++s)
        for (const auto& cell : book.sheets[s].cells)
            out[{static_cast<int>(s), cell.row, cell.column}] = cell.value;
    return out;
}

std::string Shown(const CellValue& v) {
    switch (v.kind()) {
        case CellValue::Kind::Empty: return "(empty)";
        case CellValue::Kind::Number:
        case CellValue::Kind::Date: return std::to_string(v.AsNumber());
        case CellValue::Kind::Boolean: return v.AsBoolean() ? "TRUE" : "FALSE";
        default: return v.AsText();
    }
}

// The cells whose values differ, for a readable failure.
std::string Differences(const std::map<std::tuple<int, int, int>, CellValue>& a,
                        const std::map<std::tuple<int, int, int>, CellValue>& b) {
    std::string out;
    auto note = [&](const std::tuple<int, int, int>& key, const CellValue& x, const CellValue& y) {
        out += "sheet " + std::to_string(std::get<0>(key) + 1) + " " +
               embedded::excel::CellReference(std::get<1>(key), std::get<2>(key)) + ": " + Shown(x) + " / " + Shown(y) + "\n";
    };
    for (const auto& [key, value] : a) {
        auto it = b.find(key);
        if (it == b.end()) note(key, value, CellValue());
        else if (!(it->second == value)) note(key, value, it->second);
    }
    for (const auto& [key, value] : b)
        if (!a.count(key)) note(key, CellValue(), value);
    return out;
}

fs::path CopyOf(const fs::path& from, const TempDir& dir) {
    fs::path to = dir / from.filename().string();
    fs::copy_file(from, to);
    return to;
}

}  // namespace

// Changed, new and cleared cells are written; every other record of the
// workbook stream comes back as it was, and every other value too.
TEST(XlsWrite, SavedInPlaceKeepsEveryRecordButTheChangedCells) {
    DORVANE_CORPUS_FILE_OR_SKIP(sumifs, "xls/poi_sumifs.xls");
    TempDir dir;
    fs::path file = CopyOf(sumifs, dir);
    auto before = Values(file);
    std::string original = WorkbookStream(file);

    auto app = CreateExcelApplication();
    Book book = app->Workbooks()->Open(file.string());
    EXPECT_FALSE(book->ReadOnly());
    auto sheet = book->Sheets()->Item(1);
    sheet->Cells(5, 3)->SetValue(CellValue::Number(1234.5));        // a number changed
    sheet->Cells(2, 40)->SetValue(CellValue::Text("合计（万元）"));  // a new text cell
    sheet->Cells(400, 2)->SetValue(CellValue::Boolean(true));       // a new row
    sheet->Cells(11, 3)->SetValue(CellValue());                     // a formula cleared
    book->Save();
    book->Close(false);

    auto after = Values(file);
    EXPECT_EQ((after[{0, 5, 3}]), CellValue::Number(1234.5));
    EXPECT_EQ((after[{0, 2, 40}]), CellValue::Text("合计（万元）"));
    EXPECT_EQ((after[{0, 400, 2}]), CellValue::Boolean(true));
    EXPECT_EQ(after.count({0, 11, 3}), 0u);
    for (auto key : {std::tuple{0, 5, 3}, std::tuple{0, 2, 40}, std::tuple{0, 400, 2}, std::tuple{0, 11, 3}}) {
        before.erase(key);
        after.erase(key);
    }
    EXPECT_EQ(Differences(before, after), "");
    EXPECT_EQ(Untouched(original, {{4, 2}, {1, 39}, {399, 1}, {10, 2}}),
              Untouched(WorkbookStream(file), {{4, 2}, {1, 39}, {399, 1}, {10, 2}}));
}

TEST(XlsWrite, EveryCorpusWorkbookSurvivesAChangeOnEachSheet) {
    for (const char* name : {"xls/poi_3dFormulas.xls", "xls/poi_44010-TwoCharts.xls", "xls/poi_55906-MultiSheetRefs.xls",
                             "xls/poi_61045_govdocs1_626534.xls", "xls/poi_FormulaEvalTestData.xls",
                             "xls/poi_TwoSheetsOneHidden.xls", "xls/poi_XRefCalc.xls", "xls/easyexcel_multiplesheets.xls",
                             "xls/poi_1904DateWindowing.xls", "xls/poi_ooe_stat_bp10.xls"}) {
        auto source = dorvane::testing::CorpusFile(name);
        if (!source) GTEST_SKIP() << "corpus absent";
        SCOPED_TRACE(name);
        TempDir dir;
        fs::path file = CopyOf(*source, dir);
        auto before = Values(file);
        auto app = CreateExcelApplication();
        Book book = app->Workbooks()->Open(file.string());
        int sheets = book->Sheets()->Count();
        for (int s = 1; s <= sheets; ++s)
            book->Sheets()->Item(s)->Cells(1, 256)->SetValue(CellValue::Text("页" + std::to_string(s)));
        ASSERT_NO_THROW(book->Save());
        book->Close(false);
        auto after = Values(file);
        for (int s = 0; s < sheets; ++s) {
            if (after.count({s, 1, 256}) == 0) continue;  // a chart sheet
            EXPECT_EQ((after[{s, 1, 256}]), CellValue::Text("页" + std::to_string(s + 1)));
            after.erase({s, 1, 256});
        }
        EXPECT_EQ(Differences(before, after), "");
    }
}

// A formula whose cells changed is kept, with the result computed anew;
// the .xlsx copy keeps the formulas read from the .xls tokens.
TEST(XlsWrite, FormulasKeepTheirTokensAndGetNewResults) {
    DORVANE_CORPUS_FILE_OR_SKIP(refs, "xls/poi_55906-MultiSheetRefs.xls");
    TempDir dir;
    fs::path file = CopyOf(refs, dir);
    std::string original = WorkbookStream(file);
    auto app = CreateExcelApplication();
    Book book = app->Workbooks()->Open(file.string());
    auto total = book->Sheets()->Item(1)->Cells(3, 1);
    ASSERT_TRUE(total->HasFormula());
    EXPECT_EQ(total->Formula(), "=SUM(Sheet1:Sheet3!A1)");
    const double before = total->Value().AsNumber();
    book->Sheets()->Item(2)->Cells(1, 1)->SetValue(CellValue::Number(1000));  // one of the summed cells
    const double after = total->Value().AsNumber();
    EXPECT_NE(after, before);
    book->Save();
    book->SaveAs((dir / "copy.xlsx").string());
    book->Close(false);

    EXPECT_EQ((Values(file)[{0, 3, 1}]), CellValue::Number(after));
    // The formula records of the sheet are the same but for the results.
    auto formulas = [](const std::string& stream) {
        std::vector<std::string> out;
        for (const Rec& r : Records(stream))
            if (r.type == 0x0006) out.push_back(r.data.substr(0, 6) + r.data.substr(14));
        return out;
    };
    EXPECT_EQ(formulas(original), formulas(WorkbookStream(file)));
    book = app->Workbooks()->Open(file.string());
    EXPECT_EQ(book->Sheets()->Item(1)->Cells(3, 1)->Formula(), "=SUM(Sheet1:Sheet3!A1)");
    book->Close(false);

    book = app->Workbooks()->Open((dir / "copy.xlsx").string());
    EXPECT_EQ(book->Sheets()->Item(1)->Cells(3, 8)->Formula(), "=SUM(Sheet1:Sheet3!A1:B2)");
    EXPECT_EQ(book->Sheets()->Item(1)->Cells(3, 1)->Value(), CellValue::Number(after));
}

namespace {

// Each column's width as the file's COLINFO records give it.
std::map<int, double> ColumnWidths(const std::string& file, std::size_t sheet) {
    std::map<int, double> widths;
    const ex::BiffWorkbook book = ex::ReadXls(file);
    for (const auto& columns : book.sheets[sheet].columns)
        for (int c = columns.first; c <= columns.last; ++c) widths[c] = columns.width;
    return widths;
}

}  // namespace

// Widths set in the workbook go into the COLINFO records; the other
// columns keep theirs, and the .xlsx copy keeps them all.
TEST(XlsWrite, ColumnWidthsAreWrittenBackAndCopied) {
    DORVANE_CORPUS_FILE_OR_SKIP(sumifs, "xls/poi_sumifs.xls");
    const std::string bytes = platform::ReadFile(sumifs);
    auto before = ColumnWidths(bytes, 0);
    ASSERT_FALSE(before.empty());
    auto document = ex::ImportXls(bytes, sumifs, "test");
    ex::WorksheetXml& grid = *document->Sheets()[0].cells;
    grid.SetStoredColumnWidth(3, 20.5);
    grid.SetStoredColumnWidth(200, 5);
    auto after = ColumnWidths(ex::XlsWrittenBack(bytes, *document, sumifs.string(), "test"), 0);
    EXPECT_EQ(after[3], 20.5);
    EXPECT_EQ(after[200], 5);
    after.erase(3);
    after.erase(200);
    before.erase(3);
    before.erase(200);
    EXPECT_EQ(before, after);

    TempDir dir;
    auto app = CreateExcelApplication();
    Book book = app->Workbooks()->Open(sumifs.string());
    std::vector<double> shown;
    for (int c = 1; c <= 6; ++c) shown.push_back(book->Sheets()->Item(1)->ColumnWidth(c));
    book->SaveAs((dir / "copy.xlsx").string());
    book->Close(false);
    book = app->Workbooks()->Open((dir / "copy.xlsx").string());
    for (int c = 1; c <= 6; ++c) EXPECT_EQ(book->Sheets()->Item(1)->ColumnWidth(c), shown[static_cast<std::size_t>(c - 1)]);
    EXPECT_NE(shown[0], shown[2]);  // the workbook's own widths, not the default everywhere
}

// The compound file written anew: streams in the mini stream and in
// sectors, storages and their streams kept, and past 109 allocation table
// sectors (about 7 MB) the DIFAT chain.
TEST(XlsWrite, CompoundFileKeepsEveryEntryAndGrowsItsTables) {
    ex::CompoundDirectory directory = ex::NewCompoundDirectory(
        {{u"Workbook", std::string(9 * 1024 * 1024, 'w')}, {u"Small", "tiny"}, {u"Empty", ""},
         {u"\u0005SummaryInformation", std::string(5000, 's')}});
    std::string file = ex::WriteCompoundFile(directory);
    EXPECT_GT(Get16(file, 72) | Get16(file, 74) << 16, 0u) << "DIFAT sectors";
    ex::CompoundDirectory read = ex::ReadCompoundDirectory(file);
    ASSERT_EQ(read.entries.size() % 4, 0u);
    EXPECT_EQ(read.streams[static_cast<std::size_t>(read.Find(u"Workbook"))], std::string(9 * 1024 * 1024, 'w'));
    EXPECT_EQ(read.streams[static_cast<std::size_t>(read.Find(u"small"))], "tiny");
    EXPECT_EQ(read.streams[static_cast<std::size_t>(read.Find(u"Empty"))], "");
    EXPECT_EQ(*ex::ReadCompoundStream(file, {u"\u0005SummaryInformation"}), std::string(5000, 's'));

    // A workbook with a macro storage beside its Workbook stream: every
    // entry and every other stream comes back as it was.
    DORVANE_CORPUS_FILE_OR_SKIP(matrix, "xls/poi_FormulaEvalTestData.xls");
    const std::string original = platform::ReadFile(matrix);
    auto document = ex::ImportXls(original, matrix, "test");
    ex::WorksheetXml& grid = *document->Sheets()[0].cells;
    ex::WriteCell(grid.Ensure(3, 3), CellValue::Number(12345), grid.names(), document->Context());
    ex::CompoundDirectory before = ex::ReadCompoundDirectory(original);
    ex::CompoundDirectory after = ex::ReadCompoundDirectory(ex::XlsWrittenBack(original, *document, matrix.string(), "test"));
    ASSERT_EQ(before.entries.size(), after.entries.size());
    ASSERT_GT(before.entries.size(), 4u);
    int workbook = before.Find(u"Workbook");
    for (std::size_t i = 1; i < before.entries.size(); ++i) {
        EXPECT_EQ(before.entries[i].substr(0, 116), after.entries[i].substr(0, 116)) << "entry " << i;
        if (static_cast<int>(i) != workbook) {
            EXPECT_EQ(before.streams[i], after.streams[i]) << "entry " << i;
        }
    }
    EXPECT_TRUE(before.streams[static_cast<std::size_t>(workbook)] != after.streams[static_cast<std::size_t>(workbook)]);
}

// The writer takes every workbook the reader opens: damaged and hostile
// files that open are written back without fault or refused in words.
TEST(XlsWrite, HostileWorkbooksThatOpenAreWrittenOrRefused) {
    auto corpus = dorvane::testing::CorpusDir();
    if (!corpus) GTEST_SKIP() << "corpus absent";
    std::vector<fs::path> files;
    for (const auto& folder : {*corpus / "xls", corpus->parent_path() / "hostile"})
        if (fs::is_directory(folder))
            for (const auto& entry : fs::directory_iterator(folder))
                if (entry.path().extension() == ".xls") files.push_back(entry.path());
    int written = 0;
    for (const auto& file : files) {
        SCOPED_TRACE(file.filename().string());
        const std::string bytes = platform::ReadFile(file);
        std::unique_ptr<ex::WorkbookDocument> document;
        try {
            document = ex::ImportXls(bytes, file, "test");
        } catch (const AutomationError&) {
            continue;  // refused by the reader
        }
        for (auto& sheet : document->Sheets())
            if (sheet.cells) ex::WriteCell(sheet.cells->Ensure(2, 2), CellValue::Number(1), sheet.cells->names(), document->Context());
        try {
            std::string saved = ex::XlsWrittenBack(bytes, *document, file.string(), "test");
            EXPECT_NO_THROW(ex::ReadXls(saved));
            ++written;
        } catch (const AutomationError& e) {
            EXPECT_FALSE(e.UserMessage().empty());
        }
    }
    EXPECT_GT(written, 5);
}
