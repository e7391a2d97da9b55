/*
 * Files a formula under every 64-row block that each of its references touches, on each sheet; a
 * reference over more than 32 blocks goes once under that sheet's block -1.
 */
#include "automation/embedded/excel/FormulaDependents.h"

namespace dorvane::embedded::excel {

void FormulaDependents::Add(const CellKey& formula, const std::vector<SheetArea>& references) {
    for (const SheetArea& reference : references) {
        // Rows 130 to 200 lie in blocks 2 and 3 (130 / 64 and 200 / 64).
        const int first = reference.area.top / kBlockRows, last = reference.area.bottom / kBlockRows;
        for (int sheet = reference.firstSheet; sheet <= reference.lastSheet; ++sheet) {
            if (last - first >= kMaxBlocks) {
                blocks_[{sheet, -1}].push_back(formula);
                continue;
            }
            for (int block = first; block <= last; ++block) blocks_[{sheet, block}].push_back(formula);
        }
    }
}

}  // namespace dorvane::embedded::excel
