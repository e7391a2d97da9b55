/*
 * Presents one sheet as a Qt table model. It reads each cell from the sheet when the view asks for
 * it and writes typed entries back. The extent only grows: SetSheet starts it at a minimum,
 * Refresh stretches it past the used area, fetchMore adds rows and GrowColumns adds columns. Sheet
 * calls are caught, so a closed workbook reads as empty cells.
 */
#include "shell/excel/SheetModel.h"

#include <algorithm>

#include "automation/embedded/excel/EmbeddedExcel.h"
#include "shell/FailureBox.h"
#include "shell/excel/CellEntry.h"
#include "shell/excel/WorkbookUndo.h"

namespace dorvane::shell {

namespace {

namespace grid = embedded::grid;

// What an empty sheet shows, and the room kept beyond the cells present.
constexpr int kMinimumRows = 100;
constexpr int kMinimumColumns = 26;
// For example, a used area ending at row 120, column 30 asks for 170 rows and 40 columns. The
// extent never shrinks below what it already is.
constexpr int kRoomRows = 50;
constexpr int kRoomColumns = 10;
constexpr int kFetchRows = 200;

Qt::Alignment AlignmentOf(excel::CellValue::Kind kind) {
    using Kind = excel::CellValue::Kind;
    switch (kind) {
        case Kind::Number:
        case Kind::Date: return Qt::AlignRight | Qt::AlignVCenter;
        case Kind::Boolean:
        case Kind::Error: return Qt::AlignHCenter | Qt::AlignVCenter;
        default: return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

}  // namespace

SheetModel::SheetModel(QObject* parent) : QAbstractTableModel(parent) {}

bool SheetModel::HasCells() const {
    try {
        return sheet_ && sheet_->IsWorksheet();
    } catch (const std::exception&) {
        return false;  // its workbook has been closed
    }
}

void SheetModel::SetSheet(excel::Ref<excel::Sheet> sheet) {
    beginResetModel();
    sheet_ = std::move(sheet);
    // Set inside the reset so the view takes the new extent at once. A sheet without cells gets 0
    // by 0. For a worksheet, Refresh then stretches 100 by 26 to its used area.
    rows_ = HasCells() ? kMinimumRows : 0;
    columns_ = HasCells() ? kMinimumColumns : 0;
    endResetModel();
    Refresh();
}

void SheetModel::Refresh() {
    if (!HasCells()) return;
    try {
        for (const auto& used : grid::UsedArea(*sheet_))
            ExtendTo(used.bottom + kRoomRows, used.right + kRoomColumns);
    } catch (const std::exception&) {
        // its workbook has been closed
    }
}

void SheetModel::ExtendTo(int rows, int columns) {
    // Clamped to the sheet's limits, so fetchMore and GrowColumns stop at the last row and column.
    rows = std::min(rows, embedded::excel::kMaxRows);
    columns = std::min(columns, embedded::excel::kMaxColumns);
    if (rows > rows_) {
        // Rows and columns are only ever appended at the end, inside the begin and end insert
        // calls that views need to add sections.
        beginInsertRows({}, rows_, rows - 1);
        rows_ = rows;
        endInsertRows();
    }
    if (columns > columns_) {
        beginInsertColumns({}, columns_, columns - 1);
        columns_ = columns;
        endInsertColumns();
    }
}

void SheetModel::GrowColumns(int count) {
    if (HasCells()) ExtendTo(rows_, columns_ + count);
}

int SheetModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

int SheetModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : columns_; }

excel::CellValue SheetModel::ValueAt(const QModelIndex& index) const {
    try {
        return grid::Value(*sheet_, index.row() + 1, index.column() + 1);
    } catch (const std::exception&) {
        return {};
    }
}

QString SheetModel::DisplayTextAt(const QModelIndex& index) const {
    try {
        return QString::fromStdString(grid::DisplayText(*sheet_, index.row() + 1, index.column() + 1));
    } catch (const std::exception&) {
        return {};
    }
}

QVariant SheetModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !HasCells()) return {};
    switch (role) {
        case Qt::DisplayRole: return DisplayTextAt(index);
        case Qt::EditRole: return QString::fromStdString(EntryAt(index));
        case Qt::TextAlignmentRole: return QVariant::fromValue(AlignmentOf(ValueAt(index).kind()));
        default: return {};
    }
}

// What an editor opens with: the formula where the cell has one (so that
// leaving it unchanged keeps the formula), else the value as typed.
std::string SheetModel::EntryAt(const QModelIndex& index) const {
    try {
        auto cell = sheet_->Cells(index.row() + 1, index.column() + 1);
        // If reading the formula throws, the entry falls back to the value.
        if (cell->HasFormula()) return cell->Formula();
    } catch (const std::exception&) {
    }
    return EntryFromCellValue(ValueAt(index), DisplayTextAt(index).toStdString());
}

bool SheetModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole || !HasCells()) return false;
    const std::string entry = value.toString().toStdString();
    // Leaving an editor without typing changes nothing (a date keeps its
    // value, the workbook stays unmodified).
    if (entry == data(index, Qt::EditRole).toString().toStdString()) return true;
    try {
        const int row = index.row() + 1, column = index.column() + 1;
        auto cell = sheet_->Cells(row, column);
        // Recorded as a single one-cell area, so undo puts back just this cell. The change runs
        // inside Record, after its snapshot is taken.
        if (undo_)
            undo_->Record(QString::fromUtf8("输入 %1").arg(QString::fromStdString(embedded::excel::CellReference(row, column))),
                          sheet_, {grid::CellArea{row, column, row, column}}, [&] { Enter(*cell, entry); });
        else
            Enter(*cell, entry);
    } catch (const std::exception& error) {
        LogFailure(Details(error));
        emit entryRefused(UserText(error));
        return false;
    }
    // Only this cell is reported as changed. Other cells that depend on it show their new values
    // when they are next drawn.
    emit dataChanged(index, index);
    return true;
}

void SheetModel::Enter(excel::Range& cell, const std::string& entry) {
    const excel::CellValue typed = CellValueFromEntry(entry);
    // An entry of just an equals sign is not taken as a formula. An entry that reads as empty
    // clears the cell instead of writing an empty value.
    if (entry.size() > 1 && entry.front() == '=') cell.SetFormula(entry);
    else if (typed.IsEmpty()) cell.ClearContents();
    else cell.SetValue(typed);
}

Qt::ItemFlags SheetModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

QVariant SheetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, orientation, role);
    // Rows are numbered from 1. Columns get letters, with section 0 being column 1.
    if (orientation == Qt::Vertical) return section + 1;
    return QString::fromStdString(embedded::excel::ColumnLetters(section + 1));
}

bool SheetModel::canFetchMore(const QModelIndex& parent) const {
    // Rows can be fetched until the sheet's last row; columns are never fetched this way.
    return !parent.isValid() && HasCells() && rows_ < embedded::excel::kMaxRows;
}

void SheetModel::fetchMore(const QModelIndex& parent) {
    // Each fetch adds 200 rows, and ExtendTo clamps the last batch to the sheet's limit.
    if (canFetchMore(parent)) ExtendTo(rows_ + kFetchRows, columns_);
}

}  // namespace dorvane::shell
