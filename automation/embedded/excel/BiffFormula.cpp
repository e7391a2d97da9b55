/*
 * Turns the reverse Polish token bytes of a BIFF8 formula into formula text by running them on a
 * stack of text operands. BiffFormulaText builds a Decoder, and its Text method reads one token at
 * a time. Constants and references push an Operand, while operators and function calls pop their
 * operands and push the joined text, adding parentheses by comparing binding strengths. Functions
 * are looked up by number in kFunctions, and defined names and 3-D sheet prefixes come from the
 * BiffFormulaNames the caller fills. A token it cannot render, a short read, or a stack that does
 * not end with exactly one operand throws Unsupported, which BiffFormulaText turns into an empty
 * optional.
 */
#include "automation/embedded/excel/BiffFormula.h"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "automation/embedded/excel/BiffRecords.h"
#include "automation/embedded/excel/CellAddress.h"

namespace dorvane::embedded::excel {

namespace {

// Longest operand text Push accepts; anything longer throws, which bounds how far nested formulas
// can grow.
constexpr std::size_t kMaxFormulaText = 8192;
// Row and column counts of a sheet, used as the moduli that shared-formula offsets wrap around in
// Cell.
constexpr int kXlsRows = 65536, kXlsColumns = 256;

// Excel's numbers of its worksheet functions, with the number of
// arguments of those that take a fixed number (-1: a variable number).
struct Function {
    unsigned id;
    const char* name;
    int arguments;
};

constexpr Function kFunctions[] = {
    {0, "COUNT", -1}, {1, "IF", -1}, {2, "ISNA", 1}, {3, "ISERROR", 1}, {4, "SUM", -1}, {5, "AVERAGE", -1},
    {6, "MIN", -1}, {7, "MAX", -1}, {8, "ROW", -1}, {9, "COLUMN", -1}, {10, "NA", 0}, {11, "NPV", -1},
    {12, "STDEV", -1}, {13, "DOLLAR", -1}, {14, "FIXED", -1}, {15, "SIN", 1}, {16, "COS", 1}, {17, "TAN", 1},
    {18, "ATAN", 1}, {19, "PI", 0}, {20, "SQRT", 1}, {21, "EXP", 1}, {22, "LN", 1}, {23, "LOG10", 1},
    {24, "ABS", 1}, {25, "INT", 1}, {26, "SIGN", 1}, {27, "ROUND", 2}, {28, "LOOKUP", -1}, {29, "INDEX", -1},
    {30, "REPT", 2}, {31, "MID", 3}, {32, "LEN", 1}, {33, "VALUE", 1}, {34, "TRUE", 0}, {35, "FALSE", 0},
    {36, "AND", -1}, {37, "OR", -1}, {38, "NOT", 1}, {39, "MOD", 2}, {46, "VAR", -1}, {48, "TEXT", 2},
    {56, "PV", -1}, {57, "FV", -1}, {58, "NPER", -1}, {59, "PMT", -1}, {60, "RATE", -1}, {62, "IRR", -1},
    {63, "RAND", 0}, {64, "MATCH", -1}, {65, "DATE", 3}, {66, "TIME", 3}, {67, "DAY", 1}, {68, "MONTH", 1},
    {69, "YEAR", 1}, {70, "WEEKDAY", -1}, {71, "HOUR", 1}, {72, "MINUTE", 1}, {73, "SECOND", 1}, {74, "NOW", 0},
    {75, "AREAS", 1}, {76, "ROWS", 1}, {77, "COLUMNS", 1}, {78, "OFFSET", -1}, {82, "SEARCH", -1},
    {83, "TRANSPOSE", 1}, {86, "TYPE", 1}, {97, "ATAN2", 2}, {98, "ASIN", 1}, {99, "ACOS", 1},
    {100, "CHOOSE", -1}, {101, "HLOOKUP", -1}, {102, "VLOOKUP", -1}, {105, "ISREF", 1}, {109, "LOG", -1},
    {111, "CHAR", 1}, {112, "LOWER", 1}, {113, "UPPER", 1}, {114, "PROPER", 1}, {115, "LEFT", -1},
    {116, "RIGHT", -1}, {117, "EXACT", 2}, {118, "TRIM", 1}, {119, "REPLACE", 4}, {120, "SUBSTITUTE", -1},
    {121, "CODE", 1}, {124, "FIND", -1}, {126, "ISERR", 1}, {127, "ISTEXT", 1}, {128, "ISNUMBER", 1},
    {129, "ISBLANK", 1}, {130, "T", 1}, {131, "N", 1}, {140, "DATEVALUE", 1}, {141, "TIMEVALUE", 1},
    {162, "CLEAN", 1}, {169, "COUNTA", -1}, {183, "PRODUCT", -1}, {184, "FACT", 1}, {190, "ISNONTEXT", 1},
    {193, "STDEVP", -1}, {194, "VARP", -1}, {197, "TRUNC", -1}, {198, "ISLOGICAL", 1}, {212, "ROUNDUP", 2},
    {213, "ROUNDDOWN", 2}, {216, "RANK", -1}, {219, "ADDRESS", -1}, {220, "DAYS360", -1}, {221, "TODAY", 0},
    {227, "MEDIAN", -1}, {228, "SUMPRODUCT", -1}, {261, "ERROR.TYPE", 1}, {276, "COMBIN", 2}, {279, "EVEN", 1},
    {285, "FLOOR", 2}, {288, "CEILING", 2}, {298, "ODD", 1}, {321, "SUMSQ", -1}, {325, "LARGE", 2},
    {326, "SMALL", 2}, {336, "CONCATENATE", -1}, {337, "POWER", 2}, {342, "RADIANS", 1}, {343, "DEGREES", 1},
    {344, "SUBTOTAL", -1}, {345, "SUMIF", -1}, {346, "COUNTIF", 2}, {347, "COUNTBLANK", 1}, {361, "AVERAGEA", -1},
    {362, "MAXA", -1}, {363, "MINA", -1},
};

// Searches kFunctions in order and returns nullptr for a number the table does not list, which
// Call treats as unsupported.
const Function* FindFunction(unsigned id) {
    for (const Function& f : kFunctions)
        if (f.id == id) return &f;
    return nullptr;
}

// Operands as texts with the binding strength of their outermost
// operator, so that parentheses are added where the tokens need them.
enum Strength { kComparison = 1, kJoin, kAdditive, kMultiplicative, kPower, kPercent, kSign, kAtom };

// strength is that of the outermost operator in text; kAtom stands for a constant, reference or
// call, which never needs parentheses.
struct Operand {
    std::string text;
    int strength = kAtom;
};

// Derives from std::runtime_error so that the single catch in BiffFormulaText maps it, like any
// other std::runtime_error raised while decoding, to no text.
struct Unsupported : std::runtime_error {
    Unsupported() : std::runtime_error("unsupported formula token") {}
};

// Keeps up to 15 significant digits in the shorter of fixed or exponent form: 0.1 gives "0.1" and
// 1e20 gives "1e+20".
std::string NumberText(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.15g", value);
    return buffer;
}

// A sheet name as a formula writes it: quoted unless it is a plain word.
std::string SheetPrefix(const std::string& first, const std::string& last) {
    std::string joined = first == last ? first : first + ":" + last;
    // A name is plain only if it is non-empty, does not start with a digit, holds only letters,
    // digits, '_' and ':', and neither end is accepted by ParseCellReference (a sheet named like a
    // cell would be read as one). For example, Sales gives "Sales!" and Q1 Data gives "'Q1
    // Data'!".
    bool plain = !first.empty() && !std::isdigit(static_cast<unsigned char>(first[0]));
    for (char c : joined)
        plain = plain && (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == ':');
    plain = plain && !ParseCellReference(first) && !ParseCellReference(last);
    if (plain) return joined + "!";
    std::string quoted = "'";
    // Quotes inside a quoted name are doubled, so It's gives "'It''s'!".
    for (char c : joined) quoted += c == '\'' ? std::string("''") : std::string(1, c);
    return quoted + "'!";
}

// Holds one formula's tokens and a read position and builds the text on stack_; BiffFormulaText
// creates one for each formula.
class Decoder {
public:
    // tokens and names are kept by reference, so both must outlive the Decoder; row and column are
    // the formula's own cell counted from 1, and they only matter for shared formulas.
    Decoder(std::string_view tokens, int row, int column, const BiffFormulaNames& names, bool shared)
        : tokens_(tokens), row_(row), column_(column), names_(names), shared_(shared) {}

