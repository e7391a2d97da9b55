/*
 * SheetImpl holds a weak reference to its workbook and a sheet index. Every member re-locks the
 * workbook through Book, which throws once the workbook is gone or closed, and looks up its sheet
 * entry by index. Grid also refuses chart sheets. Ranges it makes share this sheet through
 * shared_from_this. Column widths convert between stored character widths and pixels or points,
 * with a digit 7 pixels wide.
 */
#include <cmath>

#include "automation/AutomationError.h"
#include "automation/UserTexts.h"
#include "automation/embedded/excel/ExcelObjects.h"

namespace dorvane::embedded::excel {

namespace {

// Excel's conversion of a stored column width (characters of the default
// font's widest digit, padding included) to pixels, then to points at 96
// pixels per inch.
double StoredWidthToPoints(double width) {
    constexpr double kDigitPixels = 7;
    // For stored width 10.7109375: 256*w = 2742, plus trunc(128/7) = 18 gives 2760. Then 2760/256
    // * 7 = 75.47, which truncates to 75 pixels, or 56.25 points.
    double pixels = std::trunc(((256 * width + std::trunc(128 / kDigitPixels)) / 256) * kDigitPixels);
    return pixels * 0.75;
}

// The stored width that StoredWidthToPoints turns back into `pixels`: the
// pixels in digit widths, in 1/256 steps.
double StoredWidthForPixels(int pixels) {
    constexpr double kDigitPixels = 7;
    // For 75 pixels: 75*256/7 = 2742.857, which truncates to 2742, and 2742/256 = 10.7109375.
    // StoredWidthToPoints turns that back into 75 pixels.
    return std::trunc(pixels * 256 / kDigitPixels) / 256;
}

}  // namespace

SheetImpl::SheetImpl(std::weak_ptr<WorkbookImpl> workbook, int index) : workbook_(std::move(workbook)), index_(index) {
    auto book = workbook_.lock();
    const SheetEntry& entry = book->Document("Sheet").Sheets()[static_cast<std::size_t>(index_)];
    // A chart sheet has no cells, so its selection stays empty. A worksheet takes its recorded
    // selection, or one default CellArea if none was recorded.
    if (entry.cells) {
        selection_ = entry.cells->RecordedSelection();
        if (selection_.empty()) selection_ = {CellArea{}};
    }
}

std::shared_ptr<WorkbookImpl> SheetImpl::Book(const char* member) const {
    auto book = workbook_.lock();
    // Both a workbook that no longer exists and one that is closed raise the error under the
    // calling member's name.
    if (!book || book->IsClosed()) throw AutomationError(member, "the sheet's workbook has been closed");
    return book;
}

WorksheetXml& SheetImpl::Grid(const char* member) const {
    auto book = Book(member);
    SheetEntry& entry = book->Document(member).Sheets()[static_cast<std::size_t>(index_)];
    // A chart sheet's entry has no cells, so every cell member fails here with the sheet's name.
    if (!entry.cells) throw AutomationError(member, "\"" + entry.name + "\" is a chart sheet and has no cells", usertext::ChartSheet(entry.name));
    return *entry.cells;
}

std::string SheetImpl::Name() const {
    return Book("Sheet.Name")->Document("Sheet.Name").Sheets()[static_cast<std::size_t>(index_)].name;
}

bool SheetImpl::IsWorksheet() const {
    return Book("Sheet.IsWorksheet")->Document("Sheet.IsWorksheet").Sheets()[static_cast<std::size_t>(index_)].worksheet;
}

bool SheetImpl::Visible() const {
    return !Book("Sheet.Visible")->Document("Sheet.Visible").Sheets()[static_cast<std::size_t>(index_)].hidden;
}

x::Ref<x::Range> SheetImpl::MakeRange(std::vector<CellArea> areas) {
    return std::make_shared<RangeImpl>(shared_from_this(), std::move(areas));
}

x::Ref<x::Range> SheetImpl::Cells(int row, int column) {
    // Grid is called only for its checks: the workbook is open and the sheet has cells.
    Grid("Sheet.Cells");
    if (row < 1 || row > kMaxRows || column < 1 || column > kMaxColumns)
        throw AutomationError("Sheet.Cells", "row " + std::to_string(row) + ", column " + std::to_string(column) +
                                                 " lies outside the sheet (1048576 rows, 16384 columns)");
    return MakeRange({CellArea{row, column, row, column}});
}

x::Ref<x::Range> SheetImpl::Range(const std::string& address) {
    Grid("Sheet.Range");
    auto areas = ParseAreas(address);
    // An address containing a space is refused even if it parsed into areas.
    if (areas.empty() || address.find(' ') != std::string::npos)
        throw AutomationError("Sheet.Range", "\"" + address + "\" is not a cell address");
    return MakeRange(std::move(areas));
}

x::Ref<x::Range> SheetImpl::UsedRange() {
    auto used = Grid("Sheet.UsedRange").UsedArea();
    // A sheet with no cells gives a range of one default CellArea.
    return MakeRange({used.value_or(CellArea{})});
}

x::Ref<x::Range> SheetImpl::Columns(const std::string& address) {
    Grid("Sheet.Columns");
    auto areas = ParseAreas(address);
    if (areas.empty() || address.find(' ') != std::string::npos)
        throw AutomationError("Sheet.Columns", "\"" + address + "\" is not a column address");
    for (auto& area : areas) {
        area.top = 1;
        // Each area keeps its columns and spans every row, so Columns("B:C") and Columns("B2")
        // both cover whole columns.
        area.bottom = kMaxRows;
    }
    return MakeRange(std::move(areas));
}

double SheetImpl::ColumnWidth(int column) const {
    const WorksheetXml& grid = Grid("Sheet.ColumnWidth");
    if (column < 1 || column > kMaxColumns)
        throw AutomationError("Sheet.ColumnWidth", "there is no column " + std::to_string(column));
    // A hidden column reports 0 whatever width is stored.
    if (grid.ColumnHidden(column)) return 0;
    return StoredWidthToPoints(grid.StoredColumnWidth(column));
}

void SheetImpl::SetColumnPixels(int column, int pixels) {
    WorksheetXml& grid = Grid("Sheet.SetColumnWidth");
    if (column < 1 || column > kMaxColumns)
        throw AutomationError("Sheet.SetColumnWidth", "there is no column " + std::to_string(column));
    // The pixel count must be at least 1.
    if (pixels < 1) throw AutomationError("Sheet.SetColumnWidth", "a column is at least one pixel wide");
    // A width that already shows as these pixels stays as stored.
    if (StoredWidthToPoints(grid.StoredColumnWidth(column)) == pixels * 0.75) return;
    grid.SetStoredColumnWidth(column, StoredWidthForPixels(pixels));
    Book("Sheet.SetColumnWidth")->Changed();
}

void SheetImpl::Activate() {
    auto book = Book("Sheet.Activate");
    const SheetEntry& entry = book->Document("Sheet.Activate").Sheets()[static_cast<std::size_t>(index_)];
    // A hidden sheet cannot be activated. Select calls Activate, so selecting on a hidden sheet
    // also throws before the selection changes.
    if (entry.hidden) throw AutomationError("Sheet.Activate", "the sheet \"" + entry.name + "\" is hidden", usertext::HiddenSheet(entry.name));
    book->SetActiveSheet(index_);
    book->Activate();
}

void SheetImpl::Select(std::vector<CellArea> areas) {
    Grid("Range.Select");
    Activate();
    // The selection is replaced only after activation succeeds, and the workbook is notified
    // afterwards.
    selection_ = std::move(areas);
    Book("Range.Select")->Notify();
}

std::optional<CellArea> SheetImpl::Used() const { return Grid("Sheet.UsedRange").UsedArea(); }

}  // namespace dorvane::embedded::excel
