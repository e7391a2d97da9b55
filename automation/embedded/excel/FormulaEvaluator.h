#pragma once

// Evaluating a formula's tree at its cell: operators with Excel's
// coercions, references resolved against the workbook's sheets, defined
// names, and the functions of FormulaFunctions.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "automation/embedded/excel/FormulaParser.h"
#include "automation/embedded/excel/FormulaValue.h"

namespace dorvane::embedded::excel {

// The workbook as a formula sees it.
class FormulaCells {
public:
    virtual ~FormulaCells() = default;
    // A cell's value: Blank, Number, Text, Boolean, Error or None.
    virtual FormulaValue Cell(int sheet, int row, int column) = 0;
    // Calls f(row, column, value) for the cells present in the area, row
    // by row (blank cells may be left out).
    virtual void ForEachCell(int sheet, const CellArea& area,
                             const std::function<void(int, int, const FormulaValue&)>& f) = 0;
    // The area of a sheet that holds cells; nothing for an empty sheet.
    virtual std::optional<CellArea> UsedArea(int sheet) = 0;
    // A worksheet's position by name (case-insensitive); nothing when none.
    virtual std::optional<int> SheetIndex(std::string_view name) = 0;
    // A defined name's formula, as seen from `sheet`; null when undefined.
    virtual const FormulaNode* DefinedName(std::string_view name, int sheet) = 0;
};

// Where the formula stands: its sheet position and cell.
struct FormulaPlace {
    int sheet = 0;
    int row = 1;
    int column = 1;
};

class FormulaEvaluator {
public:
    FormulaEvaluator(FormulaCells& cells, FormulaPlace place) : cells_(cells), place_(place) {}

    // The formula's result as a cell holds it (a reference gives the value
    // of its cell; a blank gives 0).
    FormulaValue Result(const FormulaNode& formula);

    // A part's value; may be a Reference.
    FormulaValue Evaluate(const FormulaNode& node);
    // A part's value as one value: a reference to one cell gives that
    // cell's value; to several, the one in the formula's row or column.
    FormulaValue Single(const FormulaNode& node) { return Single(Evaluate(node)); }
    FormulaValue Single(const FormulaValue& value);
    // The references' cells present, one by one, for functions over ranges.
    void ForEachCell(const FormulaValue& reference, const std::function<void(const FormulaValue&)>& f);

    FormulaCells& Cells() { return cells_; }
    const FormulaPlace& Place() const { return place_; }

private:
    FormulaValue Reference(const FormulaReference& reference);
    FormulaValue Name(const std::string& name);
    FormulaValue Unary(const FormulaNode& node);
    FormulaValue Binary(const FormulaNode& node);
    FormulaValue Percent(const FormulaNode& node);

    FormulaCells& cells_;
    FormulaPlace place_;
    int nameDepth_ = 0;
};

// A function's value; None for a function the calculation does not know.
FormulaValue CallFunction(const FormulaNode& call, FormulaEvaluator& evaluator);
// Whether CallFunction knows the function (upper-case name).
bool IsSupportedFunction(std::string_view name);

}  // namespace dorvane::embedded::excel
