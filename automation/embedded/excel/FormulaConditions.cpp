// SUMIF (a condition on one range, the sum over another of the same shape)
// and SUMPRODUCT (the sum of products of equally shaped arrays, which may
// be computed element by element: (A1:A9>0)*B1:B9).

#include <algorithm>
#include <cctype>

#include "automation/embedded/excel/FormulaFunctions.h"
#include "automation/embedded/excel/FormulaOperators.h"

namespace dorvane::embedded::excel {

namespace {

using Kind = FormulaValue::Kind;

// More cells than this in one array are not computed (each takes memory
// while the product is formed).
constexpr long long kMaxArrayCells = 200000;

int Lower(char c) { return std::tolower(static_cast<unsigned char>(c)); }

// Excel's wildcards: * any run, ? one character, ~ takes the next one as
// it is; without regard to case.
bool WildcardMatch(std::string_view pattern, std::string_view text) {
    // p and t walk the pattern and the text; starP is the latest '*' seen and starT is how far
    // into the text that star has reached, so a mismatch can retry with the star taking one more
    // character.
    std::size_t p = 0, t = 0, starP = std::string_view::npos, starT = 0;
    while (t < text.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starT = t;
            continue;
        }
        if (p < pattern.size()) {
            // A '~' at the very end of the pattern has nothing to escape and is compared as a
            // plain '~'.
            bool escaped = pattern[p] == '~' && p + 1 < pattern.size();
            char wanted = pattern[escaped ? p + 1 : p];
            // An escaped '?' or '*' must equal the text character itself, so "a~?" matches "a?"
            // but not "ab".
            if ((wanted == '?' && !escaped) || Lower(wanted) == Lower(text[t])) {
                p += escaped ? 2 : 1;
                ++t;
                continue;
            }
        }
        // With no star to fall back on, the mismatch is final; "a*c" against "abc" fails 'c'
        // against 'b', so the star takes 'b' and 'c' then matches.
        if (starP == std::string_view::npos) return false;
        p = starP + 1;
        t = ++starT;
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    // Stars left over at the end match nothing, so "ab*" accepts "ab"; any other leftover pattern
    // means the text ran out first.
    return p == pattern.size();
}

// A SUMIF condition: "<=5", ">a", "<>", "ab*", 12 or TRUE.
class Criterion {
public:
    // A non-text criterion such as 12 or TRUE becomes the operand under the default "="; a blank
    // one becomes empty text.
    explicit Criterion(const FormulaValue& criterion) {
        if (criterion.kind != Kind::Text) {
            operand_ = criterion.kind == Kind::Blank ? FormulaValue::Text("") : criterion;
            return;
        }
        std::string_view text = criterion.text;
        // Two-character operators are tried first, so "<=5" gives "<=" and 5 rather than "<" and
        // "=5".
        for (std::string_view op : {"<=", ">=", "<>", "<", ">", "="})
            if (text.starts_with(op)) {
                op_ = std::string(op);
                text.remove_prefix(op.size());
                break;
            }
        FormulaValue number = ToNumber(FormulaValue::Text(std::string(text)));
        std::string upper(text);
        std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
        // The rest becomes a number if it reads as one, then a logical, else text; "<>" alone
        // leaves empty text, so it matches every cell that is neither blank nor empty text.
        if (!text.empty() && !number.Fails()) operand_ = number;
        else if (upper == "TRUE" || upper == "FALSE") operand_ = FormulaValue::Boolean(upper == "TRUE");
        else operand_ = FormulaValue::Text(std::string(text));
    }

    bool Matches(const FormulaValue& cell) const {
        // "=" and "<>" go through Equal, which accepts text reading as the number and wildcards;
        // the ordered operators compare only cells of the operand's kind, so ">5" skips the text
        // "7".
        if (op_ == "<>") return !Equal(cell);
        if (op_ == "=") return Equal(cell);
        if (cell.Fails() || cell.kind == Kind::Blank || !SameType(cell)) return false;
        int order = CompareValues(cell, operand_);
        return op_ == "<" ? order < 0 : op_ == ">" ? order > 0 : op_ == "<=" ? order <= 0 : order >= 0;
    }

private:
    bool SameType(const FormulaValue& cell) const { return cell.kind == operand_.kind; }

