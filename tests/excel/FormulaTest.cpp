// Formulas have values: a formula stored without a result is computed when
// the workbook opens, and formulas are computed again when cells they
// depend on change, as a spreadsheet program shows them.

#include <gtest/gtest.h>

#include <string>

#include "automation/Instances.h"
#include "automation/embedded/package/Package.h"
#include "automation/excel/Excel.h"
#include "tests/common/TestSupport.h"
#include "tests/common/XlsxFixture.h"

using namespace dorvane;
using dorvane::excel::CellValue;
using dorvane::testing::TempDir;
using dorvane::testing::XlsxFixture;

namespace {

// One row per formula: column A the formula (no stored result).
std::string FormulaRows(const std::vector<std::string>& formulas, int firstRow = 1) {
    // Each formula gets row firstRow+i with a single cell in column A that holds only an <f>
    // element and no <v>, so the workbook has to compute it when it opens; with firstRow 1, three
    // formulas land in A1, A2 and A3. XmlEscape is needed because formulas carry quotes, "&", "<"
    // and ">", as in "<>pear".
    std::string xml;
    for (std::size_t i = 0; i < formulas.size(); ++i) {
        std::string r = std::to_string(firstRow + static_cast<int>(i));
        xml += "<row r=\"" + r + "\"><c r=\"A" + r + "\"><f>" + dorvane::testing::XmlEscape(formulas[i]) + "</f></c></row>";
    }
    return xml;
}

// Data: A1 2, A2 3, A3 the text "3", A4 TRUE, A5 #N/A, B1:B3 texts, C1:C3 numbers.
const char* kData =
    R"(<row r="1"><c r="A1"><v>2</v></c><c r="B1" t="inlineStr"><is><t>apple</t></is></c><c r="C1"><v>10</v></c></row>)"
    R"(<row r="2"><c r="A2"><v>3</v></c><c r="B2" t="inlineStr"><is><t>pear</t></is></c><c r="C2"><v>20</v></c></row>)"
    R"(<row r="3"><c r="A3" t="inlineStr"><is><t>3</t></is></c><c r="B3" t="inlineStr"><is><t>Apricot</t></is></c><c r="C3"><v>30</v></c></row>)"
    R"(<row r="4"><c r="A4" t="b"><v>1</v></c></row>)"
    R"(<row r="5"><c r="A5" t="e"><v>#N/A</v></c></row>)";

class Formulas : public ::testing::Test {
protected:
    excel::Ref<excel::Workbook> Open(const XlsxFixture& fixture) {
        file_ = fixture.Write(dir_ / "book.xlsx");
        book_ = app_->Workbooks()->Open(file_.string());
        return book_;
    }
    CellValue Value(int sheet, const std::string& address) {
        return book_->Sheets()->Item(sheet)->Range(address)->Value();
    }

