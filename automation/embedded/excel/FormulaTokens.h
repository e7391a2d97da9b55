#pragma once

// Splitting a formula's text into tokens: numbers, texts, error codes,
// references (with their sheet prefix), names, function names, operators
// and punctuation.

#include <string>
#include <string_view>
#include <vector>

#include "automation/embedded/excel/FormulaParser.h"

namespace dorvane::embedded::excel {

struct FormulaToken {
    enum class Kind { Number, Text, Error, Reference, Name, Function, Operator, Open, Close, Comma, End };

    Kind kind = Kind::End;
    std::string text;  // text, error code, name, function name or operator
    double number = 0;
    FormulaReference reference;
};

// The tokens, ending with End; nothing when the text holds something the
// tokenizer does not read (array constants, structured references, ...).
std::optional<std::vector<FormulaToken>> TokenizeFormula(std::string_view formula);

}  // namespace dorvane::embedded::excel
