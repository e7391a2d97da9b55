#pragma once

// Which formulas may depend on a cell: every reference of every formula is
// filed under the blocks of rows it covers on each of its sheets (a
// reference over very many rows, such as a whole column, is filed once per
// sheet and always looked at). A lookup gives the formulas filed where
// the cell is; the caller checks each against its references.

#include <compare>
#include <map>
#include <utility>
#include <vector>

#include "automation/embedded/excel/FormulaValue.h"

namespace dorvane::embedded::excel {

struct CellKey {
    int sheet = 0, row = 0, column = 0;
    auto operator<=>(const CellKey&) const = default;
};

class FormulaDependents {
public:
    // Files the formula at `formula` under its references. Filing a
    // formula again (its cell got a new one) is harmless: lookups may name
    // a formula more than once or one that is gone.
    void Add(const CellKey& formula, const std::vector<SheetArea>& references);

    // Calls f(key) for the formulas filed where the area of the sheet lies.
    template <class F>
    void ForEachCandidate(int sheet, const CellArea& area, F&& f) const {
        if (auto wide = blocks_.find({sheet, -1}); wide != blocks_.end())
            for (const CellKey& key : wide->second) f(key);
        auto end = blocks_.upper_bound({sheet, area.bottom / kBlockRows});
        for (auto it = blocks_.lower_bound({sheet, area.top / kBlockRows}); it != end; ++it)
            for (const CellKey& key : it->second) f(key);
    }

private:
    static constexpr int kBlockRows = 64;
    static constexpr int kMaxBlocks = 32;  // beyond: filed as spanning the sheet

    std::map<std::pair<int, int>, std::vector<CellKey>> blocks_;  // (sheet, block or -1) -> formulas
};

}  // namespace dorvane::embedded::excel
