#pragma once

// The worksheet functions the calculation knows, and the helpers the
// functions over ranges and conditions share.

#include <string_view>
#include <vector>

#include "automation/embedded/excel/FormulaEvaluator.h"

namespace dorvane::embedded::excel {

// The names of the functions CallFunction computes, in upper case.
const std::vector<std::string_view>& SupportedFunctions();

// SUMIF and SUMPRODUCT (FormulaConditions.cpp).
using FormulaArguments = std::vector<std::unique_ptr<FormulaNode>>;
FormulaValue SumIf(const FormulaArguments& arguments, FormulaEvaluator& evaluator);
FormulaValue SumProduct(const FormulaArguments& arguments, FormulaEvaluator& evaluator);

// Rounds to `digits` decimal places (negative: to tens, hundreds...) the
// way Excel does, on the number's 15 significant decimal digits: half
// away from zero (ROUND), away from zero (ROUNDUP), toward zero
// (ROUNDDOWN).
enum class Rounding { Nearest, Up, Down };
double RoundDecimal(double number, int digits, Rounding rounding);

}  // namespace dorvane::embedded::excel
