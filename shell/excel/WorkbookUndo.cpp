/*
 * Keeps undo steps as snapshots of areas taken before each change. A step is kept only when the
 * areas differ afterwards, and Undo restores the newest one.
 */
#include "shell/excel/WorkbookUndo.h"

namespace dorvane::shell {

void WorkbookUndo::Record(const QString& caption, excel::Ref<excel::Sheet> sheet,
                          const std::vector<embedded::grid::CellArea>& areas,
                          const std::function<void()>& change) {
    RegionSnapshot before;
    try {
        before = TakeRegion(*sheet, areas);
    } catch (const std::exception&) {
        change();  // not a sheet of cells: nothing to remember
        return;
    }
    auto keepIfChanged = [&] {
        try {
            if (!(TakeRegion(*sheet, areas) == before)) Push(Step{caption, sheet, std::move(before)});
        } catch (const std::exception&) {
            // The workbook went away with the change.
        }
    };
    try {
        change();
    } catch (...) {
        keepIfChanged();
        throw;
    }
    keepIfChanged();
}

void WorkbookUndo::Push(Step step) {
    steps_.push_back(std::move(step));
    if (steps_.size() > kSteps) steps_.pop_front();
    emit changed();
}

bool WorkbookUndo::Undo() {
    if (steps_.empty()) return false;
    Step step = std::move(steps_.back());
    steps_.pop_back();
    // The step is removed before restoring, so a restore that throws does not leave the same step
    // to be undone again.
    emit changed();
    RestoreRegion(*step.sheet, step.before);
    return true;
}

}  // namespace dorvane::shell