    // Consumes every byte, and the whole formula must reduce to exactly one operand, so leftover
    // operands or an empty token list throw.
    std::string Text() {
        while (at_ < tokens_.size()) Token();
        if (stack_.size() != 1) throw Unsupported();
        return stack_.back().text;
    }

private:
    unsigned U8() {
        if (at_ >= tokens_.size()) throw Unsupported();
        return static_cast<unsigned char>(tokens_[at_++]);
    }
    // The low byte is read in its own statement because the evaluation order of the operands of |
    // is unspecified; reading both bytes in one expression could take them in either order.
    unsigned U16() {
        unsigned low = U8();
        return low | U8() << 8;
    }
    void Skip(std::size_t count) {
        // Compares against the bytes left rather than at_ + count, so a huge count cannot wrap
        // around.
        if (tokens_.size() - at_ < count) throw Unsupported();
        at_ += count;
    }

    Operand Pop() {
        if (stack_.empty()) throw Unsupported();
        Operand top = std::move(stack_.back());
        stack_.pop_back();
        return top;
    }

    void Push(std::string text, int strength = kAtom) {
        if (text.size() > kMaxFormulaText) throw Unsupported();
        stack_.push_back({std::move(text), strength});
    }

    // Wraps an operand in parentheses when its outermost operator binds more loosely than its
    // position needs.
    static std::string Bound(const Operand& operand, int strength) {
        return operand.strength >= strength ? operand.text : "(" + operand.text + ")";
    }

