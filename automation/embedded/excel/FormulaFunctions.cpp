// SUM, AVERAGE, MIN, MAX, COUNT, COUNTA, ROUND, ROUNDUP, ROUNDDOWN, ABS,
// INT, MOD, TRUNC, IF, AND, OR, NOT, IFERROR, TRUE, FALSE and the plain
// mathematical functions (SQRT, EXP, LN, LOG10, SIGN, SIN, COS, TAN,
// RADIANS, DEGREES, PI), with Excel's rules for what
// their arguments count: in a range, only numbers (and, for AND and OR,
// logical values) count and texts are left out; a value given directly is
// converted (TRUE is 1, "3" is 3, "a" is #VALUE!).

#include "automation/embedded/excel/FormulaFunctions.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

namespace dorvane::embedded::excel {

namespace {

using Kind = FormulaValue::Kind;
using Arguments = FormulaArguments;

// The numbers of the arguments, by the rules above; the first error met
// is returned.
std::optional<FormulaValue> CollectNumbers(const Arguments& arguments, FormulaEvaluator& ev, std::vector<double>& out) {
    // Holds the first failing cell of the current range. ForEachCell cannot be stopped early, so
    // the cells after it are passed over by checking this.
    std::optional<FormulaValue> failure;
    for (const auto& argument : arguments) {
        FormulaValue value = ev.Evaluate(*argument);
        // A range follows Excel's range rule: only Number cells are taken, and Text, Boolean and
        // blank cells are passed over. SUM(A1:A3) over 1, "2" and TRUE is 1.
        if (value.kind == Kind::Reference) {
            ev.ForEachCell(value, [&](const FormulaValue& cell) {
                if (failure) return;
                if (cell.Fails()) failure = cell;
                else if (cell.kind == Kind::Number) out.push_back(cell.number);
            });
            if (failure) return failure;
            continue;
        }
        // A value given directly is converted, so SUM(1, "2", TRUE) is 4. SUM(1, "a") returns the
        // #VALUE! that ToNumber gives.
        FormulaValue number = ToNumber(value);
        if (number.Fails()) return number;
        out.push_back(number.number);
    }
    return std::nullopt;
}

// SUM, AVERAGE, MIN and MAX over what CollectNumbers gathers. An error anywhere in the arguments
// is the result. With no numbers, SUM, MIN and MAX give 0 and AVERAGE gives #DIV/0!.
FormulaValue Aggregate(const Arguments& arguments, FormulaEvaluator& ev, std::string_view name) {
    std::vector<double> numbers;
    if (auto failure = CollectNumbers(arguments, ev, numbers)) return *failure;
    if (name == "SUM" || name == "AVERAGE") {
        double sum = 0;
        for (double n : numbers) sum += n;
        if (name == "SUM") return FormulaValue::Number(sum);
        // AVERAGE with nothing countable would divide by zero: AVERAGE(A1:A3) over three texts is
        // #DIV/0!.
        if (numbers.empty()) return FormulaValue::Error("#DIV/0!");
        // Example: AVERAGE(2, 4, 9) sums to 15 over 3 numbers and gives 5.
        return FormulaValue::Number(sum / static_cast<double>(numbers.size()));
    }
    // MIN and MAX over no numbers are 0, not an error.
    if (numbers.empty()) return FormulaValue::Number(0);
    return FormulaValue::Number(name == "MIN" ? *std::min_element(numbers.begin(), numbers.end())
                                              : *std::max_element(numbers.begin(), numbers.end()));
}

// COUNT counts numbers (and, given directly, what converts to one); COUNTA
// every value that is not blank, errors included.
FormulaValue Count(const Arguments& arguments, FormulaEvaluator& ev, bool all) {
    // Kept as a double because the result is a Number value.
    double count = 0;
    for (const auto& argument : arguments) {
        FormulaValue value = ev.Evaluate(*argument);
        if (value.kind == Kind::Reference) {
            // In a range, COUNT takes only Number cells and COUNTA takes every non-Blank cell.
            // Error cells are counted, never returned, and a text that looks like a number is not
            // counted by COUNT here.
            ev.ForEachCell(value, [&](const FormulaValue& cell) {
                if (all ? cell.kind != Kind::Blank : cell.kind == Kind::Number) ++count;
            });
        } else if (all || !ToNumber(value).Fails()) {
            ++count;
        }
    }
    return FormulaValue::Number(count);
}

// A single number from an argument, or the failure to pass on.
FormulaValue NumberArgument(const FormulaNode& argument, FormulaEvaluator& ev) {
    // Single first reduces a reference to one value, so a range gives the cell in the formula's
    // row or column. ToNumber then turns it into a number or returns an error.
    return ToNumber(ev.Single(argument));
}

// Serves ROUND, ROUNDUP, ROUNDDOWN and two-argument TRUNC. It needs exactly two arguments and
// otherwise gives None, the same result as an unknown function. An error in the number is returned
// before an error in the digits.
FormulaValue Round(const Arguments& arguments, FormulaEvaluator& ev, Rounding rounding) {
    if (arguments.size() != 2) return FormulaValue::None();
    FormulaValue number = NumberArgument(*arguments[0], ev);
    if (number.Fails()) return number;
    FormulaValue digits = NumberArgument(*arguments[1], ev);
    if (digits.Fails()) return digits;
    // Digits are truncated toward zero (2.7 becomes 2, -1.5 becomes -1) and clamped to plus or
    // minus 400, which keeps the conversion to int in range.
    int places = static_cast<int>(std::clamp(std::trunc(digits.number), -400.0, 400.0));
    return FormulaValue::Number(RoundDecimal(number.number, places, rounding));
}

// Functions of one number need exactly one argument and otherwise give None. f receives the
// converted number, so ABS("-3") is 3.
FormulaValue OneNumber(const Arguments& arguments, FormulaEvaluator& ev, double (*f)(double)) {
    if (arguments.size() != 1) return FormulaValue::None();
    FormulaValue number = NumberArgument(*arguments[0], ev);
    if (number.Fails()) return number;
    return FormulaValue::Number(f(number.number));
}

// TRUNC(number, [digits]): toward zero.
FormulaValue Trunc(const Arguments& arguments, FormulaEvaluator& ev) {
    // TRUNC(2.7) is 2 and TRUNC(-2.7) is -2. With digits, TRUNC(x, d) is ROUNDDOWN(x, d). Any
    // other argument count reaches Round's size check and gives None.
    if (arguments.size() == 1) return OneNumber(arguments, ev, [](double n) { return std::trunc(n); });
    return Round(arguments, ev, Rounding::Down);
}

// The result takes the divisor's sign through n − d·floor(n/d). MOD(-3, 2) is -3 − 2·(−2) = 1, and
// MOD(3, -2) is 3 − (−2)·(−2) = −1.
FormulaValue Mod(const Arguments& arguments, FormulaEvaluator& ev) {
    if (arguments.size() != 2) return FormulaValue::None();
    FormulaValue n = NumberArgument(*arguments[0], ev);
    if (n.Fails()) return n;
    FormulaValue d = NumberArgument(*arguments[1], ev);
    if (d.Fails()) return d;
    // Checked before dividing, so a zero divisor yields #DIV/0! instead of a floating-point
    // result.
    if (d.number == 0) return FormulaValue::Error("#DIV/0!");
    return FormulaValue::Number(n.number - d.number * std::floor(n.number / d.number));
}

// A branch's value: a left-out argument is 0.
FormulaValue Branch(const FormulaNode& argument, FormulaEvaluator& ev) {
    // A left-out branch gives 0 rather than a blank: IF(A1,,2) with A1 true is 0.
    if (argument.kind == FormulaNode::Kind::Missing) return FormulaValue::Number(0);
    // Uses Evaluate, not Single, so IF and IFERROR can return a reference and leave its reduction
    // to the caller.
    return ev.Evaluate(argument);
}

// Only one branch is evaluated, so an error in the branch not taken never reaches the result.
FormulaValue If(const Arguments& arguments, FormulaEvaluator& ev) {
    if (arguments.size() < 2 || arguments.size() > 3) return FormulaValue::None();
    // The condition must reduce to one logical value. If ToBoolean rejects it, the error is
    // returned and neither branch is evaluated.
    FormulaValue condition = ToBoolean(ev.Single(*arguments[0]));
    if (condition.Fails()) return condition;
    if (condition.boolean) return Branch(*arguments[1], ev);
    // IF with no third argument gives FALSE when the condition is false.
    if (arguments.size() == 2) return FormulaValue::Boolean(false);
    return Branch(*arguments[2], ev);
}

// AND and OR: logical values and numbers count; in ranges texts and blanks
// are left out; with nothing to count the result is #VALUE!.
FormulaValue Logical(const Arguments& arguments, FormulaEvaluator& ev, bool all) {
    // result starts at the identity of the operation: true for AND, false for OR. any records
    // whether at least one value was taken.
    bool result = all, any = false;
    std::optional<FormulaValue> failure;
    auto take = [&](bool b) {
        any = true;
        result = all ? result && b : result || b;
    };
    for (const auto& argument : arguments) {
        FormulaValue value = ev.Evaluate(*argument);
        if (value.kind == Kind::Reference) {
            // Within a range only Number and Boolean cells count. The first error cell becomes the
            // result, and later cells are passed over.
            ev.ForEachCell(value, [&](const FormulaValue& cell) {
                if (failure) return;
                if (cell.Fails()) failure = cell;
                else if (cell.kind == Kind::Number || cell.kind == Kind::Boolean) take(ToBoolean(cell).boolean);
            });
            if (failure) return *failure;
            continue;
        }
        // A blank given directly is passed over, as it is in a range. A text given directly goes
        // to ToBoolean and may return its error.
        if (value.kind == Kind::Blank) continue;
        FormulaValue b = ToBoolean(value);
        if (b.Fails()) return b;
        take(b.boolean);
    }
    // AND(A1:A2) over two texts takes nothing and gives #VALUE!. AND(TRUE, A1:A2) over the same
    // cells gives TRUE.
    return any ? FormulaValue::Boolean(result) : FormulaValue::Error("#VALUE!");
}

FormulaValue Not(const Arguments& arguments, FormulaEvaluator& ev) {
    if (arguments.size() != 1) return FormulaValue::None();
    // The argument is reduced with Single, so NOT(A1:A3) reads the cell in the formula's row.
    FormulaValue b = ToBoolean(ev.Single(*arguments[0]));
    if (b.Fails()) return b;
    return FormulaValue::Boolean(!b.boolean);
}

FormulaValue IfError(const Arguments& arguments, FormulaEvaluator& ev) {
    if (arguments.size() != 2) return FormulaValue::None();
    FormulaValue value = ev.Single(*arguments[0]);
    // Only a value of kind Error is replaced. The fallback goes through Branch, so IFERROR(1/0,)
    // gives 0.
    if (value.kind == Kind::Error) return Branch(*arguments[1], ev);
    return value;
}

using Function = FormulaValue (*)(const Arguments&, FormulaEvaluator&);

// Built once, on the first call, and shared by CallFunction, IsSupportedFunction and
// SupportedFunctions. Keys are upper-case names and lookup is case-sensitive. Lambdas without
// captures convert to the Function pointer type.
const std::map<std::string_view, Function>& Functions() {
    static const std::map<std::string_view, Function> functions = {
        {"SUM", [](const Arguments& a, FormulaEvaluator& ev) { return Aggregate(a, ev, "SUM"); }},
        {"AVERAGE", [](const Arguments& a, FormulaEvaluator& ev) { return Aggregate(a, ev, "AVERAGE"); }},
        {"MIN", [](const Arguments& a, FormulaEvaluator& ev) { return Aggregate(a, ev, "MIN"); }},
        {"MAX", [](const Arguments& a, FormulaEvaluator& ev) { return Aggregate(a, ev, "MAX"); }},
        {"COUNT", [](const Arguments& a, FormulaEvaluator& ev) { return Count(a, ev, false); }},
        {"COUNTA", [](const Arguments& a, FormulaEvaluator& ev) { return Count(a, ev, true); }},
        {"ROUND", [](const Arguments& a, FormulaEvaluator& ev) { return Round(a, ev, Rounding::Nearest); }},
        {"ROUNDUP", [](const Arguments& a, FormulaEvaluator& ev) { return Round(a, ev, Rounding::Up); }},
        {"ROUNDDOWN", [](const Arguments& a, FormulaEvaluator& ev) { return Round(a, ev, Rounding::Down); }},
        {"ABS", [](const Arguments& a, FormulaEvaluator& ev) { return OneNumber(a, ev, [](double n) { return std::fabs(n); }); }},
        {"INT", [](const Arguments& a, FormulaEvaluator& ev) { return OneNumber(a, ev, [](double n) { return std::floor(n); }); }},
        {"MOD", Mod},
        {"TRUNC", Trunc},
        {"SQRT", [](const Arguments& a, FormulaEvaluator& ev) { return OneNumber(a, ev, [](double n) { return std::sqrt(n); }); }},
        {"EXP", [](const Arguments& a, FormulaEvaluator& ev) { return OneNumber(a, ev, [](double n) { return std::exp(n); }); }},
        {"LN", [](const Arguments& a, FormulaEvaluator& ev) { return OneNumber(a, ev, [](double n) { return std::log(n); }); }},
        {"LOG10", [](const Arguments& a, FormulaEvaluator& ev) { return OneNumber(a, ev, [](double n) { return std::log10(n); }); }},
        {"SIGN", [](const Arguments& a, FormulaEvaluator& ev) { return OneNumber(a, ev, [](double n) { return double((n > 0) - (n < 0)); }); }},
        {"SIN", [](const Arguments& a, FormulaEvaluator& ev) { return OneNumber(a, ev, [](double n) { return std::sin(n); }); }},
        {"COS", [](const Arguments& a, FormulaEvaluator& ev) { return OneNumber(a, ev, [](double n) { return std::cos(n); }); }},
        {"TAN", [](const Arguments& a, FormulaEvaluator& ev) { return OneNumber(a, ev, [](double n) { return std::tan(n); }); }},
        {"RADIANS", [](const Arguments& a, FormulaEvaluator& ev) { return OneNumber(a, ev, [](double n) { return n * M_PI / 180; }); }},
        {"DEGREES", [](const Arguments& a, FormulaEvaluator& ev) { return OneNumber(a, ev, [](double n) { return n * 180 / M_PI; }); }},
        {"PI", [](const Arguments& a, FormulaEvaluator&) { return a.empty() ? FormulaValue::Number(M_PI) : FormulaValue::None(); }},
        {"IF", If},
        {"AND", [](const Arguments& a, FormulaEvaluator& ev) { return Logical(a, ev, true); }},
        {"OR", [](const Arguments& a, FormulaEvaluator& ev) { return Logical(a, ev, false); }},
        {"NOT", Not},
        {"IFERROR", IfError},
        {"TRUE", [](const Arguments& a, FormulaEvaluator&) { return a.empty() ? FormulaValue::Boolean(true) : FormulaValue::None(); }},
        {"FALSE", [](const Arguments& a, FormulaEvaluator&) { return a.empty() ? FormulaValue::Boolean(false) : FormulaValue::None(); }},
        {"SUMIF", SumIf},
        {"SUMPRODUCT", SumProduct},
    };
    return functions;
}

}  // namespace

const std::vector<std::string_view>& SupportedFunctions() {
    // Taken from the map, so the list is in the map's sorted order and names exactly the functions
    // CallFunction computes.
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> list;
        for (const auto& [name, f] : Functions()) list.push_back(name);
        return list;
    }();
    return names;
}

