/*
 * The embedded Excel application. It owns the open workbooks in `workbooks_` in the order they
 * were added, keeps a weak pointer to the active one, and holds an optional read-ahead loader.
 * Every entry point except Quit calls CheckRunning first, so after Quit each call throws with the
 * ExcelQuit text. Workbooks report back through Activate and Closed to keep the list and the
 * active pointer right, and each change of state calls NotifyChanged. RegisterAsRunning and
 * RevokeRunning publish the instance under "Excel.Application", the name
 * GetRunningExcelApplication looks up.
 */
#include <algorithm>
#include <cctype>

#include "automation/AutomationError.h"
#include "automation/UserTexts.h"
#include "automation/Instances.h"
#include "automation/embedded/excel/ExcelObjects.h"
#include "platform/Paths.h"
#include "platform/RunningObjectTable.h"

namespace dorvane::embedded::excel {

namespace fs = std::filesystem;

namespace {

constexpr const char* kClassName = "Excel.Application";

// The collection holds a shared_ptr, so it keeps the application alive. Count and Item read the
// application's current list each time, so the collection never goes stale.
class WorkbooksImpl : public x::Workbooks {
public:
    explicit WorkbooksImpl(std::shared_ptr<ApplicationImpl> app) : app_(std::move(app)) {}
    int Count() const override { return app_->Count(); }
    x::Ref<x::Workbook> Item(int index) override { return app_->Item(index); }
    x::Ref<x::Workbook> Add() override { return app_->Add(); }
    x::Ref<x::Workbook> Open(const std::string& fileName) override { return app_->Open(fileName); }
    void OpenAhead(const std::vector<std::string>& fileNames) override { app_->OpenAhead(fileNames); }

private:
    std::shared_ptr<ApplicationImpl> app_;
};

}  // namespace

void ApplicationImpl::CheckRunning(const char* member) const {
    if (quit_) throw AutomationError(member, "the Excel instance has quit", usertext::ExcelQuit());
}

x::Ref<x::Workbooks> ApplicationImpl::Workbooks() {
    CheckRunning("Application.Workbooks");
    // shared_from_this requires the application to be owned by a shared_ptr, which
    // CreateEmbeddedExcelApplication ensures.
    return std::make_shared<WorkbooksImpl>(shared_from_this());
}

x::Ref<x::Workbook> ApplicationImpl::ActiveWorkbook() {
    CheckRunning("Application.ActiveWorkbook");
    auto active = active_.lock();
    // The weak pointer fails once the workbook is freed; a workbook that is closed but still alive
    // is also refused.
    if (!active || active->IsClosed()) throw AutomationError("Application.ActiveWorkbook", "no workbook is open", usertext::NoWorkbookOpen());
    return active;
}

x::Ref<x::Sheet> ApplicationImpl::ActiveSheet() {
    // The cast holds because `active_` only ever points at entries of `workbooks_`, which are
    // WorkbookImpl.
    auto workbook = std::static_pointer_cast<WorkbookImpl>(ActiveWorkbook());
    return workbook->ActiveSheet();
}

x::Ref<x::Sheets> ApplicationImpl::Sheets() { return ActiveWorkbook()->Sheets(); }

x::Ref<x::Range> ApplicationImpl::Selection() {
    auto workbook = std::static_pointer_cast<WorkbookImpl>(ActiveWorkbook());
    auto sheet = workbook->ActiveSheet();
    // No user text is given, so the user reads the text that FailureMessages derives for
    // "Application.Selection".
    if (!sheet->IsWorksheet() || sheet->Selection().empty())
        throw AutomationError("Application.Selection", "the active sheet \"" + sheet->Name() + "\" has no selected range");
    return sheet->MakeRange(sheet->Selection());
}

// Caller-held workbook references see themselves closed through MarkClosed. The instance is
// revoked before `quit_` is set, since RevokeRunning does not check it. A second Quit only repeats
// the notification.
void ApplicationImpl::Quit() {
    readAhead_.reset();
    for (auto& workbook : workbooks_) workbook->MarkClosed();
    workbooks_.clear();
    active_.reset();
    RevokeRunning();
    quit_ = true;
    NotifyChanged();
}

void ApplicationImpl::SetScreenUpdating(bool on) {
    if (on == screenUpdating_) return;
    screenUpdating_ = on;
    NotifyChanged();
}

// Calling it again is a no-op through `registered_`.
void ApplicationImpl::RegisterAsRunning() {
    CheckRunning("Application.RegisterAsRunning");
    if (registered_) return;
    std::shared_ptr<x::Application> self = shared_from_this();
    platform::RunningObjectTable::Register(kClassName, self);
    registered_ = true;
}

void ApplicationImpl::RevokeRunning() {
    if (!registered_) return;
    const x::Application* self = this;
    platform::RunningObjectTable::Revoke(kClassName, self);
    registered_ = false;
}

std::shared_ptr<WorkbookImpl> ApplicationImpl::Item(int index) {
    CheckRunning("Workbooks.Item");
    // Indices are 1-based: index 2 with 3 open returns `workbooks_[1]`. With no user text, the
    // message comes from the "Workbooks" family.
    if (index < 1 || index > Count())
        throw AutomationError("Workbooks.Item", "there is no workbook " + std::to_string(index) + " (" +
                                                    std::to_string(Count()) + " open)");
    return workbooks_[static_cast<std::size_t>(index - 1)];
}

// The newest workbook goes to the end and becomes active; Closed relies on this order.
std::shared_ptr<WorkbookImpl> ApplicationImpl::Adopt(std::shared_ptr<WorkbookImpl> workbook) {
    workbooks_.push_back(workbook);
    active_ = workbook;
    NotifyChanged();
    return workbook;
}

std::shared_ptr<WorkbookImpl> ApplicationImpl::Add() {
    CheckRunning("Workbooks.Add");
    auto document = WorkbookDocument::Create({"Sheet1"});
    // `newBooks_` only grows, so after Book1 closes the next new workbook is Book2, never a second
    // Book1.
    std::string name = "Book" + std::to_string(++newBooks_);
    return Adopt(std::make_shared<WorkbookImpl>(weak_from_this(), std::move(document), fs::path(), name));
}

std::shared_ptr<WorkbookImpl> ApplicationImpl::Open(const std::string& fileName) {
    CheckRunning("Workbooks.Open");
    std::error_code ec;
    // Normalizing the path makes spellings such as "a/../b.xlsx" compare equal to the stored path
    // in the loop below.
    fs::path file = fs::absolute(platform::MapPath(fileName), ec).lexically_normal();
    for (const auto& open : workbooks_) {
        if (open->File() == file) {  // already open: it becomes the active one
            active_ = open;
            NotifyChanged();
            return open;
        }
    }
    // A folder and a missing path both get FileNotFound.
    if (!fs::is_regular_file(file, ec))
        throw AutomationError("Workbooks.Open", file.string() + ": the file could not be found", usertext::FileNotFound(file.string()));
    std::optional<std::string> xlsBytes;
    // The read-ahead loader may already hold this file; when Take yields nothing, the file is read
    // synchronously. `xlsBytes` goes to whichever reader builds the document and then to the
    // workbook.
    std::unique_ptr<WorkbookDocument> document = readAhead_ ? readAhead_->Take(file, xlsBytes) : nullptr;
    if (!document) document = OpenWorkbookFile(file, xlsBytes);
    return Adopt(std::make_shared<WorkbookImpl>(weak_from_this(), std::move(document), file, "", std::move(xlsBytes)));
}

void ApplicationImpl::OpenAhead(const std::vector<std::string>& fileNames) {
    CheckRunning("Workbooks.OpenAhead");
    // Any earlier read-ahead is dropped, so an empty list simply cancels it.
    readAhead_.reset();
    if (fileNames.empty()) return;
    std::vector<fs::path> files;
    for (const auto& name : fileNames) {
        std::error_code ec;
        // Normalized exactly as in Open, so Take can match the paths.
        files.push_back(fs::absolute(platform::MapPath(name), ec).lexically_normal());
    }
    readAhead_ = std::make_unique<WorkbookReadAhead>(std::move(files));
}

void ApplicationImpl::Activate(const WorkbookImpl* workbook) {
    for (const auto& open : workbooks_)
        if (open.get() == workbook) active_ = open;
    NotifyChanged();
}

void ApplicationImpl::Closed(const WorkbookImpl* workbook) {
    workbooks_.erase(std::remove_if(workbooks_.begin(), workbooks_.end(),
                                    [&](const auto& open) { return open.get() == workbook; }),
                     workbooks_.end());
    auto active = active_.lock();
    // If the closed workbook was active, or the active pointer has expired, the last remaining
    // entry takes over; with none left, there is no active workbook.
    if (!active || active.get() == workbook) {
        // The most recent of the others takes its place.
        active_.reset();
        if (!workbooks_.empty()) active_ = workbooks_.back();
    }
    NotifyChanged();
}

bool ApplicationImpl::OtherHoldsFile(const WorkbookImpl* workbook, const fs::path& file) const {
    // Compares paths exactly as File() returns them, skipping `workbook` itself.
    return std::any_of(workbooks_.begin(), workbooks_.end(),
                       [&](const auto& open) { return open.get() != workbook && open->File() == file; });
}

}  // namespace dorvane::embedded::excel

namespace dorvane {

namespace embedded {
std::shared_ptr<ExcelApplication> CreateEmbeddedExcelApplication() {
    return std::make_shared<excel::ApplicationImpl>();
}
}  // namespace embedded

std::shared_ptr<excel::Application> CreateExcelApplication() { return embedded::CreateEmbeddedExcelApplication(); }

std::shared_ptr<excel::Application> GetRunningExcelApplication() {
    auto object = platform::RunningObjectTable::Lookup("Excel.Application");
    // Throws with the ExcelNotRunning text until some instance has called RegisterAsRunning.
    if (!object) throw AutomationError("GetObject", "no running instance of \"Excel.Application\" is registered", usertext::ExcelNotRunning());
    return std::static_pointer_cast<excel::Application>(object);
}

}  // namespace dorvane
