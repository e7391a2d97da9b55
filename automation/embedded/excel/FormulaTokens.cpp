/*
 * Splits formula text into tokens for the parser, which reads them in order up to the
 * value-initialized token that Run appends last. Next looks at one character to choose a reader.
 * Each reader moves at_ past what it takes and pushes its token, or returns false on text it
 * cannot read, which makes TokenizeFormula return nothing. References are resolved here into
 * Reference tokens that carry their sheet names and area. The parser therefore sees a sheet
 * prefix, a 3-D range or another workbook's reference as a single token.
 */
#include "automation/embedded/excel/FormulaTokens.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>

namespace dorvane::embedded::excel {

namespace {

using Kind = FormulaToken::Kind;

// Tried in this order against the text, without regard to case. The token holds the spelling
// listed here.
constexpr std::array<std::string_view, 8> kErrorCodes = {"#DIV/0!", "#N/A",   "#NAME?",  "#NULL!",
                                                        "#NUM!",   "#REF!",  "#VALUE!", "#GETTING_DATA"};

bool WordCharacter(char c) {
    unsigned char u = static_cast<unsigned char>(c);
    // Bytes of 0x80 and above count, so a name in a multi-byte encoding stays one word. '$' keeps
    // A$1 and $A$1 whole.
    return std::isalnum(u) || u >= 0x80 || c == '_' || c == '.' || c == '$' || c == '\\' || c == '?';
}

std::string Upper(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return out;
}

// Function names newer than the file format carry a prefix in the file.
std::string FunctionName(std::string_view word) {
    // The longest prefix is tried first, so _xlfn._xlws.SORT loses both parts and becomes SORT.
    std::string name = Upper(word);
    for (std::string_view prefix : {"_XLFN._XLWS.", "_XLFN.", "_XLWS."})
        if (name.starts_with(prefix)) return name.substr(prefix.size());
    return name;
}

class Tokenizer {
public:
    explicit Tokenizer(std::string_view text) : text_(text) {}

    std::optional<std::vector<FormulaToken>> Run() {
        while (true) {
            while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\n' || text_[at_] == '\r')) ++at_;
            if (at_ >= text_.size()) break;
            if (!Next()) return std::nullopt;
        }
        tokens_.push_back({});
        return std::move(tokens_);
    }

private:
    // Returns '\0' past the end, so lookahead needs no bounds checks.
    char Peek(std::size_t ahead = 0) const { return at_ + ahead < text_.size() ? text_[at_ + ahead] : '\0'; }

    std::string_view Word() {
        std::size_t start = at_;
        while (at_ < text_.size() && WordCharacter(text_[at_])) ++at_;
        return text_.substr(start, at_ - start);
    }

    void Push(Kind kind, std::string text = {}) { tokens_.push_back({kind, std::move(text), 0, {}}); }

    bool Next() {
        char c = Peek();
        if (c == '"') return QuotedText();
        if (c == '#') return ErrorCode();
        if (c == '\'') return QuotedSheet();
        if (c == '[') return External();
        if (std::isdigit(static_cast<unsigned char>(c)) || (c == '.' && std::isdigit(static_cast<unsigned char>(Peek(1)))))
            return NumberOrRows();
        if (WordCharacter(c)) return WordToken();
        return Punctuation();
    }

    // A doubled quote inside the text is one quote: "say ""hi""" reads as say "hi". Text with no
    // closing quote is rejected.
    bool QuotedText() {
        std::string text;
        for (++at_; at_ < text_.size(); ++at_) {
            if (text_[at_] != '"') {
                text += text_[at_];
            } else if (Peek(1) == '"') {
                text += '"';
                ++at_;
            } else {
                ++at_;
                Push(Kind::Text, std::move(text));
                return true;
            }
        }
        return false;
    }

    bool ErrorCode() {
        // Text that starts with # but matches no code, such as #FOO, is rejected.
        for (std::string_view code : kErrorCodes)
            if (Upper(text_.substr(at_, code.size())) == code) {
                at_ += code.size();
                Push(Kind::Error, std::string(code));
                return true;
            }
        return false;
    }

    // 'My Sheet'!A1, 'Sheet1:Sheet3'!A1; quotes inside are doubled.
    bool QuotedSheet() {
        std::string name;
        for (++at_; at_ < text_.size(); ++at_) {
            if (text_[at_] != '\'') name += text_[at_];
            else if (Peek(1) == '\'') name += text_[++at_];
            else break;
        }
        // The closing quote must be followed by '!', so 'Sheet 1'A1 is rejected.
        if (Peek() != '\'' || Peek(1) != '!') return false;
        at_ += 2;
        // A quoted name containing [ refers to another workbook and is kept whole, colon included.
        // Otherwise 'Jan:Mar' gives the first sheet Jan and the last sheet Mar.
        bool external = name.find('[') != std::string::npos;
        auto colon = name.find(':');
        if (colon == std::string::npos || external) return Area(name, name, external);
        return Area(name.substr(0, colon), name.substr(colon + 1), false);
    }

    // [1]Sheet1!A1: another workbook. A structured reference (Table[Col])
    // is not read.
    bool External() {
        // Table[Col] reaches here after Table has become a Name token. It finds no sheet word and
        // no '!' after ], so it is rejected.
        auto close = text_.find(']', at_);
        if (close == std::string_view::npos) return false;
        at_ = close + 1;
        std::string_view sheet = Word();
        if (Peek() != '!') return false;
        ++at_;
        return Area(std::string(sheet), std::string(sheet), true);
    }

