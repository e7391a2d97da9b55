/*
 * Shows a sheet in a table view and keeps the view and the sheet in step. It applies the sheet's
 * column widths and merges, mirrors the selection in both directions, and sends column drags and
 * cleared cells back to the sheet. showingSheetSelection_ stops a selection read from the sheet
 * from being written back to it. applyingWidths_ and mouseOnHeader_ together let only widths the
 * user dragged be stored. Failures are logged or reported through changeRefused.
 */
#include "shell/excel/SheetGrid.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTimer>
#include <algorithm>

#include "shell/FailureBox.h"
#include "shell/excel/SheetModel.h"
#include "shell/excel/WorkbookUndo.h"

namespace dorvane::shell {

namespace {

namespace grid = embedded::grid;
using grid::CellArea;

// Excel's default row is 15 points; points become pixels at 96 per inch.
constexpr int kRowHeightPixels = 20;
constexpr int kColumnsAddedAtRightEnd = 10;
// Columns can be dragged as narrow as in Excel, down to a sliver.
constexpr int kMinimumColumnPixels = 4;

// Rounds to the nearest pixel. 15 points give 15 × 96 / 72 = 20, and 8.43 points give 11.24 + 0.5,
// which truncates to 11.
int PointsToPixels(double points) { return static_cast<int>(points * 96.0 / 72.0 + 0.5); }

CellArea AreaOf(const QItemSelectionRange& range) {
    // Qt counts rows and columns from 0, while sheet areas count from 1.
    return CellArea{range.top() + 1, range.left() + 1, range.bottom() + 1, range.right() + 1};
}

// Draws each cell's text fitted to its width.
class FittingDelegate : public QStyledItemDelegate {
public:
    explicit FittingDelegate(SheetGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        // Only the text is replaced, by what fits the cell's drawn width; the rest of the option
        // stays as the base delegate set it.
        option->text = grid_->FittedText(index, option->rect.width(), option->fontMetrics);
    }

private:
    SheetGrid* grid_;
};

}  // namespace

QString AreasAddress(const std::vector<CellArea>& areas) {
    QStringList parts;
    for (const auto& area : areas) parts << QString::fromStdString(embedded::excel::AreaReference(area));
    return parts.join(QLatin1Char(','));
}

SheetGrid::SheetGrid(QWidget* parent) : QTableView(parent), model_(new SheetModel(this)) {
    setModel(model_);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setWordWrap(false);
    setTextElideMode(Qt::ElideNone);  // text is clipped at the cell's edge, never ended with "..."
    setItemDelegate(new FittingDelegate(this));
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(kRowHeightPixels);
    horizontalHeader()->setHighlightSections(true);
    horizontalHeader()->setMinimumSectionSize(kMinimumColumnPixels);
    // A change made by ShowSheetSelection came from the sheet, so it is not written back. In
    // either case the new address is announced.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (!showingSheetSelection_) WriteSelection();
        AnnounceSelection();
    });
    // Widths the window sets itself are the sheet's already; only what the
    // user's mouse does to a column's edge (a drag, a double click) is stored.
    horizontalHeader()->viewport()->installEventFilter(this);
    // ApplyColumnWidths also resizes sections, and the two flags keep those changes from being
    // stored.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column, int, int pixels) {
        if (mouseOnHeader_ && !applyingWidths_) StoreDraggedWidth(column, pixels);
    });
    connect(model_, &SheetModel::entryRefused, this, &SheetGrid::changeRefused);
    // New columns from GrowColumns or Refresh get the sheet's widths, starting at the first column
    // not yet set.
    connect(model_, &QAbstractItemModel::columnsInserted, this, [this] { ApplyColumnWidths(widthsApplied_); });
}

const excel::Ref<excel::Sheet>& SheetGrid::Sheet() const { return model_->Sheet(); }

void SheetGrid::SetSheet(excel::Ref<excel::Sheet> sheet) {
    // Reset so that every column of the new sheet gets its width, and so the old sheet's spans are
    // removed before the model changes.
    widthsApplied_ = 0;
    clearSpans();
    model_->SetSheet(std::move(sheet));
    ApplyColumnWidths(0);
    ApplyMerges();
    ShowSheetSelection();
    // The selected cell comes into view once the grid has its size.
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
    // A zero-delay timer runs once control is back in the event loop, not inside this call.
    QTimer::singleShot(0, this, [this] { scrollTo(currentIndex()); });
}