    TempDir dir_;
    std::shared_ptr<excel::Application> app_ = CreateExcelApplication();
    std::filesystem::path file_;
    excel::Ref<excel::Workbook> book_;
};

// The formula is written without its leading "=", which the failure message adds back.
struct Case {
    std::string formula;
    CellValue expected;
};

TEST_F(Formulas, OperatorsFunctionsAndCoercionsGiveExcelsValues) {
    // Worked values: 2+3*2^2 is 14; -2^2 is 4 because negation binds tighter than "^"; the empty
    // Data!D9 reads as 0; COUNT takes A1 and A2 from the range plus "5" and TRUE given directly, 4
    // in all; COUNTA sees 5 cells in A, 3 in B and 3 in C, 11; "ap*" matches apple and Apricot
    // regardless of case, 10+30; MOD takes the divisor's sign; TRUNC gives -1.5+2; the PI line is
    // 180+1-1+2+1.
    const std::vector<Case> cases = {
        {"Data!A1+Data!A2*2^2", CellValue::Number(14)},
        {"-2^2", CellValue::Number(4)},
        {"+Data!A1-(-3)", CellValue::Number(5)},
        {"50%*4", CellValue::Number(2)},
        {"Data!A1&\"x\"&Data!A4", CellValue::Text("2xTRUE")},
        {"1/3&\"\"", CellValue::Text("0.333333333333333")},
        {"Data!A3+1", CellValue::Number(4)},
        {"\"abc\"+1", CellValue::Error("#VALUE!")},
        {"1/0", CellValue::Error("#DIV/0!")},
        {"NoSuchName+1", CellValue::Error("#NAME?")},
        {"Data!A1<>Data!A2", CellValue::Boolean(true)},
        {"\"a\"=\"A\"", CellValue::Boolean(true)},
        {"\"a\">5", CellValue::Boolean(true)},
        {"Data!D9=0", CellValue::Boolean(true)},
        {"Data!D9", CellValue::Number(0)},
        {"SUM(Data!A1:A4)", CellValue::Number(5)},  // the text "3" and TRUE in a range are left out
        {"SUM(\"3\",TRUE,1)", CellValue::Number(5)},  // given directly they count
        {"SUM(Data!A1:A5)", CellValue::Error("#N/A")},
        {"AVERAGE(Data!A1:A4)", CellValue::Number(2.5)},
        {"AVERAGE(Data!B1:B3)", CellValue::Error("#DIV/0!")},
        {"MIN(Data!C1:C3,5)", CellValue::Number(5)},
        {"MAX(Data!C:C)", CellValue::Number(30)},
        {"COUNT(Data!A1:A5,\"5\",TRUE,\"x\")", CellValue::Number(4)},
        {"COUNTA(Data!A1:C5)", CellValue::Number(11)},
        {"ROUND(2.675,2)", CellValue::Number(2.68)},
        {"ROUND(-2.5,0)", CellValue::Number(-3)},
        {"ROUND(1234.5,-2)", CellValue::Number(1200)},
        {"ROUNDUP(-1.21,1)", CellValue::Number(-1.3)},
        {"ROUNDDOWN(1.99,0)", CellValue::Number(1)},
        {"ABS(-4)+INT(-1.5)", CellValue::Number(2)},
        {"MOD(-3,2)", CellValue::Number(1)},
        {"MOD(1,0)", CellValue::Error("#DIV/0!")},
        {"TRUNC(-1.57,1)+TRUNC(2.9)", CellValue::Number(0.5)},
        {"SQRT(-1)", CellValue::Error("#NUM!")},
        {"LN(0)", CellValue::Error("#NUM!")},
        {"0^0", CellValue::Error("#NUM!")},
        {"ROUND(DEGREES(PI())+SIN(RADIANS(90))+SIGN(-3)+LOG10(100)+EXP(0),9)", CellValue::Number(183)},
        {"IF(Data!A1>1,\"big\")", CellValue::Text("big")},
        {"IF(Data!A1>5,1)", CellValue::Boolean(false)},
        {"IF(Data!A5,1,2)", CellValue::Error("#N/A")},
        {"AND(TRUE,1,Data!B1:B3)", CellValue::Boolean(true)},
        {"OR(Data!A1:A4)", CellValue::Boolean(true)},
        {"AND(Data!B1:B3)", CellValue::Error("#VALUE!")},
        {"NOT(0)", CellValue::Boolean(true)},
        {"IFERROR(1/0,\"none\")", CellValue::Text("none")},
        {"IFERROR(Data!A1*2,0)", CellValue::Number(4)},
        {"SUMIF(Data!C1:C3,\">=20\")", CellValue::Number(50)},
        {"SUMIF(Data!B1:B3,\"ap*\",Data!C1:C3)", CellValue::Number(40)},
        {"SUMIF(Data!B1:B3,\"<>pear\",Data!C1:C3)", CellValue::Number(40)},
        {"SUMIF(Data!A1:A3,3,Data!C1:C3)", CellValue::Number(50)},  // the text "3" matches 3
        {"SUMPRODUCT(Data!C1:C3,Data!C1:C3)", CellValue::Number(1400)},
        {"SUMPRODUCT((Data!C1:C3>10)*Data!C1:C3)", CellValue::Number(50)},
        {"SUMPRODUCT(Data!C1:C3,Data!A1:A2)", CellValue::Error("#VALUE!")},
    };
    // Case i becomes row i+1 of sheet Calc, so the order of cases is also the order of cells
    // checked below.
    std::vector<std::string> formulas;
    for (const auto& c : cases) formulas.push_back(c.formula);
    // Data is written first, making it sheet 1 and Calc sheet 2.
    Open(XlsxFixture().Sheet("Data", kData).Sheet("Calc", FormulaRows(formulas)));
    // The failure message names the formula, because a cell address alone does not say which case
    // failed.
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(Value(2, "A" + std::to_string(i + 1)), cases[i].expected) << "=" << cases[i].formula;
}

TEST_F(Formulas, ReferencesReachOtherSheetsThreeDRangesAndNames) {
    // Sheet order fixes the indexes: "My Sheet" 1, Sheet2 2, Sheet3 3, Summary 4; the defined name
    // Total points at Sheet2!$A$11, which holds 5.
    Open(XlsxFixture()
             .Sheet("My Sheet", R"(<row r="1"><c r="A1"><v>10</v></c></row>)")
             .Sheet("Sheet2", R"(<row r="2"><c r="B2"><v>1</v></c></row><row r="11"><c r="A11"><v>5</v></c></row>)")
             .Sheet("Sheet3", R"(<row r="2"><c r="B2"><v>2</v></c></row><row r="4"><c r="B4"><v>4</v></c></row>)")
             .Sheet("Summary", FormulaRows({"'My Sheet'!A1*2", "SUM(Sheet2:Sheet3!B2:B4)", "Sheet2:Sheet3!A11",
                                            "Total+1", "SUM(Sheet3!$B$2:B$4)", "#REF!+1", "Missing!A1"}))
             .WorkbookExtra(R"(<definedNames><definedName name="Total">Sheet2!$A$11</definedName></definedNames>)"));
    // The quoted sheet name is read: 10*2.
    EXPECT_EQ(Value(4, "A1"), CellValue::Number(20));
    // The 3-D range adds B2:B4 on both sheets: 1 from Sheet2, then 2 and 4 from Sheet3.
    EXPECT_EQ(Value(4, "A2"), CellValue::Number(7));
    EXPECT_EQ(Value(4, "A3"), CellValue::Error("#VALUE!"));  // many cells where one is wanted
    // Total is 5, plus 1.
    EXPECT_EQ(Value(4, "A4"), CellValue::Number(6));
    // Mixed absolute and relative parts of one range still cover Sheet3!B2:B4, 2+4.
    EXPECT_EQ(Value(4, "A5"), CellValue::Number(6));
    EXPECT_EQ(Value(4, "A6"), CellValue::Error("#REF!"));
    EXPECT_EQ(Value(4, "A7"), CellValue());  // a sheet the workbook does not have
}

TEST_F(Formulas, WhatCannotBeComputedHasNoValueAndStoredResultsStay) {
    // A1 calls an unknown function, A2 names an external workbook, A3 and A4 refer to each other,
    // and A5 needs A1, which never gets a value; row 6 carries stored results next to its
    // formulas.
    Open(XlsxFixture().Sheet(
        "S", FormulaRows({"FANCYFUNC(1)", "[1]Sheet1!A1", "A4+1", "A3+1", "A1+1"}) +
                 R"(<row r="6"><c r="A6"><f>1+1</f><v>99</v></c><c r="B6" t="str"><f>"a"</f><v>kept</v></c></row>)"));
    auto sheet = book_->Sheets()->Item(1);
    // None of the five gets a value, yet each keeps its formula.
    for (const char* cell : {"A1", "A2", "A3", "A4", "A5"}) {
        EXPECT_EQ(sheet->Range(cell)->Value(), CellValue()) << cell;
        EXPECT_TRUE(sheet->Range(cell)->HasFormula()) << cell;
    }
    EXPECT_EQ(sheet->Range("A1")->Formula(), "=FANCYFUNC(1)");
    // A stored result is kept as read, not replaced by the 2 that 1+1 would give.
    EXPECT_EQ(sheet->Range("A6")->Value(), CellValue::Number(99));
    EXPECT_EQ(sheet->Range("B6")->Value(), CellValue::Text("kept"));
    // A cell with no value shows an empty text.
    EXPECT_EQ(sheet->Range("A1")->Text(), "");
    // B1 has no cell in the XML at all.
    EXPECT_FALSE(sheet->Range("B1")->HasFormula());
    // Breaking the circle gives both cells values.
    sheet->Range("A3")->SetValue(CellValue::Number(1));
    // With A3 set to 1, A4 = A3+1 gives 2, and A3 no longer depends on A4.
    EXPECT_EQ(sheet->Range("A4")->Value(), CellValue::Number(2));
}

TEST_F(Formulas, ChangedCellsComputeTheirDependentsAgainAcrossSheets) {
    // Out!A1 and A2 carry stored results 3 and 30; A3:A5 share one formula, A2+1 shifted down,
    // with no stored results, so they are computed on open as 31, 32 and 33.
    Open(XlsxFixture()
             .Sheet("In", R"(<row r="1"><c r="A1"><v>1</v></c><c r="B1"><v>2</v></c></row>)")
             .Sheet("Out", R"(<row r="1"><c r="A1"><f>SUM(In!A1:B1)</f><v>3</v></c></row>)"
                           R"(<row r="2"><c r="A2"><f>A1*10</f><v>30</v></c></row>)"
                           R"(<row r="3"><c r="A3"><f t="shared" ref="A3:A5" si="0">A2+1</f></c></row>)"
                           R"(<row r="4"><c r="A4"><f t="shared" si="0"/></c></row>)"
                           R"(<row r="5"><c r="A5"><f t="shared" si="0"/></c></row>)"));
    auto in = book_->Sheets()->Item(1);
    auto out = book_->Sheets()->Item(2);
    EXPECT_EQ(out->Range("A5")->Value(), CellValue::Number(33));
    // The shared formula is shown shifted to its own row.
    EXPECT_EQ(out->Range("A4")->Formula(), "=A3+1");
    // B1 = 5 makes Out!A1 1+5 = 6, A2 60, and A3:A5 61, 62, 63.
    in->Range("B1")->SetValue(CellValue::Number(5));
    EXPECT_EQ(out->Range("A1")->Value(), CellValue::Number(6));
    EXPECT_EQ(out->Range("A5")->Value(), CellValue::Number(63));
    // With both inputs empty, SUM gives 0, so A2 is 0 and A5 is 3.
    in->Range("A1:B1")->ClearContents();
    EXPECT_EQ(out->Range("A2")->Value(), CellValue::Number(0));
    // A formula set through the object model is computed at once, and a
    // value written over a formula is what its dependents see.
    in->Range("C1")->SetFormula("=Out!A5*2");  // 2 * (0 + 3)
    EXPECT_EQ(in->Range("C1")->Value(), CellValue::Number(6));
    // In!A1 feeds Out!A1, then A2 through A5, then In!C1, which In!A1 now reads: every cell on
    // that circle loses its value.
    in->Range("A1")->SetFormula("=C1");  // now a circle through Out!A1
    EXPECT_EQ(out->Range("A5")->Value(), CellValue());
    EXPECT_EQ(in->Range("C1")->Value(), CellValue());
    // In!A1 = 1 with B1 still empty: Out!A1 1, A2 10, A5 13, In!C1 26.
    in->Range("A1")->SetValue(CellValue::Number(1));
    EXPECT_EQ(out->Range("A5")->Value(), CellValue::Number(13));
    EXPECT_EQ(in->Range("C1")->Value(), CellValue::Number(26));
    // A value over the formula in A2 makes A3 100+1.
    out->Range("A2")->SetValue(CellValue::Number(100));
    EXPECT_EQ(out->Range("A3")->Value(), CellValue::Number(101));

    // The results are saved with the formulas and read back as they are.
    book_->Save();
    book_->Close(false);
    // The reopened sheet reads the results saved with the formulas: A5 is 100+3, from the value
    // written over A2.
    auto again = app_->Workbooks()->Open(file_.string())->Sheets()->Item(2);
    EXPECT_EQ(again->Range("A5")->Value(), CellValue::Number(103));
    EXPECT_EQ(again->Range("A4")->Formula(), "=A3+1");
}

TEST_F(Formulas, PrecisionAsDisplayedKeepsTheStoredResultOfWhatCannotBeComputed) {
    // Style 1 applies custom format 164, "0.0", to A1 and B1; C1 has no style and so shows
    // General.
    Open(XlsxFixture()
             .Sheet("S", R"(<row r="1"><c r="A1" s="1"><v>1.26</v></c><c r="B1" s="1"><f>FANCY(A1)</f><v>2.54</v></c>)"
                         R"(<c r="C1"><f>A1*2</f><v>2.52</v></c></row>)")
             .Styles(R"(<numFmt numFmtId="164" formatCode="0.0"/>)", R"(<xf numFmtId="0"/><xf numFmtId="164"/>)"));
    // Precision as displayed is turned on after opening and rounds values to what their formats
    // show.
    book_->SetPrecisionAsDisplayed(true);
    EXPECT_EQ(Value(1, "A1"), CellValue::Number(1.3));
    EXPECT_EQ(Value(1, "B1"), CellValue::Number(2.5));  // stored, rounded as shown
    // C1 is General and not rounded itself; its 2.6 comes from A1's rounded 1.3 times 2.
    EXPECT_EQ(Value(1, "C1"), CellValue::Number(2.6));  // computed from 1.3
}

TEST_F(Formulas, ALongChainIsComputedWithoutExhaustingTheStack) {
    // A1 = A2+1, A2 = A3+1, ..., A5000 = 1: each cell needs the next.
    std::string rows;
    // 5000 cells in one chain, so computing A1 recursively would nest once per cell.
    const int n = 5000;
    for (int r = 1; r < n; ++r)
        rows += "<row r=\"" + std::to_string(r) + "\"><c r=\"A" + std::to_string(r) + "\"><f>A" +
                std::to_string(r + 1) + "+1</f></c></row>";
    // The last cell is a plain value, the only one the chain does not need to compute.
    rows += "<row r=\"5000\"><c r=\"A5000\"><v>1</v></c></row>";
    Open(XlsxFixture().Sheet("Chain", rows));
    // 1 plus 4999 additions of 1 gives 5000.
    EXPECT_EQ(Value(1, "A1"), CellValue::Number(n));
    book_->Sheets()->Item(1)->Range("A5000")->SetValue(CellValue::Number(11));
    // Changing the far end of the chain brings A1 to 11+4999.
    EXPECT_EQ(Value(1, "A1"), CellValue::Number(n + 10));
}

TEST_F(Formulas, LongFormulasInChainsAreComputedAndOverlongOnesAreNot) {
    // Each of A1:A5 adds 3000 ones to the cell below: evaluations nest
    // 15000 levels deep, computed from the deepest cell outward.
    std::string ones;
    // Each "+1" adds two characters, so ones is 6000 characters long.
    for (int i = 0; i < 3000; ++i) ones += "+1";
    std::vector<std::string> formulas;
    // Row r adds its 3000 ones to row r+1, so A1 is five times 3000 plus A6.
    for (int r = 1; r <= 5; ++r) formulas.push_back("A" + std::to_string(r + 1) + ones);
    formulas.push_back("0");
    // A7 is "1" followed by 12000 characters of "+1".
    formulas.push_back("1" + ones + ones);  // longer than a formula can be
    Open(XlsxFixture().Sheet("S", FormulaRows(formulas)));
    EXPECT_EQ(Value(1, "A1"), CellValue::Number(15000));
    EXPECT_EQ(Value(1, "A7"), CellValue());
}

TEST_F(Formulas, FormulaTextIsNotComputedWhenItIsNotA1Syntax) {
    // An array constant, a table reference, a space intersection, an unclosed parenthesis and an
    // unclosed string: none gets a value.
    Open(XlsxFixture().Sheet("S", FormulaRows({"SUM({1,2})", "Table1[Amount]", "A1:A2 B1:B2", "SUM(1", "\"open"})));
    for (const char* cell : {"A1", "A2", "A3", "A4", "A5"}) EXPECT_EQ(Value(1, cell), CellValue()) << cell;
}

}  // namespace
