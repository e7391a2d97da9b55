#pragma once

// What a BIFF workbook stream holds that the embedded Excel shows: its
// sheets in tab order with their visibility, and each cell's value with
// its number format. Formula cells give the result the workbook stored
// with them. Read for every version Excel wrote: Excel 2, 3 and 4 (BIFF2-4,
// a bare stream of one sheet, or an Excel 4 workbook of several), Excel 5
// and 95 (BIFF5/7, the "Book" stream) and Excel 97-2003 (BIFF8, the
// "Workbook" stream).

#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "automation/embedded/excel/CellAddress.h"
#include "automation/excel/CellValue.h"

namespace dorvane::embedded::excel {

struct BiffCell {
    int row = 0, column = 0;  // from 1
    dorvane::excel::CellValue value;  // numbers stay numbers, dates included
    int xf = 0;                       // index into BiffWorkbook::xfFormats, -1 for none
};

struct BiffSheet {
    std::string name;
    bool hidden = false;
    std::vector<BiffCell> cells;
    std::vector<CellArea> merges;  // merged areas of more than one cell
    // The formula text (without "=") of each formula cell whose tokens
    // read as one (Excel 97 on), by row and column.
    std::map<std::pair<int, int>, std::string> formulas;
    // Column widths (Excel 5 on): columns from 1, the width in characters
    // plus padding as a spreadsheet file stores it.
    struct Columns {
        int first = 1, last = 1;
        double width = 0;
    };
    std::vector<Columns> columns;
};

struct BiffWorkbook {
    std::vector<BiffSheet> sheets;
    // The number format of each cell format: a built-in format's number
    // (its code follows the reader's locale), or -1 and the code.
    struct Format {
        int builtinId = 0;
        std::string code;
    };
    std::vector<Format> xfFormats;
    bool date1904 = false;
    bool encrypted = false;
};

// The cells one workbook may hold: about 1.5 GB once they are a workbook
// in memory.
constexpr std::size_t kMaxXlsCells = 4'000'000;
// The sheets one workbook may list (each sheet takes room of its own in
// memory, cells or not).
constexpr std::size_t kMaxXlsSheets = 4096;

// A workbook with more than its limit of cells or sheets.
struct BiffTooLarge : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Throws std::runtime_error saying what is damaged, BiffTooLarge past
// `maxCells`. Every sheet is read once: sheets that share or overlap their
// records are refused, so the cells read are never more than the stream's
// records hold.
BiffWorkbook ReadBiffWorkbook(std::string_view stream, std::size_t maxCells = kMaxXlsCells);

}  // namespace dorvane::embedded::excel