void SheetGrid::SetUndo(WorkbookUndo* undo) {
    undo_ = undo;
    model_->SetUndo(undo);
}

void SheetGrid::Refresh() {
    model_->Refresh();
    ApplyColumnWidths(0);
    ShowSheetSelection();
    viewport()->update();
}

void SheetGrid::ApplyColumnWidths(int from) {
    const auto& sheet = Sheet();
    if (!sheet) return;
    const int columns = model_->columnCount();
    // The flag is put back on every exit, including the return in the catch.
    QScopedValueRollback<bool> applying(applyingWidths_, true);
    try {
        for (int c = from; c < columns; ++c) {
            const int pixels = PointsToPixels(grid::ColumnWidth(*sheet, c + 1));
            // A sheet column of width 0 is hidden. A visible column is resized only when its pixel
            // width differs.
            setColumnHidden(c, pixels == 0);
            if (pixels > 0 && columnWidth(c) != pixels) setColumnWidth(c, pixels);
        }
    } catch (const std::exception&) {
        return;  // a chart sheet, or a closed workbook
    }
    // Reached only when every column was read, so after a failure the next call starts from the
    // same place again.
    widthsApplied_ = columns;
}

bool SheetGrid::eventFilter(QObject* watched, QEvent* event) {
    if (watched == horizontalHeader()->viewport()) {
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
            mouseOnHeader_ = true;
        else if (event->type() == QEvent::MouseButtonRelease)
            mouseOnHeader_ = false;
    }
    // The flag only watches the mouse; the event always goes on to the header as usual.
    return QTableView::eventFilter(watched, event);
}

void SheetGrid::StoreDraggedWidth(int column, int pixels) {
    const auto& sheet = Sheet();
    if (!sheet || pixels <= 0) return;
    try {
        grid::SetColumnWidth(*sheet, column + 1, pixels);
    } catch (const std::exception& error) {
        // The grid keeps showing the dragged width even when the sheet refuses it.
        emit changeRefused(UserText(error));
    }
}

// Merged cells never change through the object model: set once per sheet.
void SheetGrid::ApplyMerges() {
    const auto& sheet = Sheet();
    if (!sheet) return;
    std::vector<CellArea> merged;
    try {
        merged = grid::MergedAreas(*sheet);
    } catch (const std::exception&) {
        return;
    }
    for (const auto& area : merged) {
        // Merges that start past the extent are skipped, and others are cut to fit it. For
        // example, rows 98 to 103 in a 100-row model span 100 − 98 + 1 = 3 rows.
        if (area.top > model_->rowCount() || area.left > model_->columnCount()) continue;
        const int rows = std::min(area.bottom, model_->rowCount()) - area.top + 1;
        const int columns = std::min(area.right, model_->columnCount()) - area.left + 1;
        // The span is set only when it differs, so calling this again leaves existing spans as
        // they are.
        if (rowSpan(area.top - 1, area.left - 1) != rows || columnSpan(area.top - 1, area.left - 1) != columns)
            setSpan(area.top - 1, area.left - 1, rows, columns);
    }
}

QString SheetGrid::FittedText(const QModelIndex& index, int width, const QFontMetrics& metrics) const {
    const auto& sheet = Sheet();
    if (!sheet || !index.isValid()) return {};
    // The style leaves a margin on either side of an item's text.
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    const int room = width - 2 * margin;
    try {
        // The sheet side chooses the text; the lambda tells it whether a candidate fits in the
        // room left between the margins.
        return QString::fromStdString(grid::FittedText(*sheet, index.row() + 1, index.column() + 1,
                                                       [&](const std::string& text) {
                                                           return metrics.horizontalAdvance(QString::fromStdString(text)) <= room;
                                                       }));
    } catch (const std::exception&) {
        return {};  // its workbook has been closed
    }
}

QString SheetGrid::DrawnText(int row, int column) const {
    const QModelIndex index = model_->index(row - 1, column - 1);
    // The cell's rectangle without its grid line, as the view draws it.
    return FittedText(index, visualRect(index).width(), QFontMetrics(font()));
}

std::vector<CellArea> SheetGrid::SelectedAreas() const {
    std::vector<CellArea> areas;
    // Each selection range becomes one area, so a block added with Ctrl stays a separate area.
    for (const QItemSelectionRange& range : selectionModel()->selection())
        if (range.isValid()) areas.push_back(AreaOf(range));
    return areas;
}

