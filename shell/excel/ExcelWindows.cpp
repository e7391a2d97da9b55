/*
 * Keeps one WorkbookWindow for each workbook open in a single embedded Excel instance. Instance()
 * picks that instance lazily, taking this set's own, else a running embedded one, else a new one,
 * and Adopt points its change listener at ScheduleSync. Sync compares the instance's open
 * workbooks with the windows: it closes windows whose workbook is gone, refreshes or creates the
 * others, raises a newly active one, and keeps the instance registered as running while any window
 * exists. Windows report their closing through WindowClosed. Quit and the destructor remove the
 * listener before letting go of the instance.
 */
#include "shell/excel/ExcelWindows.h"

#include <QFileInfo>
#include <QTimer>
#include <algorithm>

#include "automation/AutomationError.h"
#include "platform/RunningObjectTable.h"
#include "shell/FailureBox.h"
#include "shell/excel/WorkbookUndo.h"
#include "shell/excel/WorkbookWindow.h"

namespace dorvane::shell {

namespace {

// The class name under which the instance is looked up and registered in the running object table.
const char* const kExcelClassName = "Excel.Application";

}  // namespace

// Only the file name, not its folder, is shown, followed by the error's user text.
QString OpenFailureMessage(const QString& file, const std::exception& error) {
    return QString::fromUtf8("无法打开工作簿“%1”：\n%2").arg(QFileInfo(file).fileName(), UserText(error));
}

ExcelWindows::ExcelWindows(WorkbookDialogs dialogs) : dialogs_(std::move(dialogs)) { dialogs_.FillDefaults(); }

// Each window is disconnected before it is deleted, so no signal from it reaches this
// half-destroyed object. Clearing the listener keeps the instance from calling back into it
// afterwards.
ExcelWindows::~ExcelWindows() {
    for (WorkbookWindow* window : Windows()) {
        disconnect(window, nullptr, this, nullptr);
        delete window;
    }
    windows_.clear();
    if (excel_) {
        excel_->SetChangeListener({});
        excel_->RevokeRunning();
    }
}

// The instance to open workbooks in: this set's own, or the running
// embedded Excel, or a new one.
std::shared_ptr<embedded::ExcelApplication> ExcelWindows::Instance() {
    if (excel_) return excel_;
    // A running Excel that is not the embedded kind fails the dynamic cast and is passed over; a
    // new embedded instance is created instead.
    if (auto running = platform::RunningObjectTable::Lookup(kExcelClassName)) {
        auto application = std::static_pointer_cast<excel::Application>(running);
        if (auto embedded = std::dynamic_pointer_cast<embedded::ExcelApplication>(application)) {
            Adopt(embedded);
            return excel_;
        }
    }
    Adopt(embedded::CreateEmbeddedExcelApplication());
    return excel_;
}

void ExcelWindows::Adopt(std::shared_ptr<embedded::ExcelApplication> excel) {
    excel_ = std::move(excel);
    // Every listener set is removed again before this object goes.
    excel_->SetChangeListener([this] { ScheduleSync(); });
}

// The instance is chosen, and possibly created, before the open is tried. On failure the message
// goes to parent, the instance is not made visible, and nullptr is returned. On success Sync runs
// at once instead of waiting for the scheduled one, so the new window exists; but Sync does
// nothing while screen updating is off, and window may then still be null.
WorkbookWindow* ExcelWindows::Open(const QString& file, QWidget* parent) {
    auto excel = Instance();
    excel::Ref<excel::Workbook> workbook;
    try {
        workbook = excel->Workbooks()->Open(file.toStdString());
    } catch (const std::exception& error) {
        dialogs_.showFailure(parent, OpenFailureMessage(file, error), QString::fromUtf8("Dorvane"), Details(error));
        return nullptr;
    }
    excel->SetVisible(true);
    Sync();
    WorkbookWindow* window = WindowOf(*workbook);
    if (window) {
        window->raise();
        window->activateWindow();
    }
    return window;
}

void ExcelWindows::ChooseAndOpen(QWidget* parent) {
    const QString chosen = dialogs_.chooseFileToOpen(parent);
    if (!chosen.isEmpty()) Open(chosen, parent);
}

// The first window that refuses to close stops the quit, leaving the instance and any remaining
// windows in place. excel_ is emptied before Quit is called, so Application() already returns
// nullptr.
bool ExcelWindows::Quit() {
    for (WorkbookWindow* window : Windows())
        if (!window->close()) return false;
    if (excel_) {
        auto excel = std::move(excel_);
        excel->SetChangeListener({});
        excel->Quit();
    }
    return true;
}

// Entries whose window has been deleted read as null through QPointer and are skipped.
std::vector<WorkbookWindow*> ExcelWindows::Windows() const {
    std::vector<WorkbookWindow*> windows;
    for (const auto& window : windows_)
        if (window) windows.push_back(window);
    return windows;
}

// Windows are matched by the address of the Workbook object, not by file name.
WorkbookWindow* ExcelWindows::WindowOf(const excel::Workbook& workbook) const {
    for (WorkbookWindow* window : Windows())
        if (window->Workbook().get() == &workbook) return window;
    return nullptr;
}

// An undo step is recorded only when there is an instance, an active workbook with a window, an
// active sheet and a non-empty selection. A failure while looking these up, or any missing piece,
// runs the operation plainly, and its own exceptions still propagate.
void ExcelWindows::RunAsUndoStep(const QString& caption, const std::function<void()>& operation) {
    WorkbookWindow* window = nullptr;
    excel::Ref<excel::Sheet> sheet;
    std::vector<embedded::grid::CellArea> areas;
    try {
        if (excel_) {
            auto workbook = excel_->ActiveWorkbook();
            window = WindowOf(*workbook);
            sheet = embedded::grid::ActiveSheet(*workbook);
            areas = embedded::grid::Selection(*sheet);
        }
    } catch (const std::exception&) {
        window = nullptr;  // no workbook open: the operation says what is missing
    }
    if (!window || !sheet || areas.empty()) {
        operation();
        return;
    }
    window->Undo->Record(caption, sheet, areas, operation);
}

// Many changes come at once (one per cell a summation writes): the windows
// follow them once, when control is back in the event loop.
void ExcelWindows::ScheduleSync() {
    if (syncPending_) return;
    syncPending_ = true;
    QTimer::singleShot(0, this, [this] {
        syncPending_ = false;
        Sync();
    });
}

// The collection is indexed from 1 to Count. Any exception marks the instance as ended and returns
// an empty list, so Sync then closes every window.
std::vector<excel::Ref<excel::Workbook>> ExcelWindows::OpenWorkbooks(bool& ended) const {
    std::vector<excel::Ref<excel::Workbook>> open;
    ended = false;
    try {
        auto workbooks = excel_->Workbooks();
        for (int i = 1; i <= workbooks->Count(); ++i) open.push_back(workbooks->Item(i));
    } catch (const std::exception&) {
        ended = true;  // the instance has quit
        open.clear();
    }
    return open;
}

// Screen updating is checked before any workbook is read. When the instance has ended, the closing
// loop has already shut every window, and the instance is let go without raising or
// re-registering.
void ExcelWindows::Sync() {
    if (!excel_) return;
    bool ended = false;
    if (!excel_->ScreenUpdating()) return;  // an operation is running; it switches it back on
    const auto open = OpenWorkbooks(ended);
    for (WorkbookWindow* window : Windows()) {
        const bool stillOpen = std::any_of(open.begin(), open.end(),
                                           [&](const auto& workbook) { return workbook == window->Workbook(); });
        if (!stillOpen) window->CloseWithoutAsking();
    }
    for (const auto& workbook : open) {
        if (WorkbookWindow* window = WindowOf(*workbook)) window->Refresh();
        else ShowWindowFor(workbook);
    }
    if (ended) {
        excel_->SetChangeListener({});
        excel_.reset();
        lastActive_ = nullptr;
        return;
    }
    RaiseActiveWindow();
    UpdateRegistration();
}

// windows_ tracks the new window through a QPointer and does not own it; the destructor deletes
// any window still open.
WorkbookWindow* ExcelWindows::ShowWindowFor(excel::Ref<excel::Workbook> workbook) {
    auto* window = new WorkbookWindow(*this, std::move(workbook));
    connect(window, &WorkbookWindow::closed, this, &ExcelWindows::WindowClosed);
    windows_.emplace_back(window);
    window->show();
    return window;
}

// Null entries are swept out at the same time. lastActive_ is cleared when it pointed at this
// window's workbook, so the next sync does not count that workbook as already raised.
void ExcelWindows::WindowClosed(WorkbookWindow* window) {
    std::erase_if(windows_, [window](const auto& held) { return !held || held == window; });
    if (window->Workbook().get() == lastActive_) lastActive_ = nullptr;
    UpdateRegistration();
}

// The running instance is the one whose windows the user sees.
void ExcelWindows::UpdateRegistration() {
    if (!excel_) return;
    if (Windows().empty()) {
        excel_->RevokeRunning();
        return;
    }
    try {
        excel_->RegisterAsRunning();
    } catch (const std::exception&) {
        // The instance has quit; the next sync lets it go.
    }
}

// A workbook that became active (opened, or brought forward by an
// operation) brings its window to the front.
void ExcelWindows::RaiseActiveWindow() {
    excel::Ref<excel::Workbook> active;
    try {
        active = excel_->ActiveWorkbook();
    } catch (const std::exception&) {
        return;
    }
    if (active.get() == lastActive_) return;
    lastActive_ = active.get();
    if (WorkbookWindow* window = WindowOf(*active)) {
        window->raise();
        window->activateWindow();
    }
}

}  // namespace dorvane::shell
