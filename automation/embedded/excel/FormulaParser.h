#pragma once

// Formulas in A1 syntax, as a workbook stores them ("SUM(A1:B2)*2",
// "'My Sheet'!A1", "Sheet2:Sheet5!A11"): the tree of one formula. Text the
// parser does not understand (array constants, structured references,
// intersections, R1C1) gives no tree, so the formula is left uncomputed.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "automation/embedded/excel/CellAddress.h"

namespace dorvane::embedded::excel {

// A reference as written: sheets by name (both empty: the formula's own
// sheet; first and last differ for a 3-D reference) and the area.
struct FormulaReference {
    std::string firstSheet;
    std::string lastSheet;
    CellArea area;
    bool external = false;  // names another workbook ([1]Sheet1!A1)
};

struct FormulaNode {
    enum class Kind {
        Number,
        Text,
        Boolean,
        Error,      // text: the code, "#REF!"
        Reference,
        Name,       // text: a defined name
        Function,   // text: the upper-case name; operands: the arguments
        Unary,      // text: "-" or "+"
        Binary,     // text: the operator; operands: left and right
        Percent,
        Missing,    // an argument left out: IF(A1,,2)
    };

    Kind kind = Kind::Missing;
    double number = 0;
    bool boolean = false;
    std::string text;
    FormulaReference reference;
    std::vector<std::unique_ptr<FormulaNode>> operands;
};

// The tree of `formula` (with or without its leading "="); nothing when
// the text is not a formula this parser reads or is longer than a
// formula can be (8192 characters).
std::unique_ptr<FormulaNode> ParseFormula(std::string_view formula);
// The number of levels of the tree: how deep its evaluation recurses.
int TreeDepth(const FormulaNode& node);

}  // namespace dorvane::embedded::excel