    // The right side needs a strength one higher, so operators of the same level group to the
    // left: tokens 1 2 3 - - give "1-(2-3)", while 1 2 - 3 - gives "1-2-3".
    void Binary(const char* op, int strength) {
        Operand right = Pop(), left = Pop();
        Push(Bound(left, strength) + op + Bound(right, strength + 1), strength);
    }

    void Token() {
        unsigned token = U8();
        // Bits 5 and 6 are dropped for tokens from 0x20 up, so 0x24, 0x44 and 0x64 all reach case
        // 0x24.
        unsigned base = token >= 0x20 ? (token & 0x1F) | 0x20 : token;  // the class bits aside
        switch (base) {
            case 0x03: return Binary("+", kAdditive);
            case 0x04: return Binary("-", kAdditive);
            case 0x05: return Binary("*", kMultiplicative);
            case 0x06: return Binary("/", kMultiplicative);
            case 0x07: return Binary("^", kPower);
            case 0x08: return Binary("&", kJoin);
            case 0x09: return Binary("<", kComparison);
            case 0x0A: return Binary("<=", kComparison);
            case 0x0B: return Binary("=", kComparison);
            case 0x0C: return Binary(">=", kComparison);
            case 0x0D: return Binary(">", kComparison);
            case 0x0E: return Binary("<>", kComparison);
            // The range operator joins its sides with no strength check and yields an atom.
            case 0x11: { Operand right = Pop(), left = Pop(); return Push(left.text + ":" + right.text); }
            // Unary signs bind tighter than everything but atoms, so 5% under a minus becomes
            // "-(5%)".
            case 0x12: { Operand x = Pop(); return Push("+" + Bound(x, kSign), kSign); }
            case 0x13: { Operand x = Pop(); return Push("-" + Bound(x, kSign), kSign); }
            case 0x14: { Operand x = Pop(); return Push(Bound(x, kPercent) + "%", kPercent); }
            // A parenthesis token keeps the parentheses the formula was written with, even where
            // the strengths would not need them.
            case 0x15: { Operand x = Pop(); return Push("(" + x.text + ")"); }
            // An omitted argument, as in IF(A1,,1), is empty text that still counts as one
            // argument of the call.
            case 0x16: return Push("");
            case 0x17: return Push(QuotedText());
            case 0x19: return Attribute();
            case 0x1C: return Push(BiffErrorText(U8()));
            case 0x1D: return Push(U8() ? "TRUE" : "FALSE");
            case 0x1E: return Push(std::to_string(U16()));
            case 0x1F: return Push(Number());
            case 0x21: return Call(U16(), -1);
            // The argument count is the low 7 bits of one byte, and the function number is the low
            // 15 bits of the next two.
            case 0x22: { unsigned count = U8() & 0x7F; return Call(U16() & 0x7FFF, static_cast<int>(count)); }
            case 0x23: return Name();
            case 0x24: return Push(Reference(false));
            case 0x25: return Push(Area(false));
            case 0x26: case 0x27: case 0x28: Skip(6); return;  // the tokens of the area follow
            case 0x29: case 0x2E: Skip(2); return;
            // Error forms of references still carry the bytes of the reference they replace (4 for
            // a cell, 8 for an area, 2 more for the sheet index at 0x3C and 0x3D); those bytes are
            // skipped and #REF! is pushed.
            case 0x2A: Skip(4); return Push("#REF!");
            case 0x2B: Skip(8); return Push("#REF!");
            case 0x2C: return Push(Reference(true));
            case 0x2D: return Push(Area(true));
            // Sheets is called in its own statement so that the sheet index is read before the
            // reference bytes; inside one + expression the order of the two reads would be
            // unspecified.
            case 0x3A: { std::string sheets = Sheets(U16()); return Push(sheets + Reference(false)); }
            case 0x3B: { std::string sheets = Sheets(U16()); return Push(sheets + Area(false)); }
            case 0x3C: Skip(6); return Push("#REF!");
            case 0x3D: Skip(10); return Push("#REF!");
            // Any other token throws, so the formula gets no text at all rather than a partial
            // one.
            default: throw Unsupported();
        }
    }