    // The area after a sheet prefix: A1, $A$1:$B$2, A:C, 3:5 or #REF!.
    bool Area(std::string first, std::string last, bool external) {
        // Sheet1!#REF! becomes a plain Error token, and the sheet name is dropped.
        if (Peek() == '#') return ErrorCode();
        std::string_view word = Word();
        std::optional<CellArea> area;
        // Tries word:second as one area. If ParseArea rejects it, at_ returns to the colon and the
        // first word is read as a single cell, leaving the colon for the next token.
        if (Peek() == ':') {
            std::size_t back = at_++;
            std::string_view second = Word();
            area = ParseArea(std::string(word) + ":" + std::string(second));
            if (!area) at_ = back;
        }
        if (!area) {
            auto cell = ParseCellReference(word);
            if (!cell) return false;
            area = CellArea{cell->row, cell->column, cell->row, cell->column};
        }
        FormulaToken token;
        token.kind = Kind::Reference;
        token.reference = {std::move(first), std::move(last), *area, external};
        tokens_.push_back(std::move(token));
        return true;
    }

    bool NumberOrRows() {
        std::size_t start = at_;
        std::string_view digits = Word();
        // A run of digits and '$' followed by ':' is a row range such as 3:5 or $3:$5, and is read
        // again from its start as an area.
        if (Peek() == ':' && std::all_of(digits.begin(), digits.end(), [](char d) { return std::isdigit(static_cast<unsigned char>(d)) || d == '$'; })) {
            at_ = start;
            return Area({}, {}, false);
        }
        at_ = start;
        std::string number;
        while (std::isdigit(static_cast<unsigned char>(Peek())) || Peek() == '.') number += text_[at_++];
        if (Peek() == 'e' || Peek() == 'E') {
            std::size_t mark = at_;
            std::string exponent(1, text_[at_++]);
            if (Peek() == '+' || Peek() == '-') exponent += text_[at_++];
            // An e not followed by a digit (after an optional sign) is not an exponent. at_
            // returns to the e, and the number ends before it.
            if (!std::isdigit(static_cast<unsigned char>(Peek()))) at_ = mark, exponent.clear();
            while (std::isdigit(static_cast<unsigned char>(Peek()))) exponent += text_[at_++];
            number += exponent;
        }
        char* end = nullptr;
        double value = std::strtod(number.c_str(), &end);
        // 1.5e3 converts to 1500. Any characters strtod leaves unread mean the number is rejected.
        if (end != number.c_str() + number.size()) return false;
        FormulaToken token;
        token.kind = Kind::Number;
        token.number = value;
        tokens_.push_back(std::move(token));
        return true;
    }

    bool WordToken() {
        std::size_t start = at_;
        std::string_view word = Word();
        // In Sheet1!A1, the word is the sheet name.
        if (Peek() == '!') {
            ++at_;
            return Area(std::string(word), std::string(word), false);
        }
        if (Peek() == ':') {
            // Sheet1:Sheet3!A1, else an area such as A1:B2 or A:C.
            std::size_t back = at_++;
            std::string_view second = Word();
            // Sheet1:Sheet3!A1 gives a 3-D reference. Without the '!', at_ returns to the colon.
            if (Peek() == '!') {
                ++at_;
                return Area(std::string(word), std::string(second), false);
            }
            at_ = back;
        }
        // The "(" is only looked at. It stays unread and becomes the Open token the parser expects
        // next.
        if (Peek() == '(') {
            Push(Kind::Function, FunctionName(word));
            return true;
        }
        // A colon still at at_ (A1:B2, A:C), or a word that is a cell reference (B7), is read
        // again from its start by Area. Any other word, TRUE and FALSE included, becomes a Name
        // token.
        if (Peek() == ':' || ParseCellReference(word)) {
            at_ = start;
            return Area({}, {}, false);
        }
        Push(Kind::Name, std::string(word));
        return true;
    }

    bool Punctuation() {
        char c = Peek();
        ++at_;
        switch (c) {
        case '(': Push(Kind::Open); return true;
        case ')': Push(Kind::Close); return true;
        case ',': Push(Kind::Comma); return true;
        case '+': case '-': case '*': case '/': case '^': case '&': case '%': case '=':
            Push(Kind::Operator, std::string(1, c));
            return true;
        case '<':
            // <= and <> are taken as one operator; otherwise the token is a lone <.
            if (Peek() == '=' || Peek() == '>') return Push(Kind::Operator, std::string{c, text_[at_++]}), true;
            Push(Kind::Operator, "<");
            return true;
        case '>':
            if (Peek() == '=') return Push(Kind::Operator, std::string{c, text_[at_++]}), true;
            Push(Kind::Operator, ">");
            return true;
        default:
            // A colon left over from a rejected area also ends here.
            return false;  // {array}, ';', '@' and the like
        }
    }

    std::string_view text_;
    std::size_t at_ = 0;
    std::vector<FormulaToken> tokens_;
};

}  // namespace

std::optional<std::vector<FormulaToken>> TokenizeFormula(std::string_view formula) {
    return Tokenizer(formula).Run();
}

}  // namespace dorvane::embedded::excel