// The sheet's selection shown in the grid (clipped to the grid's extent),
// unless it is already what the grid shows.
void SheetGrid::ShowSheetSelection() {
    const auto& sheet = Sheet();
    if (!sheet) return;
    std::vector<CellArea> areas;
    try {
        areas = grid::Selection(*sheet);
    } catch (const std::exception&) {
        return;
    }
    // Nothing happens when the sheet has no selection or the grid already shows it. This also
    // keeps a selection from echoing between the two.
    if (areas.empty() || areas == SelectedAreas()) return;
    QItemSelection selection;
    for (const auto& area : areas) {
        const int bottom = std::min(area.bottom, model_->rowCount());
        const int right = std::min(area.right, model_->columnCount());
        // An area lying wholly past the extent is left out. One that reaches past it is cut at the
        // last row or column.
        if (area.top > bottom || area.left > right) continue;
        selection.select(model_->index(area.top - 1, area.left - 1), model_->index(bottom - 1, right - 1));
    }
    showingSheetSelection_ = true;
    const CellArea& first = areas.front();
    const QModelIndex current = model_->index(first.top - 1, first.left - 1);
    // NoUpdate moves the current cell to the first area's top-left corner without selecting
    // anything.
    if (current.isValid()) selectionModel()->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    showingSheetSelection_ = false;
    AnnounceSelection();
}

void SheetGrid::WriteSelection() {
    const auto& sheet = Sheet();
    const std::vector<CellArea> areas = SelectedAreas();
    if (!sheet || areas.empty()) return;
    try {
        // The selection is written only when it differs from the sheet's own.
        if (areas != grid::Selection(*sheet)) grid::SetSelection(*sheet, areas);
    } catch (const std::exception& error) {
        LogFailure(Details(error));
        emit changeRefused(UserText(error));
    }
}

void SheetGrid::AnnounceSelection() { emit selectionShown(AreasAddress(SelectedAreas())); }

// Ctrl and a click add an area, as in Excel; clicking a selected cell again
// with Ctrl does not take it out of the selection.
QItemSelectionModel::SelectionFlags SheetGrid::selectionCommand(const QModelIndex& index,
                                                                const QEvent* event) const {
    QItemSelectionModel::SelectionFlags flags = QTableView::selectionCommand(index, event);
    if (flags & QItemSelectionModel::Toggle) {
        flags &= ~QItemSelectionModel::Toggle;
        flags |= QItemSelectionModel::Select;
    }
    return flags;
}

void SheetGrid::keyPressEvent(QKeyEvent* event) {
    // Delete and Undo are taken by the grid only when no editor is open. While one is open, they
    // go on to the base class.
    if (event->key() == Qt::Key_Delete && state() != QAbstractItemView::EditingState) {
        ClearSelectedCells();
        return;
    }
    if (event->matches(QKeySequence::Undo) && state() != QAbstractItemView::EditingState) {
        emit undoRequested();
        return;
    }
    QTableView::keyPressEvent(event);
}

void SheetGrid::ClearSelectedCells() {
    const auto& sheet = Sheet();
    if (!sheet) return;
    const std::vector<CellArea> areas = SelectedAreas();
    auto clear = [&] {
        for (const auto& area : areas) sheet->Range(embedded::excel::AreaReference(area))->ClearContents();
    };
    try {
        // With an undo record, the areas are read before and after the clear, and a step is kept
        // only if they changed.
        if (undo_) undo_->Record(QString::fromUtf8("清除"), sheet, areas, clear);
        else clear();
    } catch (const std::exception& error) {
        LogFailure(Details(error));
        emit changeRefused(UserText(error));
    }
    // Refreshed even after a failure, since some areas may have been cleared before one was
    // refused.
    model_->Refresh();
    viewport()->update();
}

// Scrolled to the right end: more columns come into view.
void SheetGrid::scrollContentsBy(int dx, int dy) {
    QTableView::scrollContentsBy(dx, dy);
    QScrollBar* bar = horizontalScrollBar();
    // Only a horizontal scroll that lands at the maximum grows the model. The new columns get
    // their widths through columnsInserted.
    if (dx != 0 && bar->value() == bar->maximum()) model_->GrowColumns(kColumnsAddedAtRightEnd);
}

}  // namespace dorvane::shell