    // A text constant: its length, a flags byte, then single bytes or
    // UTF-16 units.
    std::string QuotedText() {
        // At most 255 characters. Bit 0 of the flags picks two-byte units over single bytes, and
        // the other flag bits are not read.
        std::size_t count = U8();
        bool wide = U8() & 0x01;
        std::u16string units;
        for (std::size_t i = 0; i < count; ++i) units += static_cast<char16_t>(wide ? U16() : U8());
        std::string quoted = "\"";
        for (std::size_t i = 0; i < units.size(); ++i) {
            char32_t c = units[i];
            // A high surrogate followed by a low one combines into one code point; a lone half
            // becomes U+FFFD.
            if (c >= 0xD800 && c < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000)
                c = 0x10000 + ((c - 0xD800) << 10) + (units[++i] - 0xDC00);
            else if (c >= 0xD800 && c < 0xE000)
                c = 0xFFFD;
            // Quotes are doubled for formula syntax, so a text of a single " character becomes
            // """".
            if (c == '"') quoted += '"';
            AppendUtf8(quoted, c);
        }
        return quoted + "\"";
    }

    std::string Number() {
        double value;
        // Skip checks that 8 bytes remain, and they are then copied from just behind at_.
        Skip(8);
        std::memcpy(&value, tokens_.data() + at_ - 8, sizeof value);
        // Infinities and NaN have no formula text and throw.
        if (!std::isfinite(value)) throw Unsupported();
        return NumberText(value);
    }

    // tAttr: a SUM of one argument, choices and spaces (the rest are
    // markers for the evaluator).
    void Attribute() {
        unsigned flags = U8();
        unsigned data = U16();
        if (flags & 0x04) Skip(2 * (static_cast<std::size_t>(data) + 1));  // the jump table of CHOOSE
        // Only the SUM flag changes the text, by wrapping the top operand. Other flags consume
        // only their three bytes (plus the CHOOSE table) and leave the stack as it is.
        if (flags & 0x10) {
            Operand x = Pop();
            Push("SUM(" + x.text + ")");
        }
    }

    // count is -1 for a fixed-argument token, which then takes the table's count; a table entry
    // with a variable count cannot be called that way and throws. The arguments are the top count
    // operands, oldest first, so SUM with count 2 over a stack [A1, B1] gives "SUM(A1,B1)".
    void Call(unsigned id, int count) {
        const Function* function = FindFunction(id);
        if (!function) throw Unsupported();
        if (count < 0) {
            if (function->arguments < 0) throw Unsupported();
            count = function->arguments;
        }
        // Guards the subtraction below against asking for more arguments than there are operands.
        if (static_cast<std::size_t>(count) > stack_.size()) throw Unsupported();
        const std::size_t first = stack_.size() - static_cast<std::size_t>(count);
        std::string arguments;
        for (std::size_t i = first; i < stack_.size(); ++i) arguments += (i > first ? "," : "") + stack_[i].text;
        stack_.resize(first);
        Push(std::string(function->name) + "(" + arguments + ")");
    }

