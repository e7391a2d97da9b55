// The summation over workbooks that other programs wrote: .xls and .xlsx
// sources mixed, booleans, error values, text, hidden sheets, damaged files.

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "platform/Paths.h"
#include "tests/summary/SumWorkspace.h"

namespace dorvane::testing {
namespace {

using excel::CellValue;
using summary::SumOutcome;

void CopyInto(const std::filesystem::path& corpusFile, const std::filesystem::path& target) {
    std::filesystem::copy_file(corpusFile, target);
}

// The same three-sheet workbook saved as .xls and as .xlsx as the two
// sources of a three-sheet result workbook.
void SameWorkbookInBothFormats(SumWorkspace& ws, const std::filesystem::path& xls,
                               const std::filesystem::path& xlsx) {
    ws.Result({{"甲"}, {"乙"}, {"丙"}});
    CopyInto(xls, ws.Folder() / "一月.xls");
    CopyInto(xlsx, ws.Folder() / "二月.xlsx");
}

// Its second sheet holds 22 and 44 in A1:B1 and text in C1.
TEST(SummationCorpus, XlsAndXlsxSourcesAddUp) {
    DORVANE_CORPUS_FILE_OR_SKIP(xls, "xls/poi_55906-MultiSheetRefs.xls");
    DORVANE_CORPUS_FILE_OR_SKIP(xlsx, "xlsx/poi_55906-MultiSheetRefs.xlsx");
    SumWorkspace ws;
    SameWorkbookInBothFormats(ws, xls, xlsx);
    ws.Open("乙", "A1:B1,D1");

    auto result = ws.Run();

    EXPECT_EQ(result.outcome, SumOutcome::Done) << result.failure;
    EXPECT_EQ(result.sourcesAdded, 2);
    EXPECT_EQ(ws.Number("乙", "A1"), 44);
    EXPECT_EQ(ws.Number("乙", "B1"), 88);
    EXPECT_EQ(ws.Number("乙", "D1"), 0);
    EXPECT_TRUE(ws.port.messages.empty());
    // What each source contributed adds up to the sums written.
    ASSERT_EQ(result.contributions.size(), 2u);
    double total = 0;
    for (const auto& source : result.contributions) {
        EXPECT_EQ(source.subtotal, 22 + 44) << source.file;
        EXPECT_EQ(source.nonEmptyCells, 2) << source.file;
        EXPECT_EQ(source.sheet, "Sheet2") << source.file;
        total += source.subtotal;
    }
    EXPECT_EQ(total, 44 + 88 + 0);
}

// Row 3 of the first sheet holds formulas (sums and an average over the
// three sheets): an .xls source adds the results stored with them.
TEST(SummationCorpus, FormulaResultsOfXlsSourcesCount) {
    DORVANE_CORPUS_FILE_OR_SKIP(xls, "xls/poi_55906-MultiSheetRefs.xls");
    DORVANE_CORPUS_FILE_OR_SKIP(xlsx, "xlsx/poi_55906-MultiSheetRefs.xlsx");
    SumWorkspace ws;
    SameWorkbookInBothFormats(ws, xls, xlsx);
    ws.Open("甲", "A3:B3,H3:I3");

    auto result = ws.Run();

    EXPECT_EQ(result.outcome, SumOutcome::Done) << result.failure;
    EXPECT_EQ(ws.Number("甲", "A3"), 132);
    EXPECT_EQ(ws.Number("甲", "B3"), 44);
    EXPECT_EQ(ws.Number("甲", "H3"), 220);
    EXPECT_EQ(ws.Number("甲", "I3"), 55);
}

// A1:A2 hold FALSE and TRUE, A3 the cached error #DIV/0!.
TEST(SummationCorpus, BooleansCountAndErrorValuesStop) {
    DORVANE_CORPUS_FILE_OR_SKIP(file, "xlsx/poi_bug67784.xlsx");
    {
        SumWorkspace ws;
        ws.Result({{"S"}});
        CopyInto(file, ws.Folder() / "a.xlsx");
        ws.Source("b.xlsx", {NumberSheet("S", {{2}, {3}})});
        ws.Open("S", "A1:A2");
        EXPECT_EQ(ws.Run().outcome, SumOutcome::Done);
        EXPECT_EQ(ws.Number("S", "A1"), 2);
        EXPECT_EQ(ws.Number("S", "A2"), 2);
    }
    {
        SumWorkspace ws;
        ws.Result({{"S"}});
        CopyInto(file, ws.Folder() / "a.xlsx");
        ws.Open("S", "A1:A3");
        auto result = ws.Run();
        EXPECT_EQ(result.outcome, SumOutcome::DataError);
        EXPECT_EQ(result.row, 3);
        EXPECT_EQ(result.column, 1);
        EXPECT_EQ(ws.app->Selection()->Address(), "$A$3");
        EXPECT_EQ(ws.app->ActiveWorkbook()->Name(), "a.xlsx");
    }
}

// Chinese text in A1 of an .xls without numbers.
TEST(SummationCorpus, TextOfAnXlsSourceStopsAtItsCell) {
    DORVANE_CORPUS_FILE_OR_SKIP(file, "xls/easyexcel_multiplesheets.xls");
    SumWorkspace ws;
    ws.Result({{"S"}});
    CopyInto(file, ws.Folder() / "a.xls");
    ws.Open("S", "A1:B2");

    auto result = ws.Run();

    EXPECT_EQ(result.outcome, SumOutcome::DataError);
    EXPECT_EQ(result.row, 1);
    EXPECT_EQ(result.column, 1);
    ASSERT_EQ(ws.port.messages.size(), 1u);
    EXPECT_NE(ws.port.messages[0].text.find("第1行第1列"), std::string::npos);
}

// Two worksheets, the second hidden: it still counts as a worksheet. The
// next source has one worksheet only.
TEST(SummationCorpus, HiddenWorksheetCountsAndAOneSheetSourceStops) {
    DORVANE_CORPUS_FILE_OR_SKIP(twoSheets, "xls/poi_TwoSheetsOneHidden.xls");
    DORVANE_CORPUS_FILE_OR_SKIP(oneSheet, "xlsx/poi_link-external-workbook-a.xlsx");
    SumWorkspace ws;
    ws.Result({{"S1"}, {"S2"}});
    CopyInto(twoSheets, ws.Folder() / "a.xls");
    CopyInto(oneSheet, ws.Folder() / "b.xlsx");
    ws.Open("S2", "B1:B2");

    auto result = ws.Run();

    EXPECT_EQ(result.outcome, SumOutcome::TooFewWorksheets);
    EXPECT_EQ(result.sourcesAdded, 1);
    EXPECT_EQ(result.file, "b.xlsx");
    ASSERT_EQ(ws.port.messages.size(), 1u);
    EXPECT_EQ(ws.port.messages[0].text,
              "当前汇总文件位置是在第2个工作表，被汇总的文件中工作表少于2个，发生对应错误！");
}

TEST(SummationCorpus, DamagedAndEncryptedSourcesAreNamed) {
    for (const char* corpus : {"xlsx/poi_clusterfuzz-5636439151607808_notzip.xlsx",
                               "xls/poi_xor-encryption-abc.xls", "xlsx/poi_protected_passtika.xlsx"}) {
        DORVANE_CORPUS_FILE_OR_SKIP(file, corpus);
        SumWorkspace ws;
        ws.Result({NumberSheet("S", {{1}})});
        const std::string name = file.filename().string();
        CopyInto(file, ws.Folder() / name);
        ws.Open("S", "A1");

        auto result = ws.Run();

        EXPECT_EQ(result.outcome, SumOutcome::SourceUnreadable) << corpus;
        ASSERT_EQ(ws.port.messages.size(), 1u) << corpus;
        EXPECT_NE(ws.port.messages[0].text.find(name), std::string::npos) << corpus;
        EXPECT_EQ(ws.Value("S", "A1"), CellValue::Number(1)) << corpus << ": the region as it was";
        EXPECT_EQ(ws.app->Workbooks()->Count(), 1) << corpus;
    }
}

}  // namespace
}  // namespace dorvane::testing

