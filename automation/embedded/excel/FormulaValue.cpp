/*
 * Builds formula values and converts between kinds the way Excel does when a number, text or
 * logical value is wanted. Number is the gate for numeric results: it turns non-finite input into
 * #NUM! and folds negative zero, and ToNumber and ToBoolean build their results through these
 * constructors. ToText writes numbers with NumberAsText, which prints through printf's %G and then
 * reshapes the exponent. Each conversion passes errors and None through unchanged and answers a
 * Reference with #VALUE!.
 */
#include "automation/embedded/excel/FormulaValue.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/TextNumber.h"

namespace dorvane::embedded::excel {

namespace {

std::string Upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

// "12", " 1,234.5 ", "50%", "1e3": the number Excel reads in a text used
// where a number is wanted.
std::optional<double> NumberFromText(const std::string& text) {
    // Only trailing spaces are trimmed here, so that a final '%' can be seen; the rest of the
    // reading is left to platform::ParseNumber. Example: "50% " loses its space, then the '%', and
    // "50" gives 50 / 100 = 0.5.
    std::string trimmed = text;
    while (!trimmed.empty() && trimmed.back() == ' ') trimmed.pop_back();
    bool percent = !trimmed.empty() && trimmed.back() == '%';
    if (percent) trimmed.pop_back();
    auto number = platform::ParseNumber(trimmed);
    if (!number) return std::nullopt;
    return percent ? *number / 100 : *number;
}

}  // namespace

FormulaValue FormulaValue::Number(double n) {
    if (!std::isfinite(n)) return Error("#NUM!");
    FormulaValue value;
    value.kind = Kind::Number;
    // -0.0 compares equal to 0, so it is replaced by +0 and is never written as "-0".
    value.number = n == 0 ? 0 : n;  // no negative zero
    return value;
}

FormulaValue ToNumber(const FormulaValue& value) {
    switch (value.kind) {
    case FormulaValue::Kind::Blank: return FormulaValue::Number(0);
    case FormulaValue::Kind::Number: return value;
    case FormulaValue::Kind::Boolean: return FormulaValue::Number(value.boolean ? 1 : 0);
    case FormulaValue::Kind::Text: {
        auto number = NumberFromText(value.text);
        return number ? FormulaValue::Number(*number) : FormulaValue::Error("#VALUE!");
    }
    case FormulaValue::Kind::Reference: return FormulaValue::Error("#VALUE!");
    default: return value;
    }
}

FormulaValue ToText(const FormulaValue& value) {
    switch (value.kind) {
    case FormulaValue::Kind::Blank: return FormulaValue::Text("");
    case FormulaValue::Kind::Number: return FormulaValue::Text(NumberAsText(value.number));
    case FormulaValue::Kind::Boolean: return FormulaValue::Text(value.boolean ? "TRUE" : "FALSE");
    case FormulaValue::Kind::Text: return value;
    case FormulaValue::Kind::Reference: return FormulaValue::Error("#VALUE!");
    default: return value;
    }
}

FormulaValue ToBoolean(const FormulaValue& value) {
    switch (value.kind) {
    case FormulaValue::Kind::Blank: return FormulaValue::Boolean(false);
    case FormulaValue::Kind::Number: return FormulaValue::Boolean(value.number != 0);
    case FormulaValue::Kind::Boolean: return value;
    case FormulaValue::Kind::Text: {
        // The comparison ignores case, so "true" and "False" convert, while "yes" or "1" give
        // #VALUE!.
        std::string upper = Upper(value.text);
        if (upper == "TRUE" || upper == "FALSE") return FormulaValue::Boolean(upper == "TRUE");
        return FormulaValue::Error("#VALUE!");
    }
    case FormulaValue::Kind::Reference: return FormulaValue::Error("#VALUE!");
    default: return value;
    }
}

std::string NumberAsText(double number) {
    char buffer[40];
    // %.15G gives at most 15 significant digits and an upper-case E. The exponent is then reshaped
    // to at least two digits and no extra leading zeros: "E+020" becomes E+20, and a single digit
    // is padded.
    std::snprintf(buffer, sizeof buffer, "%.15G", number);
    std::string text = buffer;
    auto e = text.find('E');
    std::string mantissa = text.substr(0, e);
    if (mantissa.find('.') != std::string::npos) {
        while (mantissa.back() == '0') mantissa.pop_back();
        if (mantissa.back() == '.') mantissa.pop_back();
    }
    if (e == std::string::npos) return mantissa;
    // Excel writes at least two exponent digits: 1E+20, 1.5E-07.
    std::string exponent = text.substr(e + 1);
    char sign = exponent[0];
    std::string digits = exponent.substr(1);
    while (digits.size() > 2 && digits.front() == '0') digits.erase(digits.begin());
    if (digits.size() < 2) digits.insert(digits.begin(), '0');
    return mantissa + "E" + sign + digits;
}

}  // namespace dorvane::embedded::excel
