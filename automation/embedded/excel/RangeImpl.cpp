/*
 * RangeImpl is a handle on one sheet and a list of cell areas, and each member forwards to
 * SheetImpl. Reads (Value, Formula, HasFormula, Text) look only at the top-left cell of the first
 * area, while writes, clearing, copying, selecting and fitting pass every area on. Cells and
 * EntireColumn build new RangeImpl objects that share the same sheet.
 */
#include <climits>

#include "automation/AutomationError.h"
#include "automation/embedded/excel/ExcelObjects.h"
#include "platform/TextNumber.h"

namespace dorvane::embedded::excel {

namespace {
// 4 << 20 is 4194304 cells; Cells makes one RangeImpl for each cell, so larger ranges are refused
// before anything is allocated.
constexpr long long kMaxEnumeratedCells = 4 << 20;
}

x::CellValue RangeImpl::Value() const { return sheet_->ReadValue(areas_.front().top, areas_.front().left); }

std::vector<x::CellValue> RangeImpl::Values() { return sheet_->ReadValues(areas_); }

void RangeImpl::SetValue(const x::CellValue& value) { sheet_->WriteValue(areas_, value); }

bool RangeImpl::HasFormula() const { return sheet_->HasFormula(areas_.front().top, areas_.front().left); }

// A formula cell gives "=" and its formula text. A constant gives the text that would type it back
// in: a number or a date as its number text (a date as its serial), a boolean as TRUE or FALSE,
// and anything else as its text.
std::string RangeImpl::Formula() const {
    const int row = areas_.front().top, column = areas_.front().left;
    if (sheet_->HasFormula(row, column)) return "=" + sheet_->FormulaText(row, column);
    x::CellValue value = sheet_->ReadValue(row, column);
    switch (value.kind()) {
    case x::CellValue::Kind::Empty: return {};
    case x::CellValue::Kind::Number:
    case x::CellValue::Kind::Date: return NumberText(value.AsNumber());
    case x::CellValue::Kind::Boolean: return value.AsBoolean() ? "TRUE" : "FALSE";
    default: return value.AsText();
    }
}

void RangeImpl::SetFormula(const std::string& formula) {
    // A lone "=" is not taken as a formula and ends up written as text; "=A1+1" writes the formula
    // "A1+1" to every area.
    if (formula.size() > 1 && formula.front() == '=') {
        sheet_->WriteFormula(areas_, formula.substr(1));
        return;
    }
    // The checks run in order: empty clears the cells, then a number ("12" becomes 12), then
    // exactly "TRUE" or "FALSE" (so "true" stays text), then text.
    if (formula.empty()) sheet_->WriteValue(areas_, {});
    else if (auto number = platform::ParseNumber(formula)) sheet_->WriteValue(areas_, x::CellValue::Number(*number));
    else if (formula == "TRUE" || formula == "FALSE") sheet_->WriteValue(areas_, x::CellValue::Boolean(formula == "TRUE"));
    else sheet_->WriteValue(areas_, x::CellValue::Text(formula));
}

std::string RangeImpl::Text() const { return sheet_->DisplayText(areas_.front().top, areas_.front().left); }

int RangeImpl::Count() const {
    long long count = 0;
    for (const auto& area : areas_) count += area.CellCount();
    // Areas of sheet size can sum past int, so the count is kept in long long and clamped to
    // INT_MAX.
    return count > INT_MAX ? INT_MAX : static_cast<int>(count);
}

std::string RangeImpl::Address() const {
    std::string address;
    // Areas are joined by commas in their stored order, for example "A1:B2,D4".
    for (const auto& area : areas_) address += (address.empty() ? "" : ",") + AreaAddress(area);
    return address;
}

std::vector<x::Ref<x::Range>> RangeImpl::Cells() {
    long long count = 0;
    for (const auto& area : areas_) count += area.CellCount();
    if (count > kMaxEnumeratedCells)
        throw AutomationError("Range.Cells", "the range " + Address() + " has too many cells to enumerate");
    std::vector<x::Ref<x::Range>> cells;
    cells.reserve(static_cast<std::size_t>(count));
    for (const auto& area : areas_)
        for (int r = area.top; r <= area.bottom; ++r)
            for (int c = area.left; c <= area.right; ++c)
                cells.push_back(std::make_shared<RangeImpl>(sheet_, std::vector<CellArea>{CellArea{r, c, r, c}}));
    return cells;
}

void RangeImpl::ClearContents() { sheet_->Clear(areas_); }

void RangeImpl::Copy() { sheet_->Copy(areas_); }

void RangeImpl::Select() { sheet_->Select(areas_); }

x::Ref<x::Range> RangeImpl::EntireColumn() {
    std::vector<CellArea> columns = areas_;
    for (auto& area : columns) {
        // Each area keeps its columns and spans every row, so B2:C3 becomes B:C.
        area.top = 1;
        area.bottom = kMaxRows;
    }
    return std::make_shared<RangeImpl>(sheet_, std::move(columns));
}

void RangeImpl::AutoFit() { sheet_->AutoFit(areas_); }

}  // namespace dorvane::embedded::excel
