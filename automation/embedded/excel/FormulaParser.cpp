// A recursive-descent parser over the tokens, with Excel's precedence from
// loosest to tightest: comparisons, &, + -, * /, ^, %, unary - +.

#include "automation/embedded/excel/FormulaParser.h"

#include <algorithm>
#include <initializer_list>

#include "automation/embedded/excel/FormulaTokens.h"

namespace dorvane::embedded::excel {

namespace {

using Kind = FormulaToken::Kind;
using Node = std::unique_ptr<FormulaNode>;

// Deeper nesting than this (parentheses, unary signs) is not read: the
// parser recurses once per level.
constexpr int kMaxNesting = 200;

// Walks the token list with at_, one method per precedence level. Any mismatch returns null, and
// the null passes upward so the whole parse gives no tree.
class Parser {
public:
    explicit Parser(std::vector<FormulaToken> tokens) : tokens_(std::move(tokens)) {}

    Node Run() {
        Node node = Comparison();
        // Every token must be used: "1 2" parses 1, then stops at 2, so it gives no tree.
        if (!node || Peek().kind != Kind::End) return nullptr;
        return node;
    }

private:
    // Indexes without a bounds check. The token the tokenizer appends last is never consumed, so
    // at_ stays inside the list.
    const FormulaToken& Peek() const { return tokens_[at_]; }
    bool IsOperator(std::initializer_list<std::string_view> ops) const {
        return Peek().kind == Kind::Operator && std::find(ops.begin(), ops.end(), Peek().text) != ops.end();
    }

    static Node Make(FormulaNode::Kind kind, std::string text = {}) {
        auto node = std::make_unique<FormulaNode>();
        node->kind = kind;
        node->text = std::move(text);
        return node;
    }

    // Builds to the left: 1-2-3 is (1-2)-3, and 2^3^2 is (2^3)^2 = 64.
    template <class Next>
    Node Binary(std::initializer_list<std::string_view> ops, Next next) {
        Node left = (this->*next)();
        while (left && IsOperator(ops)) {
            Node node = Make(FormulaNode::Kind::Binary, tokens_[at_++].text);
            Node right = (this->*next)();
            if (!right) return nullptr;
            node->operands.push_back(std::move(left));
            node->operands.push_back(std::move(right));
            left = std::move(node);
        }
        return left;
    }

    Node Comparison() { return Binary({"=", "<>", "<", ">", "<=", ">="}, &Parser::Concatenation); }
    Node Concatenation() { return Binary({"&"}, &Parser::Additive); }
    Node Additive() { return Binary({"+", "-"}, &Parser::Multiplicative); }
    Node Multiplicative() { return Binary({"*", "/"}, &Parser::Power); }
    Node Power() { return Binary({"^"}, &Parser::Percent); }

    // Percent sits between ^ and the unary signs. So -2% is (-2)%, and 2^50% is 2^0.5.
    Node Percent() {
        Node node = Unary();
        while (node && IsOperator({"%"})) {
            ++at_;
            Node percent = Make(FormulaNode::Kind::Percent);
            percent->operands.push_back(std::move(node));
            node = std::move(percent);
        }
        return node;
    }

    // Signs bind tightest, so -2^2 is (-2)^2 = 4. Each sign recurses once, which is why depth_ is
    // counted here.
    Node Unary() {
        if (!IsOperator({"-", "+"})) return Primary();
        if (++depth_ > kMaxNesting) return nullptr;
        Node node = Make(FormulaNode::Kind::Unary, tokens_[at_++].text);
        Node operand = Unary();
        --depth_;
        if (!operand) return nullptr;
        node->operands.push_back(std::move(operand));
        return node;
    }

    Node Primary() {
        const FormulaToken& token = tokens_[at_];
        switch (token.kind) {
        case Kind::Number: {
            Node node = Make(FormulaNode::Kind::Number);
            node->number = token.number;
            ++at_;
            return node;
        }
        case Kind::Text: ++at_; return Make(FormulaNode::Kind::Text, token.text);
        case Kind::Error: ++at_; return Make(FormulaNode::Kind::Error, token.text);
        case Kind::Reference: {
            Node node = Make(FormulaNode::Kind::Reference);
            node->reference = token.reference;
            ++at_;
            return node;
        }
        case Kind::Name: return NameOrBoolean();
        case Kind::Function: return Function();
        case Kind::Open: return Parenthesised();
        default: return nullptr;
        }
    }

    // TRUE and FALSE written without parentheses, in any case, become logical constants; any other
    // word is a defined name. TRUE() arrives as a Function token instead.
    Node NameOrBoolean() {
        std::string word = tokens_[at_++].text;
        std::string upper = word;
        std::transform(upper.begin(), upper.end(), upper.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        if (upper != "TRUE" && upper != "FALSE") return Make(FormulaNode::Kind::Name, std::move(word));
        Node node = Make(FormulaNode::Kind::Boolean);
        node->boolean = upper == "TRUE";
        return node;
    }

    // Parentheses add no node of their own: (1+2) becomes the Binary node for 1+2.
    Node Parenthesised() {
        if (++depth_ > kMaxNesting) return nullptr;
        ++at_;
        Node node = Comparison();
        --depth_;
        if (!node || Peek().kind != Kind::Close) return nullptr;
        ++at_;
        return node;
    }

    Node Function() {
        if (++depth_ > kMaxNesting) return nullptr;
        Node node = Make(FormulaNode::Kind::Function, tokens_[at_].text);
        // The tokenizer pushes a Function token only when "(" follows the name, so the Open token
        // is sure to be next.
        at_ += 2;  // the name and "("
        if (Peek().kind == Kind::Close) {
            ++at_;
            --depth_;
            return node;
        }
        while (true) {
            // An empty slot before a comma or the closing parenthesis becomes a Missing node.
            // IF(A1,,2) has three operands, the second Missing, and F(1,) ends with a Missing one.
            Node argument = Peek().kind == Kind::Comma || Peek().kind == Kind::Close ? Make(FormulaNode::Kind::Missing)
                                                                                     : Comparison();
            if (!argument) return nullptr;
            node->operands.push_back(std::move(argument));
            if (Peek().kind == Kind::Close) break;
            if (Peek().kind != Kind::Comma) return nullptr;
            ++at_;
        }
        ++at_;
        --depth_;
        return node;
    }

    std::vector<FormulaToken> tokens_;
    std::size_t at_ = 0;
    int depth_ = 0;
};

}  // namespace

// A leaf counts as 1, so 1+2 is 2 and SUM(1+2) is 3.
int TreeDepth(const FormulaNode& node) {
    int deepest = 0;
    for (const auto& operand : node.operands) deepest = std::max(deepest, TreeDepth(*operand));
    return deepest + 1;
}

std::unique_ptr<FormulaNode> ParseFormula(std::string_view formula) {
    constexpr std::size_t kMaxFormulaLength = 8192;
    // The limit applies to the text as given, before spaces and the "=" are removed.
    if (formula.size() > kMaxFormulaLength) return nullptr;
    while (!formula.empty() && formula.front() == ' ') formula.remove_prefix(1);
    if (!formula.empty() && formula.front() == '=') formula.remove_prefix(1);
    auto tokens = TokenizeFormula(formula);
    if (!tokens) return nullptr;
    return Parser(std::move(*tokens)).Run();
}

}  // namespace dorvane::embedded::excel
