#pragma once

// The operators on single values, with Excel's conversions and errors:
// arithmetic (+ - * / ^), text joining (&), comparisons, unary signs and
// the percent sign.

#include <string_view>

#include "automation/embedded/excel/FormulaValue.h"

namespace dorvane::embedded::excel {

FormulaValue ApplyBinary(std::string_view op, const FormulaValue& left, const FormulaValue& right);
FormulaValue ApplyUnary(std::string_view op, const FormulaValue& operand);
FormulaValue ApplyPercent(const FormulaValue& operand);

// Excel's order of single values: -1, 0 or 1. Numbers sort before texts
// before logical values; texts compare without regard to case; a blank
// is 0, "" or FALSE as the other side asks.
int CompareValues(const FormulaValue& left, const FormulaValue& right);

}  // namespace dorvane::embedded::excel
