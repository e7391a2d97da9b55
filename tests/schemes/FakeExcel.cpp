/*
 * Fakes the Excel automation objects: an application that is also its own workbook collection,
 * workbooks with one sheet, and ranges of one cell. Each object shares the test's FakeOffice,
 * whose Call logs the operation and can throw at a chosen point, so tests can check the order of
 * calls and force failures. A workbook, its sheet and its ranges share one cell map, so a value
 * set through one range is seen by the next. Workbooks are read from and written to a text file
 * with one tab-separated line per cell.
 */
#include "tests/schemes/FakeExcel.h"

#include <algorithm>
#include <charconv>
#include <sstream>
#include <stdexcept>

#include "platform/Paths.h"

namespace dorvane::testing {
using namespace excel;

namespace {

// Members the fake does not model throw logic_error naming the member, so a call to one fails the
// test instead of returning an invented value.
[[noreturn]] void Unsupported(const char* member) {
    throw std::logic_error(std::string("fake Excel: ") + member + " is not supported");
}

// Escapes backslash, tab and newline so text cannot break the one-line-per-cell, tab-separated
// file; Unescape undoes it.
std::string Escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\\') out += "\\\\";
        else if (c == '\t') out += "\\t";
        else if (c == '\n') out += "\\n";
        else out += c;
    }
    return out;
}

// A backslash before t or n gives a tab or newline, and before anything else gives that character,
// so "\\" becomes one backslash. A lone backslash at the end is kept.
std::string Unescape(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        char c = text[++i];
        out += c == 't' ? '\t' : c == 'n' ? '\n' : c;
    }
    return out;
}

// Numbers are printed with the stream's default six significant digits, so 1234567 shows as
// "1.23457e+06". Text is shown as it is, and any other kind as empty.
std::string Shown(const CellValue& value) {
    if (value.kind() == CellValue::Kind::Number) {
        std::ostringstream s;
        s << value.AsNumber();
        return s.str();
    }
    return value.kind() == CellValue::Kind::Text ? value.AsText() : "";
}

class FakeWorkbook;

// One cell, at row_ and column_ of the shared map. A read is logged as "Cells(r,c).Value" and a
// write as "Cells(r,c)=" followed by the shown value, so tests can assert what was written.
class FakeRange : public Range {
public:
    FakeRange(FakeOffice& office, std::shared_ptr<FakeCells> cells, int row, int column)
        : office_(office), cells_(std::move(cells)), row_(row), column_(column) {}
    CellValue Value() const override {
        office_.Call(Name() + ".Value");
        auto it = cells_->find({row_, column_});
        // A cell absent from the map reads as an empty CellValue.
        return it == cells_->end() ? CellValue() : it->second;
    }
    void SetValue(const CellValue& value) override {
        office_.Call(Name() + "=" + Shown(value));
        (*cells_)[{row_, column_}] = value;
    }
    // Goes through Value, so reading Text is logged as a ".Value" call too.
    std::string Text() const override { return Shown(Value()); }
    bool HasFormula() const override { return false; }
    std::string Formula() const override { Unsupported("Range.Formula"); }
    void SetFormula(const std::string&) override { Unsupported("Range.Formula"); }
    int Row() const override { return row_; }
    int Column() const override { return column_; }
    int Count() const override { return 1; }
    std::string Address() const override { Unsupported("Range.Address"); }
    Ref<excel::Sheet> Worksheet() override { Unsupported("Range.Worksheet"); }
    std::vector<Ref<Range>> Cells() override { Unsupported("Range.Cells"); }
    // Erases the cell without logging anything.
    void ClearContents() override { cells_->erase({row_, column_}); }
    void Copy() override { Unsupported("Range.Copy"); }
    void Select() override { Unsupported("Range.Select"); }
    Ref<Range> EntireColumn() override { Unsupported("Range.EntireColumn"); }
    void AutoFit() override { Unsupported("Range.AutoFit"); }

private:
    std::string Name() const {
        return "Cells(" + std::to_string(row_) + "," + std::to_string(column_) + ")";
    }
    FakeOffice& office_;
    std::shared_ptr<FakeCells> cells_;
    int row_, column_;
};

class FakeSheet : public Sheet {
public:
    FakeSheet(FakeOffice& office, std::shared_ptr<FakeCells> cells)
        : office_(office), cells_(std::move(cells)) {}
    std::string Name() const override { return "Sheet1"; }
    bool IsWorksheet() const override { return true; }
    bool Visible() const override { return true; }
    // Each call builds a new range over the same map, so its cells are the workbook's.
    Ref<excel::Range> Cells(int row, int column) override {
        return std::make_shared<FakeRange>(office_, cells_, row, column);
    }
    Ref<excel::Range> Range(const std::string&) override { Unsupported("Sheet.Range"); }
    Ref<excel::Range> UsedRange() override { Unsupported("Sheet.UsedRange"); }
    Ref<excel::Range> Columns(const std::string&) override { Unsupported("Sheet.Columns"); }
    double ColumnWidth(int) const override { Unsupported("Sheet.ColumnWidth"); }
    void Activate() override {}

private:
    FakeOffice& office_;
    std::shared_ptr<FakeCells> cells_;
};

