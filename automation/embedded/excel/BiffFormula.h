#pragma once

// The text of an Excel 97-2003 formula from its parsed tokens (the
// reverse Polish token list a FORMULA or SHRFMLA record stores):
// constants, operators, references on the same or other sheets (3-D
// included), defined names and the worksheet functions. A formula using
// anything else (another workbook, an add-in function, an array constant,
// a table) gives no text: its cell keeps the result stored with it.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dorvane::embedded::excel {

// What formula tokens name by number: the workbook's sheets (in the order
// of their sheet entries), the sheet ranges of EXTERNSHEET, which of the
// SUPBOOK records is the workbook itself, and the defined names.
struct BiffFormulaNames {
    std::vector<std::string> sheets;
    struct SheetRange {
        int book = 0;
        int first = 0, last = 0;
    };
    std::vector<SheetRange> sheetRanges;
    int ownBook = -1;
    std::vector<std::string> names;  // empty for a built-in one
};

// The formula of the cell at `row`, `column` (from 1) without "=". With
// `shared`, the tokens are a shared formula's, whose references are
// relative to the cell.
std::optional<std::string> BiffFormulaText(std::string_view tokens, int row, int column,
                                           const BiffFormulaNames& names, bool shared = false);

}  // namespace dorvane::embedded::excel
