#include "summary/Summation.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <set>
#include <stdexcept>
#include <utility>
#include <vector>

#include "automation/Instances.h"
#include "automation/excel/Excel.h"
#include "platform/Paths.h"
#include "summary/CellNumber.h"
#include "summary/SummationMessages.h"

namespace dorvane::summary {
namespace {

using excel::Ref;

// The sources' folder beside the result workbook, and the names listed in it:
// every file whose extension begins with x (.xls, .xlsx, .xlsm, ...).
constexpr const char* kFolder = "\\自动汇总\\";
constexpr const char* kPattern = "*.x*";

// A cell of a source whose value cannot be added.
class DataFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// While the run adds one source, Excel may read the next ones: they are
// opened in the listing's order. The hint is withdrawn however the run
// ends, so that nothing is read for a run that stopped.
class SourcesReadAhead {
public:
    SourcesReadAhead(excel::Application& app, const std::vector<std::string>& names, const std::string& folder)
        : app_(app) {
        std::vector<std::string> files;
        for (const auto& name : names) files.push_back(platform::MapPath(folder + name).string());
        Hint(files);
    }
    ~SourcesReadAhead() { Hint({}); }
    SourcesReadAhead(const SourcesReadAhead&) = delete;
    SourcesReadAhead& operator=(const SourcesReadAhead&) = delete;

private:
    // Only a hint: the sources are opened one by one all the same.
    void Hint(const std::vector<std::string>& files) {
        try {
            app_.Workbooks()->OpenAhead(files);
        } catch (const std::exception&) {
        }
    }
    excel::Application& app_;
};

class SummationRun {
public:
    explicit SummationRun(UserPort& port) : port_(port) {}

    SumResult Run() {
        if (Prepare()) AddSources();
        return result_;
    }

private:
    bool Prepare();
    bool PrepareSteps();
    void ReadStartingSums();
    std::int16_t SheetPosition();
    void AddSources();
    bool AddSource(const std::string& name);
    void OpenSource(const std::string& fileName);
    SourceContribution AddCells(excel::Sheet& source);
    bool WriteSums();
    double Number(const excel::CellValue& value, excel::Sheet& sheet, int row, int column, const char* which);

    void TooFewWorksheets(const std::string& fileName);
    void DataError(const std::string& fileName, const std::string& failure);
    void Unreadable(const std::string& name, const std::string& failure);
    void ReopenSource(const std::string& fileName);
    void SaveRegion();
    void RestoreRegion();
    void SwitchDisplayOff();
    void RestoreDisplay();
    void Stop(SumOutcome outcome, std::string failure) {
        result_.outcome = outcome;
        result_.failure = std::move(failure);
    }

