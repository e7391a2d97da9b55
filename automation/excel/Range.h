#pragma once

#include <string>
#include <vector>

#include "automation/excel/CellValue.h"
#include "automation/excel/ExcelTypes.h"

namespace dorvane::excel {

class Range {
public:
    virtual ~Range() = default;

    // Of the first cell of the range.
    virtual CellValue Value() const = 0;
    // Every cell's value, in the order Cells() lists them: a whole region
    // read at once, as Excel's Value of a range of several cells.
    virtual std::vector<CellValue> Values() {
        std::vector<CellValue> values;
        for (const auto& cell : Cells()) values.push_back(cell->Value());
        return values;
    }
    // Sets every cell of the range; a formula there is replaced.
    virtual void SetValue(const CellValue& value) = 0;
    // The first cell's value as its number format displays it.
    virtual std::string Text() const = 0;
    // Whether the first cell holds a formula.
    virtual bool HasFormula() const = 0;
    // The first cell's formula ("=SUM(A1:A3)"), or its value as text when
    // it has none.
    virtual std::string Formula() const = 0;
    // Sets every cell of the range: text beginning with "=" is a formula
    // (computed at once), other text is entered as a value.
    virtual void SetFormula(const std::string& formula) = 0;

    virtual int Row() const = 0;     // first row of the first area
    virtual int Column() const = 0;  // first column of the first area
    virtual int Count() const = 0;   // number of cells
    virtual std::string Address() const = 0;  // e.g. "$A$1:$D$10"
    virtual Ref<excel::Sheet> Worksheet() = 0;

    // Every cell, area by area, row by row.
    virtual std::vector<Ref<Range>> Cells() = 0;

    virtual void ClearContents() = 0;
    // Puts the range on the program's clipboard as a grid of displayed
    // texts with the columns' widths.
    virtual void Copy() = 0;
    // Makes this range the selection (its sheet becomes the active sheet).
    virtual void Select() = 0;
    virtual Ref<Range> EntireColumn() = 0;
    // Fits the columns' widths to their contents.
    virtual void AutoFit() = 0;
};

}  // namespace dorvane::excel
