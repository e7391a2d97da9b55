// Precision as displayed: every number of the workbook is rounded to the
// precision its number format displays. Constants are rounded first, the
// formulas that depend on them are computed again from the rounded
// values, and their results are rounded in turn, as a spreadsheet program
// does. A formula the calculation cannot compute keeps its stored result,
// rounded the same way.

#include "automation/embedded/excel/ExcelObjects.h"
#include "automation/embedded/excel/WorkbookCalculation.h"

namespace dorvane::embedded::excel {

namespace {

// Rounds the numbers of the constants, or of the formulas' results; returns
// the cells changed.
std::vector<CellArea> RoundCells(WorksheetXml& grid, const Styles& styles, bool formulas) {
    const Names& names = grid.names();
    std::vector<CellArea> changed;
    grid.ForEachCellIn(CellArea{1, 1, kMaxRows, kMaxColumns}, [&](int row, int column, pugi::xml_node c) {
        // Most cells are General: their numbers stay as they are.
        const int style = CellStyle(c);
        if (styles.IsDate(style)) return;
        const NumberFormat& format = styles.FormatOf(style);
        if (format.KeepsEveryNumber()) return;
        if (HasFormula(c, names) != formulas) return;
        std::string_view type = c.attribute("t").value();
        if (!type.empty() && type != "n") return;  // text, booleans, errors, ISO dates
        pugi::xml_node v = names.Child(c, "v");
        if (!v) return;
        auto number = ParseNumberText(v.text().get());
        if (!number) return;
        double rounded = format.RoundAsDisplayed(*number);
        if (rounded == *number) return;
        v.text().set(NumberText(rounded).c_str());
        changed.push_back({row, column, row, column});
    });
    if (!changed.empty()) grid.Touch();
    return changed;
}

}  // namespace

void RoundToDisplayedPrecision(WorkbookDocument& document) {
    const Styles& styles = document.styles();
    auto& sheets = document.Sheets();
    // Without formulas nothing depends on the rounded constants.
    const bool formulas = document.Calculation().HasFormulas();
    for (std::size_t s = 0; s < sheets.size(); ++s) {
        if (!sheets[s].cells) continue;
        auto changed = RoundCells(*sheets[s].cells, styles, false);
        if (formulas && !changed.empty()) document.Calculation().CellsChanged(static_cast<int>(s), changed, true);
    }
    for (auto& sheet : sheets)
        if (sheet.cells && formulas) RoundCells(*sheet.cells, styles, true);
}

}  // namespace dorvane::embedded::excel