class FakeSheets : public Sheets {
public:
    explicit FakeSheets(Ref<Sheet> sheet) : sheet_(std::move(sheet)) {}
    int Count() const override { return 1; }
    Ref<Sheet> Item(int index) override {
        // Indices start at 1, and only sheet 1 exists.
        if (index != 1) throw std::out_of_range("fake Excel: one sheet only");
        return sheet_;
    }

private:
    Ref<Sheet> sheet_;
};

class FakeWorkbook : public Workbook {
public:
    FakeWorkbook(FakeOffice& office, std::string file, FakeCells cells, bool readOnly)
        : office_(office), file_(std::move(file)),
          cells_(std::make_shared<FakeCells>(std::move(cells))), readOnly_(readOnly) {}
    // Public, so the application can drop closed workbooks when the next one is pushed.
    bool open = true;

    // A workbook from Add has no file and is called "Book1" until SaveAs names it.
    std::string Name() const override { return file_.empty() ? "Book1" : file_; }
    std::string Path() const override { return ""; }
    std::string FullName() const override { return Name(); }
    // Each call logs "Sheets(1)" and builds fresh wrappers over the same cells. Worksheets goes
    // through this too, so it logs the same entry.
    Ref<excel::Sheets> Sheets() override {
        office_.Call("Sheets(1)");
        return std::make_shared<FakeSheets>(std::make_shared<FakeSheet>(office_, cells_));
    }
    Ref<excel::Sheets> Worksheets() override { return Sheets(); }
    bool PrecisionAsDisplayed() const override { return false; }
    void SetPrecisionAsDisplayed(bool) override { Unsupported("PrecisionAsDisplayed"); }
    bool Saved() const override { return false; }
    bool ReadOnly() const override { return readOnly_; }
    void Activate() override {}
    void Save() override {
        // Saving a read-only workbook throws before anything is logged or written.
        if (readOnly_) throw AutomationError("Workbook.Save", "read-only");
        Write();
    }
    // SaveAs clears the read-only flag, so a workbook opened read-only can be saved under a new
    // name, and Save works afterwards.
    void SaveAs(const std::string& fileName) override {
        office_.Call("SaveAs " + fileName);
        file_ = fileName;
        readOnly_ = false;
        Write();
    }
    void Close(bool saveChanges) override {
        office_.Call(saveChanges ? "Close(true)" : "Close(false)");
        // Close(true) goes through Save, so on a read-only workbook it throws and `open` stays
        // true.
        if (saveChanges) Save();
        open = false;
    }

private:
    void Write() {
        // savesWriteNothing lets a test log saves without touching the disk.
        if (!office_.savesWriteNothing) WriteFakeFile(file_, *cells_);
    }
    FakeOffice& office_;
    std::string file_;
    std::shared_ptr<FakeCells> cells_;
    bool readOnly_;
};