    void Name() {
        unsigned index = U16();
        // The two bytes after the index play no part in the text.
        Skip(2);
        // Indices count from 1; an index of 0, one past the list, or a built-in name with empty
        // text throws.
        if (index == 0 || index > names_.names.size() || names_.names[index - 1].empty()) throw Unsupported();
        Push(names_.names[index - 1]);
    }

    std::string Sheets(unsigned index) {
        // The range must exist and belong to ownBook, and both of its ends must index sheets. Only
        // then is a prefix written: first and last sheets "Jan" and "Mar" give "Jan:Mar!".
        if (index >= names_.sheetRanges.size()) throw Unsupported();
        const auto& range = names_.sheetRanges[index];
        if (range.book != names_.ownBook) throw Unsupported();  // another workbook
        auto known = [&](int sheet) { return sheet >= 0 && sheet < static_cast<int>(names_.sheets.size()); };
        if (!known(range.first) || !known(range.last)) throw Unsupported();
        return SheetPrefix(names_.sheets[static_cast<std::size_t>(range.first)],
                           names_.sheets[static_cast<std::size_t>(range.last)]);
    }

    // One cell of a reference: absolute or relative (to the cell, in a
    // shared formula) row and column.
    std::string Cell(unsigned rowField, unsigned columnField, bool relativeTokens) {
        // The relative flags sit in bits 15 (row) and 14 (column) of the column field, whose low
        // byte is the column; a relative part is written without $.
        bool rowRelative = columnField & 0x8000, columnRelative = columnField & 0x4000;
        if (relativeTokens && !shared_) throw Unsupported();  // only shared formulas are relative
        int row = static_cast<int>(rowField) + 1;
        int column = static_cast<int>(columnField & 0x00FF) + 1;
        if (relativeTokens && shared_) {
            // Relative offsets are signed (16-bit rows, 8-bit columns) and wrap around the sheet.
            // From row 10, an offset of 0xFFFF (-1) gives row 9, and from row 1 it wraps to 65536.
            // From column 3, a low byte of 0xFE (-2) gives column 1.
            if (rowRelative) row = ((row_ - 1 + static_cast<std::int16_t>(rowField)) % kXlsRows + kXlsRows) % kXlsRows + 1;
            if (columnRelative)
                column = ((column_ - 1 + static_cast<std::int8_t>(columnField & 0xFF)) % kXlsColumns + kXlsColumns) % kXlsColumns + 1;
        }
        return (columnRelative ? "" : "$") + ColumnLetters(column) + (rowRelative ? "" : "$") + std::to_string(row);
    }

    std::string Reference(bool relativeTokens) {
        unsigned row = U16(), column = U16();
        return Cell(row, column, relativeTokens);
    }

    std::string Area(bool relativeTokens) {
        // The four fields come as top row, bottom row, left column and right column, so the
        // corners pair top with left and bottom with right.
        unsigned top = U16(), bottom = U16(), left = U16(), right = U16();
        return Cell(top, left, relativeTokens) + ":" + Cell(bottom, right, relativeTokens);
    }

    // A view of the caller's bytes; at_ is the index of the next unread byte.
    std::string_view tokens_;
    std::size_t at_ = 0;
    int row_, column_;
    const BiffFormulaNames& names_;
    bool shared_;
    std::vector<Operand> stack_;
};

}  // namespace

std::optional<std::string> BiffFormulaText(std::string_view tokens, int row, int column,
                                           const BiffFormulaNames& names, bool shared) {
    try {
        // The Decoder is a temporary, so the tokens and names it refers to only need to live
        // through this call.
        return Decoder(tokens, row, column, names, shared).Text();
    } catch (const std::runtime_error&) {
        return std::nullopt;
    }
}

}  // namespace dorvane::embedded::excel
