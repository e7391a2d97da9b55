#pragma once

// What a formula or one of its parts gives: a blank cell, a number, a
// text, a logical value, an error, a reference to cells, or no value at
// all (a formula the calculation cannot compute: an unknown function, an
// external link, a circular reference).

#include <optional>
#include <string>
#include <vector>

#include "automation/embedded/excel/CellAddress.h"

namespace dorvane::embedded::excel {

// Cells on one sheet or, for a 3-D reference, on each sheet from first to
// last (positions among the workbook's sheets, 0-based).
struct SheetArea {
    int firstSheet = 0;
    int lastSheet = 0;
    CellArea area;
};

struct FormulaValue {
    enum class Kind { Blank, Number, Text, Boolean, Error, Reference, None };

    Kind kind = Kind::Blank;
    double number = 0;
    bool boolean = false;
    std::string text;  // Text: the text; Error: the code
    std::vector<SheetArea> areas;

    static FormulaValue Blank() { return {}; }
    static FormulaValue Number(double n);  // an error (#NUM!) when not finite
    static FormulaValue Text(std::string s) { return {Kind::Text, 0, false, std::move(s), {}}; }
    static FormulaValue Boolean(bool b) { return {Kind::Boolean, 0, b, {}, {}}; }
    static FormulaValue Error(std::string code) { return {Kind::Error, 0, false, std::move(code), {}}; }
    static FormulaValue Reference(std::vector<SheetArea> areas) { return {Kind::Reference, 0, false, {}, std::move(areas)}; }
    static FormulaValue None() { return {Kind::None, 0, false, {}, {}}; }

    // Errors and no value end a calculation where they are met.
    bool Fails() const { return kind == Kind::Error || kind == Kind::None; }
};

// Excel's conversions of a single value (not a reference): numbers from
// logical values, blanks and texts that read as numbers; texts as Excel
// writes numbers and logical values. A failure is returned as the error
// (or no value) to pass on.
FormulaValue ToNumber(const FormulaValue& value);
FormulaValue ToText(const FormulaValue& value);
FormulaValue ToBoolean(const FormulaValue& value);
// A number written as Excel's General format writes it in a formula's
// text result: up to 15 significant digits.
std::string NumberAsText(double number);

}  // namespace dorvane::embedded::excel
