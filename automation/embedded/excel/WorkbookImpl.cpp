/*
 * Implements the automation workbook over a WorkbookDocument, keeping its file path (empty until
 * first saved), the name a new workbook shows, a closed flag and, when the workbook came from or
 * was saved as an .xls file, that file's bytes. Each public member first calls Document(member),
 * which throws once Close has run, so after MarkClosed drops the document nothing reaches it.
 * Sheet collections are SheetsImpl views that index the per-sheet handles SheetAt builds once.
 * Saving either writes the document's package or produces .xls bytes, written back against the
 * kept bytes when they are BIFF8 and built anew otherwise, then tells the application.
 */
#include "automation/AutomationError.h"
#include "automation/UserTexts.h"
#include "automation/embedded/excel/ExcelObjects.h"
#include "automation/embedded/excel/XlsNewWorkbook.h"
#include "automation/embedded/excel/XlsWriteBack.h"
#include "platform/Paths.h"

#include <cerrno>
#include <unistd.h>

namespace dorvane::embedded::excel {

namespace fs = std::filesystem;

namespace {

// Only the extension decides, compared case-insensitively, so "Book.XLS" counts and the file's
// content is never looked at.
bool NamesXlsFile(const fs::path& file) {
    std::string extension = file.extension().string();
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension == ".xls";
}

// A view over the workbook's sheets, either all of them or only worksheets (chart and dialog
// sheets skipped); it holds the workbook alive through its shared_ptr.
class SheetsImpl : public x::Sheets {
public:
    SheetsImpl(std::shared_ptr<WorkbookImpl> workbook, bool worksheetsOnly)
        : workbook_(std::move(workbook)), worksheetsOnly_(worksheetsOnly) {}

    int Count() const override {
        if (!worksheetsOnly_) return workbook_->SheetCount();
        int count = 0;
        for (const auto& sheet : workbook_->Document("Sheets.Count").Sheets()) count += sheet.worksheet ? 1 : 0;
        return count;
    }