    UserPort& port_;
    SumResult result_;
    Ref<excel::Application> app_;
    Ref<excel::Workbook> resultBook_;
    Ref<excel::Sheet> resultSheet_;
    Ref<excel::Range> region_;
    std::vector<std::pair<int, int>> cells_;  // (row, column) in the region's order
    std::vector<std::size_t> positions_;      // of each cell among the region's values
    std::vector<double> sums_;                // the running sum of each cell
    std::string address_;                     // of the region, to read the sources' cells
    // What the region held before the run, to give back when it stops.
    struct SavedCell {
        int row = 0, column = 0;
        std::string formula;  // "=..." when the cell held a formula
        excel::CellValue value;
    };
    std::vector<SavedCell> saved_;
    std::int16_t k_ = 0;                      // position of the result sheet
    std::string folder_;                      // Path + "\自动汇总\"
    Ref<excel::Workbook> source_;             // the source being added
    bool displayOff_ = false;
};

// Steps up to clearing the region. Any failure among them means there is no
// usable workbook or selection, and the user is told to prepare one.
bool SummationRun::Prepare() {
    try {
        return PrepareSteps();
    } catch (const std::exception& e) {
        if (displayOff_) RestoreDisplay();
        port_.ShowMessage(NoWorkbookMessage());
        Stop(SumOutcome::NoWorkbook, e.what());
        return false;
    }
}

bool SummationRun::PrepareSteps() {
    app_ = GetRunningExcelApplication();
    if (!app_) throw AutomationError("GetObject", "Excel is not running");
    // Hidden workbooks count too: the user must close them first.
    if (app_->Workbooks()->Count() > 1) {
        port_.ShowMessage(OtherWorkbooksOpenMessage());
        Stop(SumOutcome::OtherWorkbooksOpen, "more than one workbook is open");
        return false;
    }
    app_->SetMaxChange(0);
    SwitchDisplayOff();
    resultBook_ = app_->Workbooks()->Item(1);
    resultBook_->SetPrecisionAsDisplayed(false);
    resultSheet_ = app_->ActiveSheet();
    k_ = SheetPosition();
    result_.sheetPosition = k_;

    folder_ = resultBook_->Path() + kFolder;
    if (!platform::DirectoryExists(folder_)) {
        port_.ShowMessage(FolderMissingMessage());
        RestoreDisplay();
        Stop(SumOutcome::FolderMissing, "folder not found: " + platform::MapPath(folder_).string());
        return false;
    }
    region_ = app_->Selection();
    SaveRegion();
    region_->ClearContents();
    ReadStartingSums();
    return true;
}

// The region's values once cleared (0 unless a cell could not be cleared):
// the sums start from them. The sums are kept here while the sources are
// added and written into the region when every source is in.
void SummationRun::ReadStartingSums() {
    const std::vector<excel::CellValue> values = region_->Values();
    sums_.reserve(cells_.size());
    for (std::size_t i = 0; i < cells_.size(); ++i) {
        const auto [row, column] = cells_[i];
        sums_.push_back(Number(values.at(positions_[i]), *resultSheet_, row, column, "result"));
    }
}

// Lists the region's cells and keeps what they hold. A cell that two areas
// of the selection share is added once: visiting it twice would add every
// source into it twice.
void SummationRun::SaveRegion() {
    std::set<std::pair<int, int>> seen;
    address_ = region_->Address();
    std::size_t index = 0;
    for (const auto& cell : region_->Cells()) {
        std::pair<int, int> position{cell->Row(), cell->Column()};
        if (!seen.insert(position).second) {
            ++index;
            continue;
        }
        cells_.push_back(position);
        positions_.push_back(index++);
        SavedCell saved{position.first, position.second, {}, cell->Value()};
        if (cell->HasFormula()) saved.formula = cell->Formula();
        if (!saved.formula.empty() || !saved.value.IsEmpty()) saved_.push_back(std::move(saved));
    }
}

// The 1-based position, among all sheets of the active workbook (chart
// sheets count), of the first sheet named as the result sheet.
std::int16_t SummationRun::SheetPosition() {
    const std::string name = resultSheet_->Name();
    auto sheets = app_->Sheets();
    const int count = sheets->Count();
    int position = 1;
    while (position <= count && sheets->Item(position)->Name() != name) ++position;
    if (position > std::numeric_limits<std::int16_t>::max())
        throw std::overflow_error("sheet position exceeds 32767");
    return static_cast<std::int16_t>(position);
}

void SummationRun::AddSources() {
    std::vector<std::string> names;
    try {
        names = platform::ListFiles(folder_ + kPattern);
    } catch (const std::exception& e) {
        Unreadable("自动汇总", e.what());
        return;
    }
    SourcesReadAhead readAhead(*app_, names, folder_);
    for (const auto& name : names) {
        if (!AddSource(name)) return;
        ++result_.sourcesAdded;
    }
    // Without a source the region stays as cleared.
    if (result_.sourcesAdded > 0 && !WriteSums()) return;
    RestoreDisplay();
    result_.file.clear();
    Stop(SumOutcome::Done, {});
}

// Adds one source into the region; false when the run ended on it.
bool SummationRun::AddSource(const std::string& name) {
    result_.file = name;
    const std::string fileName = folder_ + name;
    Ref<excel::Sheet> sheet;
    try {
        OpenSource(fileName);
        if (source_->Worksheets()->Count() < k_) {
            TooFewWorksheets(fileName);
            return false;
        }
        sheet = source_->Worksheets()->Item(k_);
    } catch (const std::exception& e) {
        Unreadable(name, e.what());
        return false;
    }
    SourceContribution added;
    try {
        added = AddCells(*sheet);
    } catch (const std::exception& e) {
        DataError(fileName, e.what());
        return false;
    }
    try {
        source_->Close(false);
        source_.reset();
    } catch (const std::exception& e) {
        Unreadable(name, e.what());
        return false;
    }
    added.file = name;
    result_.contributions.push_back(std::move(added));
    return true;
}

void SummationRun::OpenSource(const std::string& fileName) {
    auto workbooks = app_->Workbooks();
    source_ = workbooks->Open(platform::MapPath(fileName).string());
    // The result workbook is item 1, so the source is item 2.
    source_ = workbooks->Item(2);
    // Values are added at the precision their cells display.
    source_->SetPrecisionAsDisplayed(true);
}

// Each cell: the running sum plus the source's value. The source's region
// is read at once, in the region's order; its cells are then taken one by
// one, so that the first that cannot be added is the cell named. Returns
// what the source added, from the very values added.
SourceContribution SummationRun::AddCells(excel::Sheet& source) {
    SourceContribution added;
    added.sheet = source.Name();
    if (cells_.empty()) return added;
    result_.row = cells_.front().first;
    result_.column = cells_.front().second;
    const std::vector<excel::CellValue> values = source.Range(address_)->Values();
    for (std::size_t i = 0; i < cells_.size(); ++i) {
        const auto [row, column] = cells_[i];
        result_.row = row;
        result_.column = column;
        const excel::CellValue& value = values.at(positions_[i]);
        const double b = Number(value, source, row, column, "source");
        const double sum = b + sums_[i];
        if (!std::isfinite(sum)) throw DataFailure("the sum exceeds the range of numbers");
        sums_[i] = sum;
        added.subtotal += b;
        if (!value.IsEmpty()) ++added.nonEmptyCells;
    }
    return added;
}

// Writes the sums into the region as plain numbers; false when the run
// ended on a cell that could not be written.
bool SummationRun::WriteSums() {
    result_.file.clear();
    try {
        for (std::size_t i = 0; i < cells_.size(); ++i) {
            const auto [row, column] = cells_[i];
            result_.row = row;
            result_.column = column;
            resultSheet_->Cells(row, column)->SetValue(excel::CellValue::Number(sums_[i]));
        }
    } catch (const std::exception& e) {
        RestoreRegion();
        port_.ShowMessage(ResultUnwritableMessage(result_.row, result_.column), kInterruptedTitle);
        RestoreDisplay();
        Stop(SumOutcome::ResultUnwritable, "row " + std::to_string(result_.row) + ", column " +
                                               std::to_string(result_.column) + ": " + e.what());
        return false;
    }
    return true;
}

double SummationRun::Number(const excel::CellValue& value, excel::Sheet& sheet, int row, int column,
                            const char* which) {
    // A formula that could not be computed has no value; it is not 0.
    if (value.IsEmpty()) {
        auto cell = sheet.Cells(row, column);
        if (cell->HasFormula())
            throw DataFailure(std::string("the ") + which + " formula " + cell->Formula() + " has no value");
    }
    if (auto number = CellNumber(value)) return *number;
    using Kind = excel::CellValue::Kind;
    const bool hasText = value.kind() == Kind::Text || value.kind() == Kind::Error;
    throw DataFailure(std::string("the ") + which + " value " +
                      (hasText ? "\"" + value.AsText() + "\"" : std::string("there")) +
                      " is not a number");
}

void SummationRun::TooFewWorksheets(const std::string& fileName) {
    // No partial sums may stay behind that look like a result.
    RestoreRegion();
    port_.ShowMessage(TooFewWorksheetsMessage(k_));
    RestoreDisplay();
    ReopenSource(fileName);
    Stop(SumOutcome::TooFewWorksheets, "fewer than " + std::to_string(k_) + " worksheets");
}

void SummationRun::DataError(const std::string& fileName, const std::string& failure) {
    RestoreRegion();
    port_.ShowMessage(DataErrorMessage(result_.row, result_.column), kInterruptedTitle);
    RestoreDisplay();
    ReopenSource(fileName);
    // Show the user where to look. A courtesy: the run has ended anyway.
    try {
        auto sheet = source_->Worksheets()->Item(k_);
        sheet->Activate();
        sheet->Cells(result_.row, result_.column)->Select();
    } catch (const std::exception&) {
    }
    Stop(SumOutcome::DataError, "row " + std::to_string(result_.row) + ", column " +
                                    std::to_string(result_.column) + ": " + failure);
}

// A source that failed outside its cells: there is no place to show, so it
// is closed and named in the message.
void SummationRun::Unreadable(const std::string& name, const std::string& failure) {
    RestoreRegion();
    if (source_) {
        try {
            source_->Close(false);
        } catch (const std::exception&) {
        }
        source_.reset();
    }
    port_.ShowMessage(SourceUnreadableMessage(name), kInterruptedTitle);
    RestoreDisplay();
    Stop(SumOutcome::SourceUnreadable, name + ": " + failure);
}

// The source left open for the user holds values rounded by precision as
// displayed; saving it would overwrite the user's file with them. It is
// closed without saving and opened again as it is on disk.
void SummationRun::ReopenSource(const std::string& fileName) {
    try {
        source_->Close(false);
        source_ = app_->Workbooks()->Open(platform::MapPath(fileName).string());
    } catch (const std::exception&) {
    }
}

// A stopped run gives the region back as it was (values and formulas; the
// cells' formats were never touched); should that fail, the region is
// at least left without partial sums.
void SummationRun::RestoreRegion() {
    try {
        region_->ClearContents();
        for (const auto& cell : saved_) {
            auto target = resultSheet_->Cells(cell.row, cell.column);
            if (!cell.formula.empty()) target->SetFormula(cell.formula);
            else target->SetValue(cell.value);
        }
    } catch (const std::exception&) {
        try {
            region_->ClearContents();
        } catch (const std::exception&) {
        }
    }
}

void SummationRun::SwitchDisplayOff() {
    displayOff_ = true;
    app_->SetScreenUpdating(false);
    app_->SetShowWindowsInTaskbar(false);
    app_->SetDisplayStatusBar(false);
}

// Each setting on its own, so that one refusal does not keep the others off.
void SummationRun::RestoreDisplay() {
    try { app_->SetScreenUpdating(true); } catch (const std::exception&) {}
    try { app_->SetShowWindowsInTaskbar(true); } catch (const std::exception&) {}
    try { app_->SetDisplayStatusBar(true); } catch (const std::exception&) {}
}

}  // namespace

SumResult SumWorkbooks(UserPort& port) {
    return SummationRun(port).Run();
}

}  // namespace dorvane::summary
