#pragma once

// The contents of a region of a sheet as they stand at one moment: the
// formula of each cell that has one, the value of every other cell present.
// Putting a snapshot back gives the region exactly those values and
// formulas again (cells empty then are emptied); formats are not touched.

#include <string>
#include <vector>

#include "automation/embedded/excel/EmbeddedExcel.h"

namespace dorvane::shell {

struct CellContent {
    int row = 0;
    int column = 0;
    std::string formula;  // "=..." where the cell has a formula, else empty
    excel::CellValue value;

    bool operator==(const CellContent&) const = default;
};

struct RegionSnapshot {
    std::vector<embedded::grid::CellArea> areas;
    std::vector<CellContent> cells;  // the cells that are not empty, area by area

    bool operator==(const RegionSnapshot&) const = default;
};

// Reads the areas' cells; only those inside the sheet's used area are read.
RegionSnapshot TakeRegion(excel::Sheet& sheet, const std::vector<embedded::grid::CellArea>& areas);
// Gives the areas back the snapshot's contents. Throws what the sheet
// throws (an array formula that cannot be partly cleared, ...).
void RestoreRegion(excel::Sheet& sheet, const RegionSnapshot& snapshot);

}  // namespace dorvane::shell