    // Indexes are 1-based among the sheets the view shows, but SheetAt gets the position among all
    // sheets: with sheets [chart, Data, Summary], Worksheets.Item(1) skips the chart and returns
    // SheetAt(1). Zero, negative or too large indexes never match and throw with seen equal to the
    // view's count.
    x::Ref<x::Sheet> Item(int index) override {
        const char* member = worksheetsOnly_ ? "Worksheets.Item" : "Sheets.Item";
        const auto& sheets = workbook_->Document(member).Sheets();
        int seen = 0;
        for (int i = 0; i < static_cast<int>(sheets.size()); ++i) {
            if (worksheetsOnly_ && !sheets[static_cast<std::size_t>(i)].worksheet) continue;
            if (++seen == index) return workbook_->SheetAt(i);
        }
        throw AutomationError(member, "there is no sheet " + std::to_string(index) + " (the workbook has " +
                                          std::to_string(seen) + ")", usertext::NoSuchSheet(index, seen));
    }

private:
    std::shared_ptr<WorkbookImpl> workbook_;
    bool worksheetsOnly_;
};

}  // namespace

// The active sheet starts as the document's active tab, a position among all sheets, not only
// worksheets.
WorkbookImpl::WorkbookImpl(std::weak_ptr<ApplicationImpl> app, std::unique_ptr<WorkbookDocument> document,
                           fs::path file, std::string newName, std::optional<std::string> xlsBytes)
    : app_(std::move(app)), document_(std::move(document)), file_(std::move(file)), newName_(std::move(newName)),
      xlsBytes_(std::move(xlsBytes)) {
    activeSheet_ = document_->ActiveTab();
}

// The guard every member goes through: after Close it throws an AutomationError naming the member
// that was called.
WorkbookDocument& WorkbookImpl::Document(const char* member) {
    if (closed_) throw AutomationError(member, "the workbook \"" + Name() + "\" has been closed", usertext::WorkbookClosed(Name()));
    return *document_;
}

const WorkbookDocument& WorkbookImpl::Document(const char* member) const {
    // Delegates to the non-const overload so the closed check and its message live in one place.
    return const_cast<WorkbookImpl*>(this)->Document(member);
}

// A workbook never saved is known by its new name; Path is empty for it and FullName gives the
// same name.
std::string WorkbookImpl::Name() const { return file_.empty() ? newName_ : file_.filename().string(); }

std::string WorkbookImpl::Path() const { return file_.empty() ? std::string() : file_.parent_path().string(); }

std::string WorkbookImpl::FullName() const { return file_.empty() ? newName_ : file_.string(); }

x::Ref<x::Sheets> WorkbookImpl::Sheets() {
    // Called only for its closed check, so a closed workbook throws before any collection is made.
    Document("Workbook.Sheets");
    return std::make_shared<SheetsImpl>(shared_from_this(), false);
}

x::Ref<x::Sheets> WorkbookImpl::Worksheets() {
    Document("Workbook.Worksheets");
    return std::make_shared<SheetsImpl>(shared_from_this(), true);
}

std::shared_ptr<SheetImpl> WorkbookImpl::SheetAt(int index) {
    // Handles for all sheets are built together on the first call; later calls return the same
    // handle for a position, and at() throws std::out_of_range outside the sheets.
    if (sheets_.empty()) {
        // One handle per sheet, so that a sheet's selection lives as long as
        // the workbook.
        int count = static_cast<int>(document_->Sheets().size());
        for (int i = 0; i < count; ++i) sheets_.push_back(std::make_shared<SheetImpl>(weak_from_this(), i));
    }
    return sheets_.at(static_cast<std::size_t>(index));
}

std::shared_ptr<SheetImpl> WorkbookImpl::ActiveSheet() {
    Document("Application.ActiveSheet");
    return SheetAt(activeSheet_);
}

bool WorkbookImpl::PrecisionAsDisplayed() const {
    return Document("Workbook.PrecisionAsDisplayed").PrecisionAsDisplayed();
}

// Nothing happens when the setting is unchanged; turning it on first hands the document to
// RoundToDisplayedPrecision, and only then is the flag stored.
void WorkbookImpl::SetPrecisionAsDisplayed(bool on) {
    WorkbookDocument& document = Document("Workbook.PrecisionAsDisplayed");
    if (on == document.PrecisionAsDisplayed()) return;
    if (on) RoundToDisplayedPrecision(document);
    document.SetPrecisionAsDisplayedFlag(on);
    Changed();
}

// A workbook read from a non-BIFF8 .xls file always counts as read-only. Otherwise only an
// existing file that fails the write access check is read-only: a new workbook, or a file that has
// since vanished (ENOENT), counts as writable.
bool WorkbookImpl::ReadOnly() const {
    if (xlsBytes_ && !IsBiff8Workbook(*xlsBytes_)) return true;
    return !file_.empty() && ::access(file_.c_str(), W_OK) != 0 && errno != ENOENT;
}

void WorkbookImpl::Activate() {
    Document("Workbook.Activate");
    if (auto app = app_.lock()) app->Activate(this);
}

// Checks run in this order: closed, old .xls format, no file yet, read-only; only then is anything
// written.
void WorkbookImpl::Save() {
    Document("Workbook.Save");
    if (xlsBytes_ && !IsBiff8Workbook(*xlsBytes_))
        throw AutomationError("Workbook.Save", file_.string() +
                                                   ": a workbook read from an Excel 95 or older (.xls) file cannot "
                                                   "be saved in that format; save it as .xlsx or .xls with SaveAs", usertext::OldFormatNotSaved(file_.string()));
    if (file_.empty())
        throw AutomationError("Workbook.Save", "the new workbook \"" + newName_ +
                                                   "\" has no file yet; save it with SaveAs first", usertext::NeverSaved(newName_));
    if (ReadOnly())
        throw AutomationError("Workbook.Save", file_.string() + ": the file is read-only; save the workbook "
                                                                "under another name with SaveAs", usertext::ReadOnlyFile(file_.string()));
    WriteFile(file_, "Workbook.Save");
    saved_ = true;
    Notify();
}

// The name is mapped and made absolute and normalised, so it compares equal to the files other
// workbooks hold and to file_ in WriteFile. file_ changes only after the write succeeded, so a
// failed SaveAs keeps the old name and WriteFile still sees the old path when deciding whether the
// save is in place.
void WorkbookImpl::SaveAs(const std::string& fileName) {
    Document("Workbook.SaveAs");
    if (fileName.empty()) throw AutomationError("Workbook.SaveAs", "no file name given", usertext::NoFileName());
    std::error_code ec;
    fs::path file = fs::absolute(platform::MapPath(fileName), ec).lexically_normal();
    if (auto app = app_.lock(); app && app->OtherHoldsFile(this, file))
        throw AutomationError("Workbook.SaveAs", file.string() + ": another open workbook has that file", usertext::FileHeldByAnotherWorkbook(file.string()));
    if (fs::is_directory(file, ec)) throw AutomationError("Workbook.SaveAs", file.string() + ": is a folder", usertext::IsAFolder(file.string()));
    WriteFile(file, "Workbook.SaveAs");
    file_ = file;
    saved_ = true;
    Notify();
}

// An .xls name gets .xls content; the workbook then keeps the bytes
// written, against which its next save finds the cells that changed.
void WorkbookImpl::WriteFile(const fs::path& file, const char* member) {
    // An in-place save of a workbook with kept .xls bytes stays .xls content even under another
    // extension. A name that is not .xls, with no kept bytes for this file, gets the package save,
    // and the kept bytes are dropped because the file now holds .xlsx content.
    WorkbookDocument& document = Document(member);
    const bool inPlace = !file_.empty() && file == file_;
    if (!NamesXlsFile(file) && !(xlsBytes_ && inPlace)) {
        document.SaveAs(file);
        xlsBytes_.reset();
        return;
    }
    std::string bytes;
    try {
        bytes = XlsBytes(file, member);
    } catch (const AutomationError&) {
        // .xlsx content kept under an .xls name stays .xlsx content when
        // it holds what an .xls file cannot.
        if (xlsBytes_ || !inPlace) throw;
        document.SaveAs(file);
        return;
    }
    try {
        // The kept bytes are replaced only after the write succeeded, so the next save compares
        // against what is on disk.
        platform::WriteFileAtomically(file, bytes);
    } catch (const std::exception& e) {
        throw AutomationError(member, file.string() + ": " + e.what(), usertext::CannotSave(file.string()));
    }
    xlsBytes_ = std::move(bytes);
}

std::string WorkbookImpl::XlsBytes(const fs::path& file, const char* member) {
    WorkbookDocument& document = Document(member);
    // Kept BIFF8 bytes get the changed cells written back into them; old-format bytes, or none,
    // give a new .xls file made from the document.
    if (xlsBytes_ && IsBiff8Workbook(*xlsBytes_)) return XlsWrittenBack(*xlsBytes_, document, file.string(), member);
    return NewXlsFile(document, file.string(), member);
}

void WorkbookImpl::Notify() const {
    if (auto app = app_.lock()) app->NotifyChanged();
}

// With saveChanges, a new workbook must have a file, and Save may throw; either way the workbook
// then stays open.
void WorkbookImpl::Close(bool saveChanges) {
    Document("Workbook.Close");
    if (saveChanges) {
        if (file_.empty())
            throw AutomationError("Workbook.Close", "the new workbook \"" + newName_ +
                                                        "\" has never been saved: save it with SaveAs first", usertext::NeverSaved(newName_));
        Save();
    }
    MarkClosed();
    if (auto app = app_.lock()) app->Closed(this);
}

// Sheet handles go first, then the document; from here on Document throws for every member.
void WorkbookImpl::MarkClosed() {
    closed_ = true;
    sheets_.clear();
    document_.reset();
}

}  // namespace dorvane::embedded::excel