namespace dorvane::testing {
namespace {

// LibreOffice's reading of `file` as an .xlsx copy, when soffice is
// installed; empty otherwise.
std::optional<std::filesystem::path> ConvertedByLibreOffice(const std::filesystem::path& file,
                                                            const std::filesystem::path& folder) {
    if (std::system("command -v soffice > /dev/null 2>&1") != 0) return std::nullopt;
    std::filesystem::path profile = folder / "profile";
    std::string command = "soffice -env:UserInstallation=file://" + ShellQuote(profile.string()) +
                          " --headless --convert-to xlsx --outdir " + ShellQuote(folder.string()) + " " +
                          ShellQuote(file.string()) + " > /dev/null 2>&1";
    if (std::system(command.c_str()) != 0) return std::nullopt;
    std::filesystem::path converted = folder / (file.stem().string() + ".xlsx");
    if (!std::filesystem::exists(converted)) return std::nullopt;
    return converted;
}

// The summation into an .xls result workbook saves it in place as .xls:
// the sums are there, and the formulas that depend on them keep their
// tokens with their new results; LibreOffice reads both back.
TEST(SummationCorpus, AnXlsResultWorkbookIsSavedInPlaceAsXls) {
    DORVANE_CORPUS_FILE_OR_SKIP(xls, "xls/poi_55906-MultiSheetRefs.xls");
    DORVANE_CORPUS_FILE_OR_SKIP(xlsx, "xlsx/poi_55906-MultiSheetRefs.xlsx");
    SumWorkspace ws;
    ws.ResultCopiedFrom(xls);
    CopyInto(xls, ws.Folder() / "一月.xls");
    CopyInto(xlsx, ws.Folder() / "二月.xlsx");
    ws.Open("Sheet2", "A1:B1");
    auto result = ws.Run();
    ASSERT_EQ(result.outcome, SumOutcome::Done) << result.failure;
    ws.ResultBook().Save();
    const CellValue total = ws.Value("Sheet1", "A3");  // =SUM(Sheet1:Sheet3!A1), computed again
    ws.ResultBook().Close(false);

    auto app = embedded::CreateEmbeddedExcelApplication();
    auto book = app->Workbooks()->Open(ws.ResultFile().string());
    EXPECT_EQ(platform::ReadFile(ws.ResultFile()).substr(0, 4), "\xD0\xCF\x11\xE0");
    EXPECT_EQ(book->Sheets()->Item(2)->Range("A1")->Value(), CellValue::Number(44));
    EXPECT_EQ(book->Sheets()->Item(2)->Range("B1")->Value(), CellValue::Number(88));
    auto sum = book->Sheets()->Item(1)->Range("A3");
    EXPECT_EQ(sum->Formula(), "=SUM(Sheet1:Sheet3!A1)");
    EXPECT_EQ(sum->Value(), total);
    book->Close(false);

    auto converted = ConvertedByLibreOffice(ws.ResultFile(), ws.Dir() / "libreoffice");
    if (!converted) GTEST_SKIP() << "LibreOffice (soffice) not installed";
    book = app->Workbooks()->Open(converted->string());
    EXPECT_EQ(book->Sheets()->Item(2)->Range("A1")->Value(), CellValue::Number(44));
    EXPECT_EQ(book->Sheets()->Item(2)->Range("B1")->Value(), CellValue::Number(88));
    // LibreOffice writes the 3-D reference to one cell as an area of one.
    const std::string formula = book->Sheets()->Item(1)->Range("A3")->Formula();
    EXPECT_TRUE(formula == "=SUM(Sheet1:Sheet3!A1)" || formula == "=SUM(Sheet1:Sheet3!A1:A1)") << formula;
    EXPECT_EQ(book->Sheets()->Item(1)->Range("A3")->Value(), total);
}

}  // namespace
}  // namespace dorvane::testing
