// The calculation against the results Excel and other programs stored in
// the corpus workbooks: every formula loses its stored result in memory,
// the workbook is computed again, and each formula whose functions the
// calculation knows must give the stored result.

#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <map>
#include <set>
#include <sstream>

#include "automation/embedded/excel/FormulaEvaluator.h"
#include "automation/embedded/excel/WorkbookCalculation.h"
#include "automation/embedded/excel/WorkbookDocument.h"
#include "automation/embedded/excel/XlsImport.h"
#include "platform/Paths.h"
#include "tests/common/TestSupport.h"

using namespace dorvane::embedded::excel;
using dorvane::excel::CellValue;

namespace {

struct StoredFormula {
    int sheet, row, column;
    std::string text;
    CellValue stored;
};

bool OnlyKnownFunctions(const FormulaNode& node) {
    if (node.kind == FormulaNode::Kind::Function && !IsSupportedFunction(node.text)) return false;
    if (node.kind == FormulaNode::Kind::Reference && node.reference.external) return false;
    for (const auto& operand : node.operands)
        if (!OnlyKnownFunctions(*operand)) return false;
    return true;
}

bool Agree(const CellValue& stored, const CellValue& computed) {
    bool numbers = (stored.kind() == CellValue::Kind::Number || stored.kind() == CellValue::Kind::Date) &&
                   (computed.kind() == CellValue::Kind::Number || computed.kind() == CellValue::Kind::Date);
    if (!numbers) return stored == computed;
    double a = stored.AsNumber(), b = computed.AsNumber();
    return std::fabs(a - b) <= 1e-9 * std::max({1.0, std::fabs(a), std::fabs(b)});
}

std::string Shown(const CellValue& value) {
    std::ostringstream out;
    switch (value.kind()) {
    case CellValue::Kind::Empty: out << "(no value)"; break;
    case CellValue::Kind::Number:
    case CellValue::Kind::Date: out.precision(17); out << value.AsNumber(); break;
    case CellValue::Kind::Boolean: out << (value.AsBoolean() ? "TRUE" : "FALSE"); break;
    default: out << '"' << value.AsText() << '"';
    }
    return out.str();
}

struct Figures {
    int formulas = 0, known = 0, agree = 0;
};

// Formulas of the corpus whose stored result is, by design, not the
// calculation's: a cell that refers to itself has no value here, where
// the program that wrote the file stored #VALUE!.
const std::set<std::string> kCircular = {"poi_bug67784.xlsx Sheet1!A9"};
// Excel 97 stored TRUE for AND("1",1) and 0 for SUMPRODUCT over texts,
// where later versions (the .xlsx twin of the workbook) store #VALUE!, as
// the calculation computes.
const std::set<std::string> kOlderExcel = {"poi_FormulaEvalTestData.xls EverythingTests!J136",
                                           "poi_FormulaEvalTestData.xls EverythingTests!J1368"};

// Functions met that the calculation does not know, and formulas not read.
std::map<std::string, int> unknownFunctions;

void CountUnknown(const FormulaNode& node) {
    if (node.kind == FormulaNode::Kind::Function && !IsSupportedFunction(node.text)) ++unknownFunctions[node.text];
    for (const auto& operand : node.operands) CountUnknown(*operand);
}

// Strips the stored results of the formulas of one workbook, computes it
// again and compares.
Figures Check(const std::filesystem::path& file, std::vector<std::string>& disagreements) {
    auto document = file.extension() == ".xls" ? ImportXls(dorvane::platform::ReadFile(file), file, "test")
                                                : WorkbookDocument::Open(file, "test");
    std::vector<StoredFormula> formulas;
    for (int s = 0; s < static_cast<int>(document->Sheets().size()); ++s) {
        WorksheetXml* grid = document->Sheets()[static_cast<std::size_t>(s)].cells.get();
        if (!grid || !grid->HasFormulas()) continue;
        const Names& names = grid->names();
        grid->ForEachCellIn({1, 1, kMaxRows, kMaxColumns}, [&](int row, int column, pugi::xml_node c) {
            pugi::xml_node f = names.Child(c, "f");
            std::string_view type = f.attribute("t").value();
            if (!f || !names.Child(c, "v") || type == "array" || type == "dataTable") return;
            formulas.push_back({s, row, column, document->Calculation().FormulaText(s, row, column),
                                ReadCell(c, names, document->Context())});
        });
    }
    for (const auto& formula : formulas) {
        WorksheetXml& grid = *document->Sheets()[static_cast<std::size_t>(formula.sheet)].cells;
        WriteFormulaResult(grid.Find(formula.row, formula.column), grid.names(), std::nullopt);
    }
    document->Calculation().ComputeMissing();
    Figures figures;
    for (const auto& formula : formulas) {
        ++figures.formulas;
        auto tree = ParseFormula(formula.text);
        if (!tree) ++unknownFunctions["(not read)"];
        if (tree) CountUnknown(*tree);
        if (!tree || !OnlyKnownFunctions(*tree)) continue;
        ++figures.known;
        WorksheetXml& grid = *document->Sheets()[static_cast<std::size_t>(formula.sheet)].cells;
        CellValue computed = ReadCell(grid.Find(formula.row, formula.column), grid.names(), document->Context());
        std::string where = file.filename().string() + " " +
                            document->Sheets()[static_cast<std::size_t>(formula.sheet)].name + "!" +
                            CellReference(formula.row, formula.column);
        if (Agree(formula.stored, computed) || (kCircular.count(where) && computed.IsEmpty()) ||
            (kOlderExcel.count(where) && computed == CellValue::Error("#VALUE!"))) {
            ++figures.agree;
            continue;
        }
        disagreements.push_back(where + " =" + formula.text + ": stored " +
                                Shown(formula.stored) + ", computed " + Shown(computed));
    }
    return figures;
}

void CheckAll(const std::string& folder) {
    auto corpus = dorvane::testing::CorpusDir();
    if (!corpus) GTEST_SKIP() << "corpus absent";
    Figures total;
    std::vector<std::string> disagreements;
    for (const auto& entry : std::filesystem::directory_iterator(*corpus / folder)) {
        if (entry.path().extension() != "." + folder) continue;
        Figures figures;
        try {
            figures = Check(entry.path(), disagreements);
        } catch (const std::exception&) {
            continue;  // a workbook the embedded Excel refuses (other tests cover those)
        }
        if (figures.formulas == 0) continue;
        std::cout << entry.path().filename().string() << ": " << figures.formulas << " formulas, " << figures.known
                  << " with known functions, " << figures.agree << " agree\n";
        total.formulas += figures.formulas;
        total.known += figures.known;
        total.agree += figures.agree;
    }
    std::cout << "all: " << total.formulas << " formulas, " << total.known << " with known functions, "
              << total.agree << " agree\n";
    for (const auto& line : disagreements) std::cout << "  " << line << "\n";
    std::cout << "not computed:";
    for (const auto& [name, count] : unknownFunctions) std::cout << " " << name << " " << count;
    std::cout << "\n";
    ::testing::Test::RecordProperty("formulas", total.formulas);
    ::testing::Test::RecordProperty("known", total.known);
    ::testing::Test::RecordProperty("agree", total.agree);
    EXPECT_GT(total.known, 0);
    EXPECT_EQ(total.agree, total.known);
}

TEST(FormulaCorpus, ComputedResultsAgreeWithTheStoredOnes) { CheckAll("xlsx"); }

// The formulas of the Excel 97-2003 workbooks, read from their tokens:
// their texts must compute to what Excel stored.
TEST(FormulaCorpus, XlsFormulasReadFromTokensComputeToTheStoredResults) { CheckAll("xls"); }

}  // namespace
