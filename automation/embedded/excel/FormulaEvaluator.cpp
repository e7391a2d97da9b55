/*
 * Turns a parsed formula tree into a value at one cell, place_. Literals become values, references
 * become areas on sheets found by name, names evaluate their own formulas, and functions go to
 * CallFunction. Operators see only single values, which Single draws from a reference by its one
 * cell or by implicit intersection with place_'s row or column.
 */
#include "automation/embedded/excel/FormulaEvaluator.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "automation/embedded/excel/FormulaOperators.h"

namespace dorvane::embedded::excel {

namespace {

// Names whose formulas use names, deeper than this, give no value.
constexpr int kMaxNameDepth = 16;

}  // namespace

FormulaValue FormulaEvaluator::Result(const FormulaNode& formula) {
    // A reference is narrowed to one value and a blank becomes 0, so =A1 with A1 empty gives 0.
    FormulaValue value = Single(Evaluate(formula));
    return value.kind == FormulaValue::Kind::Blank ? FormulaValue::Number(0) : value;
}

FormulaValue FormulaEvaluator::Evaluate(const FormulaNode& node) {
    using Kind = FormulaNode::Kind;
    switch (node.kind) {
    case Kind::Number: return FormulaValue::Number(node.number);
    case Kind::Text: return FormulaValue::Text(node.text);
    case Kind::Boolean: return FormulaValue::Boolean(node.boolean);
    case Kind::Error: return FormulaValue::Error(node.text);
    case Kind::Reference: return Reference(node.reference);
    case Kind::Name: return Name(node.text);
    case Kind::Function: return CallFunction(node, *this);
    case Kind::Unary: return ApplyUnary(node.text, Single(*node.operands[0]));
    // Operands are narrowed first, so a range operand gives one cell or #VALUE!.
    case Kind::Binary: return ApplyBinary(node.text, Single(*node.operands[0]), Single(*node.operands[1]));
    case Kind::Percent: return ApplyPercent(Single(*node.operands[0]));
    case Kind::Missing: return FormulaValue::Blank();
    }
    return FormulaValue::None();
}

FormulaValue FormulaEvaluator::Reference(const FormulaReference& reference) {
    if (reference.external) return FormulaValue::None();
    // Without a sheet name the reference stays on the formula's own sheet.
    int first = place_.sheet, last = place_.sheet;
    if (!reference.firstSheet.empty()) {
        auto a = cells_.SheetIndex(reference.firstSheet);
        auto b = cells_.SheetIndex(reference.lastSheet);
        // A sheet this workbook does not have: the link cannot be followed.
        if (!a || !b) return FormulaValue::None();
        // The two sheets are put in index order, so a span named in either order covers the same
        // sheets.
        first = std::min(*a, *b);
        last = std::max(*a, *b);
    }
    return FormulaValue::Reference({SheetArea{first, last, reference.area}});
}

FormulaValue FormulaEvaluator::Name(const std::string& name) {
    const FormulaNode* formula = cells_.DefinedName(name, place_.sheet);
    if (!formula) return FormulaValue::Error("#NAME?");
    // The depth counter stops names that reach themselves, directly or through others; past 16
    // levels a name gives no value.
    if (nameDepth_ >= kMaxNameDepth) return FormulaValue::None();
    ++nameDepth_;
    FormulaValue value = Evaluate(*formula);
    --nameDepth_;
    return value;
}

FormulaValue FormulaEvaluator::Single(const FormulaValue& value) {
    if (value.kind != FormulaValue::Kind::Reference) return value;
    if (value.areas.size() != 1 || value.areas[0].firstSheet != value.areas[0].lastSheet)
        return FormulaValue::Error("#VALUE!");
    const SheetArea& at = value.areas[0];
    const CellArea& area = at.area;
    if (area.CellCount() == 1) return cells_.Cell(at.firstSheet, area.top, area.left);
    // Implicit intersection: the cell of a column in the formula's row, or
    // of a row in the formula's column.
    if (area.left == area.right && area.top <= place_.row && place_.row <= area.bottom)
        return cells_.Cell(at.firstSheet, place_.row, area.left);
    if (area.top == area.bottom && area.left <= place_.column && place_.column <= area.right)
        return cells_.Cell(at.firstSheet, area.top, place_.column);
    return FormulaValue::Error("#VALUE!");
}

void FormulaEvaluator::ForEachCell(const FormulaValue& reference, const std::function<void(const FormulaValue&)>& f) {
    for (const SheetArea& at : reference.areas)
        for (int sheet = at.firstSheet; sheet <= at.lastSheet; ++sheet)
            cells_.ForEachCell(sheet, at.area, [&](int, int, const FormulaValue& value) { f(value); });
}

}  // namespace dorvane::embedded::excel
