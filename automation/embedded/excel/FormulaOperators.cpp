/*
 * Applies formula operators to single values that are already evaluated. ApplyBinary returns the
 * first failing operand, then sends & through ToText, the six comparisons through CompareValues,
 * and arithmetic through ToNumber and Arithmetic. ApplyUnary and ApplyPercent convert with
 * ToNumber. Comparisons convert nothing, so a number and a text are never equal: 1 = "1" is FALSE.
 */
#include "automation/embedded/excel/FormulaOperators.h"

#include <cctype>
#include <cmath>

namespace dorvane::embedded::excel {

namespace {

using Kind = FormulaValue::Kind;

// Numbers rank below texts, and texts below logical values, so 5 < "a" and "z" < TRUE are both
// TRUE.
int TypeRank(const FormulaValue& value) {
    switch (value.kind) {
    case Kind::Number: return 0;
    case Kind::Text: return 1;
    default: return 2;  // Boolean
    }
}

// A blank takes the type of the value it is compared with.
FormulaValue BlankLike(const FormulaValue& other) {
    switch (other.kind) {
    case Kind::Text: return FormulaValue::Text("");
    case Kind::Boolean: return FormulaValue::Boolean(false);
    default: return FormulaValue::Number(0);
    }
}

// Compares byte by byte after tolower. When one text is a prefix of the other, the shorter comes
// first: "AB" < "abc".
int CompareTexts(const std::string& a, const std::string& b) {
    std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        int x = std::tolower(static_cast<unsigned char>(a[i])), y = std::tolower(static_cast<unsigned char>(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

// Any operator that is not =, <>, <, > or <= falls to the last case, >=.
FormulaValue Compare(std::string_view op, const FormulaValue& left, const FormulaValue& right) {
    int order = CompareValues(left, right);
    bool result = op == "=" ? order == 0 : op == "<>" ? order != 0 : op == "<" ? order < 0
                : op == ">" ? order > 0 : op == "<=" ? order <= 0 : order >= 0;
    return FormulaValue::Boolean(result);
}

FormulaValue Arithmetic(char op, double a, double b) {
    switch (op) {
    case '+': return FormulaValue::Number(a + b);
    case '-': return FormulaValue::Number(a - b);
    case '*': return FormulaValue::Number(a * b);
    case '/': return b == 0 ? FormulaValue::Error("#DIV/0!") : FormulaValue::Number(a / b);
    default:
        // For ^, 0^0 is #NUM! and 0 raised to a negative power is #DIV/0!. Both are checked before
        // pow is called.
        if (a == 0 && b == 0) return FormulaValue::Error("#NUM!");
        if (a == 0 && b < 0) return FormulaValue::Error("#DIV/0!");
        return FormulaValue::Number(std::pow(a, b));  // NaN (negative root) is #NUM!
    }
}

}  // namespace

int CompareValues(const FormulaValue& left, const FormulaValue& right) {
    // Two blanks are equal. Otherwise a blank becomes 0, "" or FALSE, so blank = "" and blank = 0
    // are both TRUE.
    if (left.kind == Kind::Blank && right.kind == Kind::Blank) return 0;
    if (left.kind == Kind::Blank) return CompareValues(BlankLike(right), right);
    if (right.kind == Kind::Blank) return CompareValues(left, BlankLike(left));
    int a = TypeRank(left), b = TypeRank(right);
    if (a != b) return a < b ? -1 : 1;
    if (left.kind == Kind::Number) return left.number == right.number ? 0 : left.number < right.number ? -1 : 1;
    if (left.kind == Kind::Text) return CompareTexts(left.text, right.text);
    return left.boolean == right.boolean ? 0 : left.boolean ? 1 : -1;
}

FormulaValue ApplyBinary(std::string_view op, const FormulaValue& left, const FormulaValue& right) {
    if (left.Fails()) return left;
    if (right.Fails()) return right;
    if (op == "&") {
        FormulaValue a = ToText(left), b = ToText(right);
        if (a.Fails()) return a;
        if (b.Fails()) return b;
        return FormulaValue::Text(a.text + b.text);
    }
    // The only two-character operators are <=, >= and <>.
    if (op.size() == 2 || op == "=" || op == "<" || op == ">") return Compare(op, left, right);
    FormulaValue a = ToNumber(left), b = ToNumber(right);
    if (a.Fails()) return a;
    if (b.Fails()) return b;
    return Arithmetic(op[0], a.number, b.number);
}

FormulaValue ApplyUnary(std::string_view op, const FormulaValue& operand) {
    // Unary plus returns its operand unconverted, so +"a" stays text. Minus converts: -"3" is -3.
    if (op == "+") return operand;
    FormulaValue number = ToNumber(operand);
    if (number.Fails()) return number;
    return FormulaValue::Number(-number.number);
}

FormulaValue ApplyPercent(const FormulaValue& operand) {
    FormulaValue number = ToNumber(operand);
    if (number.Fails()) return number;
    // 50% is 0.5.
    return FormulaValue::Number(number.number / 100);
}

}  // namespace dorvane::embedded::excel
