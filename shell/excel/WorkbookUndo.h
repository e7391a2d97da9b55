#pragma once

// The undo steps of one workbook window. A step remembers the contents of
// the cells an operation was about to change (a typed cell, the cleared
// selection, the region a summation wrote) and puts them back as one:
// values and formulas as they were. The workbook stays marked as changed
// after an undo, as it differs from what was last read or saved.

#include <QObject>
#include <QString>
#include <deque>
#include <functional>

#include "shell/excel/RegionSnapshot.h"

namespace dorvane::shell {

class WorkbookUndo : public QObject {
    Q_OBJECT
public:
    static constexpr std::size_t kSteps = 100;

    explicit WorkbookUndo(QObject* parent = nullptr) : QObject(parent) {}

    // Runs `change` on the areas of `sheet` and keeps their contents from
    // before it as a step, when it changed them (also when it throws
    // after changing some). What `change` throws goes on to the caller.
    void Record(const QString& caption, excel::Ref<excel::Sheet> sheet,
                const std::vector<embedded::grid::CellArea>& areas, const std::function<void()>& change);
    bool CanUndo() const { return !steps_.empty(); }
    // The caption of the step Undo puts back; empty when there is none.
    QString Caption() const { return steps_.empty() ? QString() : steps_.back().caption; }
    // Puts the last step's cells back and forgets it; false when there was
    // none. Throws what the sheet throws (its workbook closed, ...).
    bool Undo();

signals:
    // A step was added or undone.
    void changed();

private:
    struct Step {
        QString caption;
        excel::Ref<excel::Sheet> sheet;
        RegionSnapshot before;
    };

    void Push(Step step);

    std::deque<Step> steps_;
};

}  // namespace dorvane::shell
