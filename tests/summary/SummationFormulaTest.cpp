// The summation over sources whose formulas carry no stored results, and
// the result region given back as it was when a run stops.

#include <gtest/gtest.h>

#include <fstream>

#include "tests/summary/SumWorkspace.h"

namespace dorvane::testing {
namespace {

using excel::CellValue;
using summary::SumOutcome;

// Builds a cell that holds only a formula, with an empty value and no number format; the writer
// stores such a cell without a cached result, so the summation has to compute it. The formula is
// given without a leading equals sign.
FixtureCell Formula(const std::string& address, const std::string& formula) {
    return {address, CellValue(), "", formula};
}

TEST(SummationFormulas, SourcesWithoutStoredResultsAddWhatTheirFormulasCompute) {
    SumWorkspace ws;
    ws.Result({{"S"}});
    ws.Source("a.xlsx", {{"S",
                          {{"A1", CellValue::Number(1)},
                           {"A2", CellValue::Number(2)},
                           Formula("A3", "SUM(A1:A2)"),
                           Formula("B1", "A1*10"),
                           Formula("B2", "IF(A2>1,\"3\",0)"),
                           Formula("B3", "ROUND(A3/3,1)")}}});
    ws.Source("b.xlsx", {{"S",
                          {Formula("A1", "Data!A1+1"),
                           {"A2", CellValue::Number(2)},
                           Formula("A3", "SUM(A1:A2)"),
                           Formula("B1", "SUMPRODUCT(A1:A2,A1:A2)"),
                           Formula("B2", "AVERAGE(A1:A3)"),
                           Formula("B3", "MAX(Data!A1,1)")}},
                         {"Data", {{"A1", CellValue::Number(4)}}}});
    ws.Open("S", "A1:B3");

    auto result = ws.Run();

    ASSERT_EQ(result.outcome, SumOutcome::Done) << result.failure;
    // Each expected sum is source a plus source b: A1 is 1 plus Data!A1+1 = 5, A3 is 3 plus 5+2 =
    // 7, B1 is 10 plus 5*5+2*2 = 29, and B3 is ROUND(3/3,1) = 1 plus MAX(4,1) = 4, so b's formulas
    // are computed from its other sheet.
    EXPECT_EQ(ws.Number("S", "A1"), 6);
    EXPECT_EQ(ws.Number("S", "A2"), 4);
    EXPECT_EQ(ws.Number("S", "A3"), 10);
    EXPECT_EQ(ws.Number("S", "B1"), 39);
    EXPECT_DOUBLE_EQ(ws.Number("S", "B2"), 3 + 14.0 / 3);  // the text "3" counts as 3
    EXPECT_EQ(ws.Number("S", "B3"), 5);
    EXPECT_TRUE(ws.port.messages.empty());
}

// Precision as displayed rounds a source's constants first; its formulas
// are computed from the rounded values, then rounded as they display.
TEST(SummationFormulas, SourceFormulasAreComputedFromConstantsAtTheirDisplayedPrecision) {
    SumWorkspace ws;
    ws.Result({{"S"}});
    ws.Source("a.xlsx", {{"S",
                          {{"A1", CellValue::Number(1.26), "0.0"},
                           {"A2", CellValue::Number(1.26), "0.0"},
                           Formula("A3", "SUM(A1:A2)"),
                           {"A4", CellValue(), "0.0", "A1/3"}}}});
    ws.Open("S", "A1:A4");

    // With a single source, each result cell equals that source's computed value.
    ASSERT_EQ(ws.Run().outcome, SumOutcome::Done);
    EXPECT_DOUBLE_EQ(ws.Number("S", "A3"), 2.6);  // 1.3 + 1.3, not 2.52
    EXPECT_DOUBLE_EQ(ws.Number("S", "A4"), 0.4);  // 1.3 / 3 shown as 0.4
}

TEST(SummationFormulas, AFormulaWithoutValueIsADataErrorAtItsCell) {
    const std::vector<FixtureCell> cases[] = {
        {Formula("B2", "NEWFUNCTION(A1)")},
        {Formula("B2", "[1]Sheet1!A1")},
        {Formula("B2", "C2+1"), Formula("C2", "B2+1")},
    };
    for (const auto& cells : cases) {
        SumWorkspace ws;
        ws.Result({{"S"}});
        // Source a is numeric across the whole region, so the stop in b comes after one readable
        // source; A1 staying empty shows that none of a's sums reach the result either.
        ws.Source("a.xlsx", {NumberSheet("S", {{1, 1}, {1, 1}})});
        // The case is const, so it is copied before A1 = 1 is appended; in every case B2 is the
        // cell that cannot yield a value: an unknown function, an external workbook reference, or
        // one half of a circular pair.
        auto source = cells;
        source.push_back({"A1", CellValue::Number(1)});
        ws.Source("b.xlsx", {{"S", source}});
        ws.Open("S", "A1:B2");

        auto result = ws.Run();

        EXPECT_EQ(result.outcome, SumOutcome::DataError) << cells[0].formula;
        EXPECT_EQ(result.row, 2);
        EXPECT_EQ(result.column, 2);
        ASSERT_EQ(ws.port.messages.size(), 1u);
        EXPECT_NE(ws.port.messages[0].text.find("第2行第2列"), std::string::npos);
        EXPECT_TRUE(ws.Value("S", "A1").IsEmpty()) << "nothing written";
    }
}

// The region selected one row too high takes in the header: the run stops
// at the first header text, and the header, the numbers with their format
// and the formulas are back as they were.
TEST(SummationFormulas, AStoppedRunGivesTheRegionBack) {
    enum class Stop { DataError, TooFewWorksheets, Unreadable };
    // Each pass stops at the second source in a different way: text at b's A1, a source with only
    // the first sheet while the region is on the second, or a file holding plain text under an
    // .xlsx name.
    for (Stop stop : {Stop::DataError, Stop::TooFewWorksheets, Stop::Unreadable}) {
        SumWorkspace ws;
        ws.Result({{"封面"},
                   {"S",
                    {{"A1", CellValue::Text("项目")},
                     {"B1", CellValue::Text("合计")},
                     {"A2", CellValue::Number(5), "0.00"},
                     Formula("B2", "A2*2")}}});
        // Source a has numbers across the whole region, zeros in row 1, so it is added and the
        // stop always comes at b.
        ws.Source("a.xlsx", {{"封面"}, NumberSheet("S", {{0, 0}, {1, 1}, {1, 1}})});
        if (stop == Stop::DataError)
            ws.Source("b.xlsx", {{"封面"}, {"S", {{"A1", CellValue::Text("项目")}, {"A2", CellValue::Number(1)}}}});
        if (stop == Stop::TooFewWorksheets) ws.Source("b.xlsx", {{"封面"}});
        if (stop == Stop::Unreadable) std::ofstream(ws.Folder() / "b.xlsx") << "not a workbook";
        ws.Open("S", "A1:B3");

        auto result = ws.Run();

        EXPECT_NE(result.outcome, SumOutcome::Done);
        EXPECT_EQ(result.sourcesAdded, 1);
        EXPECT_EQ(ws.port.messages.size(), 1u);
        // Item(2) is sheet S, after the cover sheet; A2 is checked by its displayed text, which
        // shows that its "0.00" format survives along with the value.
        auto sheet = ws.ResultBook().Worksheets()->Item(2);
        EXPECT_EQ(sheet->Range("A1")->Value(), CellValue::Text("项目"));
        EXPECT_EQ(sheet->Range("B1")->Value(), CellValue::Text("合计"));
        EXPECT_EQ(sheet->Range("A2")->Text(), "5.00");
        EXPECT_EQ(sheet->Range("B2")->Formula(), "=A2*2");
        EXPECT_EQ(sheet->Range("B2")->Value(), CellValue::Number(10));
        for (const char* empty : {"A3", "B3"}) EXPECT_TRUE(sheet->Range(empty)->Value().IsEmpty()) << empty;
    }
}

}  // namespace
}  // namespace dorvane::testing