// One object serves as both the Application and its Workbooks collection. It derives from
// enable_shared_from_this so the collection can share ownership of it.
class FakeApplication : public Application,
                        public Workbooks,
                        public std::enable_shared_from_this<FakeApplication> {
public:
    explicit FakeApplication(FakeOffice& office) : office_(office) {}

    // Workbooks
    int Count() const override { return static_cast<int>(books_.size()); }
    // Indices start at 1, as in Excel; at throws out_of_range outside 1 to Count.
    Ref<Workbook> Item(int index) override { return books_.at(index - 1); }
    Ref<Workbook> Add() override {
        office_.Call("Workbooks.Add");
        return Push(std::make_shared<FakeWorkbook>(office_, "", FakeCells(), false));
    }
    Ref<Workbook> Open(const std::string& fileName) override {
        office_.Call("Workbooks.Open " + fileName);
        // A workbook is read-only only when its exact name is listed in readOnlyFiles.
        bool readOnly = std::count(office_.readOnlyFiles.begin(), office_.readOnlyFiles.end(),
                                   fileName) > 0;
        return Push(std::make_shared<FakeWorkbook>(office_, fileName, ReadFakeFile(fileName),
                                                   readOnly));
    }

    // Application
    Ref<excel::Workbooks> Workbooks() override {
        // An aliasing pointer: it points at the Workbooks base but shares ownership of the
        // application, so the collection keeps it alive.
        return std::shared_ptr<excel::Workbooks>(shared_from_this(), this);
    }
    Ref<Workbook> ActiveWorkbook() override {
        office_.Call("ActiveWorkbook");
        if (books_.empty()) throw AutomationError("ActiveWorkbook", "no workbook is open");
        // The active workbook is the one pushed last. A closed workbook stays in books_ until the
        // next Add or Open.
        return books_.back();
    }
    Ref<Sheet> ActiveSheet() override { Unsupported("ActiveSheet"); }
    Ref<excel::Sheets> Sheets() override { Unsupported("Sheets"); }
    Ref<Range> Selection() override { Unsupported("Selection"); }
    bool ScreenUpdating() const override { return true; }
    void SetScreenUpdating(bool on) override { office_.Call("ScreenUpdating=" + std::to_string(on)); }
    bool DisplayAlerts() const override { return true; }
    void SetDisplayAlerts(bool on) override { office_.Call("DisplayAlerts=" + std::to_string(on)); }
    bool ShowWindowsInTaskbar() const override { return false; }
    void SetShowWindowsInTaskbar(bool) override {}
    bool DisplayStatusBar() const override { return false; }
    void SetDisplayStatusBar(bool) override {}
    double MaxChange() const override { return 0.001; }
    void SetMaxChange(double) override {}
    bool Visible() const override { return false; }
    void SetVisible(bool) override { Unsupported("Visible"); }
    // Quit is logged directly rather than through Call, so failOn never makes it throw. quits
    // counts each call.
    void Quit() override {
        ++office_.quits;
        office_.log.push_back("Quit");
        books_.clear();
    }

private:
    // Closed workbooks leave the list only here, when the next one is added.
    Ref<Workbook> Push(std::shared_ptr<FakeWorkbook> book) {
        books_.erase(std::remove_if(books_.begin(), books_.end(),
                                    [](const auto& b) { return !b->open; }),
                     books_.end());
        books_.push_back(book);
        return book;
    }
    FakeOffice& office_;
    std::vector<std::shared_ptr<FakeWorkbook>> books_;
};

}  // namespace

void FakeOffice::Call(const std::string& text) {
    // The entry is logged before the check, so a failed call still shows in the log, and Count
    // includes it. With failOn "Workbooks.Open" and failOnCount 2, the first open passes and the
    // second throws.
    log.push_back(text);
    if (!failOn.empty() && text.rfind(failOn, 0) == 0 && Count(failOn) == failOnCount)
        throw AutomationError(text, "failure made by the test");
}

std::shared_ptr<Application> FakeOffice::NewApplication() {
    return std::make_shared<FakeApplication>(*this);
}

int FakeOffice::Count(const std::string& prefix) const {
    return static_cast<int>(std::count_if(log.begin(), log.end(), [&](const std::string& entry) {
        return entry.rfind(prefix, 0) == 0;
    }));
}

// Returns the index of the first entry at or after `from` that starts with prefix, or -1. Starting
// the next search one past the last result checks that calls came in order.
int FakeOffice::Find(const std::string& prefix, int from) const {
    for (int i = from; i < static_cast<int>(log.size()); ++i)
        if (log[i].rfind(prefix, 0) == 0) return i;
    return -1;
}

FakeCells ReadFakeFile(const std::string& path) {
    FakeCells cells;
    std::istringstream in(platform::ReadFile(path));
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        int row = 0, column = 0;
        std::string kind, payload;
        // Each line holds row, column, kind and payload separated by tabs. >> stops at the tab
        // before the payload, and getline keeps that tab, which the next step drops.
        // "2\t3\tN\t4.5" becomes the number 4.5 at row 2, column 3. Any kind but N is read as
        // text.
        fields >> row >> column >> kind;
        std::getline(fields, payload);
        if (!payload.empty()) payload.erase(0, 1);  // the tab before it
        cells[{row, column}] = kind == "N" ? CellValue::Number(std::stod(payload))
                                           : CellValue::Text(Unescape(payload));
    }
    return cells;
}

void WriteFakeFile(const std::string& path, const FakeCells& cells) {
    std::ostringstream out;
    // Seventeen significant digits let stod read every double back as the same value.
    out.precision(17);
    for (const auto& [at, value] : cells) {
        // Empty cells are skipped, so a cleared or never-set cell leaves no line.
        if (value.IsEmpty()) continue;
        out << at.first << '\t' << at.second << '\t';
        if (value.kind() == CellValue::Kind::Number)
            out << "N\t" << value.AsNumber() << '\n';
        else
            out << "T\t" << Escape(value.AsText()) << '\n';
    }
    // WriteFileAtomically replaces the whole file, so the old content is never partly overwritten.
    platform::WriteFileAtomically(path, out.str());
}

}  // namespace dorvane::testing