    bool Equal(const FormulaValue& cell) const {
        if (operand_.kind == Kind::Error) return cell.kind == Kind::Error && cell.text == operand_.text;
        if (cell.Fails()) return false;
        switch (operand_.kind) {
        case Kind::Number: {
            // A text that reads as the number matches it too.
            if (cell.kind == Kind::Number) return cell.number == operand_.number;
            if (cell.kind != Kind::Text) return false;
            FormulaValue number = ToNumber(cell);
            return !number.Fails() && number.number == operand_.number;
        }
        case Kind::Boolean: return cell.kind == Kind::Boolean && cell.boolean == operand_.boolean;
        case Kind::Text:
            // Empty text matches a cell that is blank or holds empty text.
            if (operand_.text.empty()) return cell.kind == Kind::Blank || (cell.kind == Kind::Text && cell.text.empty());
            // Text compares by wildcard without case, so "ab*" matches "ABC"; number and logical
            // cells never match a text criterion.
            return cell.kind == Kind::Text && WildcardMatch(operand_.text, cell.text);
        default: return false;
        }
    }

    std::string op_ = "=";
    FormulaValue operand_;
};

// The one sheet and area of a reference, if it is one.
std::optional<std::pair<int, CellArea>> OneArea(const FormulaValue& value) {
    // Several areas, or a sheet span such as Sheet1:Sheet3, give nothing, which the callers turn
    // into #VALUE!.
    if (value.kind != Kind::Reference || value.areas.size() != 1) return std::nullopt;
    const SheetArea& at = value.areas[0];
    if (at.firstSheet != at.lastSheet) return std::nullopt;
    return std::make_pair(at.firstSheet, at.area);
}

struct Array {
    int rows = 1, columns = 1;
    std::vector<FormulaValue> values;
};

// True when the subtree holds a reference to more than one cell or any name, at any depth.
bool HasRange(const FormulaNode& node) {
    if (node.kind == FormulaNode::Kind::Reference && node.reference.area.CellCount() > 1) return true;
    if (node.kind == FormulaNode::Kind::Name) return true;  // may stand for a range
    return std::any_of(node.operands.begin(), node.operands.end(), [](const auto& n) { return HasRange(*n); });
}

Array Single(FormulaValue value) { return {1, 1, {std::move(value)}}; }

std::optional<Array> ArrayOf(const FormulaNode& node, FormulaEvaluator& ev);

// Element by element; a 1 x 1 array stands for every element.
template <class F>
std::optional<Array> Elementwise(const Array& a, const Array& b, F f) {
    // A single value is repeated against every element: 9 x 1 with 1 x 1 gives a 9 x 1 result; two
    // different larger shapes give one #VALUE!.
    bool aOne = a.values.size() == 1, bOne = b.values.size() == 1;
    if (!aOne && !bOne && (a.rows != b.rows || a.columns != b.columns)) return Single(FormulaValue::Error("#VALUE!"));
    Array out = aOne ? b : a;
    for (std::size_t i = 0; i < out.values.size(); ++i)
        out.values[i] = f(a.values[aOne ? 0 : i], b.values[bOne ? 0 : i]);
    return out;
}

std::optional<Array> ReferenceArray(const FormulaValue& value, FormulaEvaluator& ev) {
    if (value.kind != Kind::Reference) return Single(value);
    auto one = OneArea(value);
    if (!one) return Single(FormulaValue::Error("#VALUE!"));
    const CellArea& area = one->second;
    // An area over kMaxArrayCells gives no array, so the whole SUMPRODUCT gives no value.
    if (area.CellCount() > kMaxArrayCells) return std::nullopt;
    Array array{area.Rows(), area.Columns(), {}};
    array.values.resize(static_cast<std::size_t>(area.CellCount()));
    // Cells beyond the sheet's used area are blank.
    auto used = ev.Cells().UsedArea(one->first);
    if (!used) return array;
    // Only the overlap with the used area is read, the rest staying blank: A1:A100000 on a sheet
    // used over A1:C50 reads 50 cells, stored row by row.
    for (int r = std::max(area.top, used->top); r <= std::min(area.bottom, used->bottom); ++r)
        for (int c = std::max(area.left, used->left); c <= std::min(area.right, used->right); ++c)
            array.values[static_cast<std::size_t>(r - area.top) * area.Columns() + (c - area.left)] =
                ev.Cells().Cell(one->first, r, c);
    return array;
}

std::optional<Array> ArrayOf(const FormulaNode& node, FormulaEvaluator& ev) {
    using NodeKind = FormulaNode::Kind;
    switch (node.kind) {
    case NodeKind::Binary: {
        // If either operand cannot be made an array, neither can the whole expression.
        auto a = ArrayOf(*node.operands[0], ev), b = ArrayOf(*node.operands[1], ev);
        if (!a || !b) return std::nullopt;
        return Elementwise(*a, *b, [&](const FormulaValue& x, const FormulaValue& y) { return ApplyBinary(node.text, x, y); });
    }
    case NodeKind::Unary:
    case NodeKind::Percent: {
        auto a = ArrayOf(*node.operands[0], ev);
        if (!a) return std::nullopt;
        for (auto& v : a->values) v = node.kind == NodeKind::Unary ? ApplyUnary(node.text, v) : ApplyPercent(v);
        return a;
    }
    case NodeKind::Function:
        // A function over whole arrays inside the product is not computed.
        if (HasRange(node)) return std::nullopt;
        // A function without ranges gives one value, which is then repeated against the other
        // arrays.
        return Single(ev.Single(node));
    default: return ReferenceArray(ev.Evaluate(node), ev);
    }
}

}  // namespace

FormulaValue SumIf(const FormulaArguments& arguments, FormulaEvaluator& ev) {
    if (arguments.size() < 2 || arguments.size() > 3) return FormulaValue::None();
    FormulaValue rangeValue = ev.Evaluate(*arguments[0]);
    if (rangeValue.Fails()) return rangeValue;
    auto range = OneArea(rangeValue);
    if (!range) return FormulaValue::Error("#VALUE!");
    // An error as the criterion picks the cells holding that error.
    FormulaValue criterionValue = ev.Single(*arguments[1]);
    if (criterionValue.kind == Kind::None) return criterionValue;
    Criterion criterion(criterionValue);
    // Without a third argument, or with it left empty, the cells tested are the cells summed.
    auto sum = range;
    if (arguments.size() == 3 && arguments[2]->kind != FormulaNode::Kind::Missing) {
        FormulaValue sumValue = ev.Evaluate(*arguments[2]);
        if (sumValue.Fails()) return sumValue;
        sum = OneArea(sumValue);
        if (!sum) return FormulaValue::Error("#VALUE!");
    }
    // The scan stops at the tested sheet's used bottom row and right column; a sheet with nothing
    // used sums to 0.
    auto used = ev.Cells().UsedArea(range->first);
    if (!used) return FormulaValue::Number(0);
    const CellArea& area = range->second;
    double total = 0;
    for (int r = area.top; r <= std::min(area.bottom, used->bottom); ++r) {
        for (int c = area.left; c <= std::min(area.right, used->right); ++c) {
            if (!criterion.Matches(ev.Cells().Cell(range->first, r, c))) continue;
            // Only the sum area's top-left corner counts, and it takes the tested area's shape:
            // with range A2:A5 and sum area C1, a match at A3 adds C2 (1 + 3 - 2).
            int sr = sum->second.top + r - area.top, sc = sum->second.left + c - area.left;
            if (sr > kMaxRows || sc > kMaxColumns) continue;
            FormulaValue value = ev.Cells().Cell(sum->first, sr, sc);
            // A failing summed cell ends SUMIF with that value; text and logical cells add
            // nothing.
            if (value.Fails()) return value;
            if (value.kind == Kind::Number) total += value.number;
        }
    }
    return FormulaValue::Number(total);
}

FormulaValue SumProduct(const FormulaArguments& arguments, FormulaEvaluator& ev) {
    if (arguments.empty()) return FormulaValue::None();
    std::vector<Array> arrays;
    for (const auto& argument : arguments) {
        auto array = ArrayOf(*argument, ev);
        // One argument that cannot be made an array leaves SUMPRODUCT with no value.
        if (!array) return FormulaValue::None();
        arrays.push_back(std::move(*array));
    }
    // Every array must share the first one's shape; a single value is not repeated here.
    for (const Array& a : arrays)
        if (a.rows != arrays[0].rows || a.columns != arrays[0].columns) return FormulaValue::Error("#VALUE!");
    // Single values multiply as numbers: a text or logical value there is
    // #VALUE! (inside arrays such entries count as 0).
    if (arrays[0].values.size() == 1)
        for (Array& a : arrays) {
            FormulaValue& v = a.values[0];
            if (v.kind == Kind::Text || v.kind == Kind::Boolean) return FormulaValue::Error("#VALUE!");
        }
    double total = 0;
    for (std::size_t i = 0; i < arrays[0].values.size(); ++i) {
        double product = 1;
        for (const Array& a : arrays) {
            const FormulaValue& v = a.values[i];
            if (v.Fails()) return v;
            // A failing element ends the sum with that value; non-numbers count as 0, so {1, "x"}
            // with {2, 3} gives 1*2 + 0*3 = 2.
            product *= v.kind == Kind::Number ? v.number : 0;
        }
        total += product;
    }
    return FormulaValue::Number(total);
}

}  // namespace dorvane::embedded::excel