bool IsSupportedFunction(std::string_view name) { return Functions().count(name) != 0; }

FormulaValue CallFunction(const FormulaNode& call, FormulaEvaluator& evaluator) {
    // call.text is matched as stored. The tokenizer has already upper-cased it and removed the
    // _XLFN. and _XLWS. prefixes.
    auto function = Functions().find(call.text);
    if (function == Functions().end()) return FormulaValue::None();
    // The function receives unevaluated argument nodes, so it can choose how, and whether, to
    // evaluate each one.
    return function->second(call.operands, evaluator);
}

// Rounds on decimal digits held as text, not with binary arithmetic. So 2.345 to 2 places is 2.35,
// even though the double stored is slightly below 2.345.
double RoundDecimal(double number, int digits, Rounding rounding) {
    // Zero, infinities and NaN have no digits to round and come back unchanged.
    if (number == 0 || !std::isfinite(number)) return number;
    // The 15 significant digits d.dddddddddddddd and the exponent.
    char buffer[40];
    // The sign is restored at the end. %.14e gives one digit, a point, 14 digits, 'e' and a signed
    // exponent, e.g. 2.34500000000000e+00.
    std::snprintf(buffer, sizeof buffer, "%.14e", std::fabs(number));
    // Skips the point at index 1. For the example, significant is 234500000000000.
    std::string significant = std::string(1, buffer[0]) + std::string(buffer + 2, 14);
    // The exponent starts right after the 'e' at index 16. atoi reads its sign and any number of
    // digits, so e-300 gives -300.
    int exponent = std::atoi(buffer + 17);
    // For 2.345 to 2 places: 0 + 1 + 2 = 3 digits are kept ("234"), and rest is "500000000000".
    int keep = exponent + 1 + digits;  // significant digits before the cut
    // The cut falls at or after the 15th digit, so no digit is dropped.
    if (keep >= 15) return number;
    // When keep ≤ 0 the cut lies before the first significant digit, so the kept part is "0" and
    // every digit goes to rest. Example: 0.6 to 0 places has keep 0.
    std::string kept = keep > 0 ? significant.substr(0, static_cast<std::size_t>(keep)) : "0";
    std::string rest = keep >= 0 ? significant.substr(static_cast<std::size_t>(keep)) : significant;
    // Nearest rounds up when the first dropped digit is 5 or more; for keep < 0 that digit is a
    // leading zero, so it never does. Up rounds up when any dropped digit is non-zero. Down never
    // rounds up, which gives truncation.
    bool up = rounding == Rounding::Nearest ? keep >= 0 && rest[0] >= '5'
            : rounding == Rounding::Up      ? rest.find_first_not_of('0') != std::string::npos
                                            : false;
    if (up) {
        // Adds one to the last kept digit and carries through 9s: "999" becomes "1000", and "0"
        // becomes "1", so ROUNDUP(0.06, 0) is 1.
        int i = static_cast<int>(kept.size()) - 1;
        while (i >= 0 && kept[static_cast<std::size_t>(i)] == '9') kept[static_cast<std::size_t>(i--)] = '0';
        if (i < 0) kept.insert(kept.begin(), '1');
        else ++kept[static_cast<std::size_t>(i)];
    }
    // The kept digits count units of 10^-digits. "235e-2" is 2.35, and 123 to -1 places keeps
    // "12", so "12e1" is 120.
    double result = std::strtod((kept + "e" + std::to_string(-digits)).c_str(), nullptr);
    return number < 0 ? -result : result;
}

}  // namespace dorvane::embedded::excel
