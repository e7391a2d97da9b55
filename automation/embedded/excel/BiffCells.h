#pragma once

// The cell records of a sheet in every BIFF version: numbers (NUMBER, RK,
// MULRK, Excel 2's INTEGER), texts (LABEL and RSTRING, in the code page
// before Excel 97; LABELSST), booleans and errors (BOOLERR), and formulas
// with the result stored with them (a text result follows in a STRING
// record).

#include <string>
#include <vector>

#include "automation/embedded/excel/BiffRecords.h"
#include "automation/embedded/excel/BiffWorkbook.h"
#include "automation/embedded/excel/CodePage.h"

namespace dorvane::embedded::excel {

class BiffCellReader {
public:
    // `version`: 2, 3, 4, 5 (Excel 5 and 95) or 8.
    BiffCellReader(int version, const CodePage& codePage, const std::vector<std::string>& sharedStrings)
        : version_(version), codePage_(codePage), sharedStrings_(sharedStrings) {}

    // Adds the cells of `record` to `cells` (or a formula's text result to
    // the formula's cell); other records are passed over. Throws
    // std::runtime_error for a damaged cell record.
    void Read(const BiffRecord& record, std::vector<BiffCell>& cells);

    // A formula's parsed tokens (Excel 97 on), by its cell.
    struct FormulaTokens {
        int row = 0, column = 0;
        std::string tokens;
    };
    // Keeps the tokens of the formulas read in `formulas`.
    void KeepFormulas(std::vector<FormulaTokens>* formulas) { formulas_ = formulas; }

private:
    bool ReadCell(unsigned type, BiffCursor& data, std::vector<BiffCell>& cells);
    unsigned CellType(unsigned type) const;
    BiffCell Position(BiffCursor& data) const;
    void ReadMulRk(BiffCursor& data, std::vector<BiffCell>& cells) const;
    bool ReadFormula(BiffCursor& data, std::vector<BiffCell>& cells) const;
    std::string Text(BiffCursor& data) const;

    int version_;
    const CodePage& codePage_;
    const std::vector<std::string>& sharedStrings_;
    bool stringResultPending_ = false;
    std::vector<FormulaTokens>* formulas_ = nullptr;
};

}  // namespace dorvane::embedded::excel
