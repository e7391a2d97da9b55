// dorvane-sum: the workbook summation, headless. Opens the result workbook
// in an embedded Excel of its own, registered as the running one, selects
// the range on the given sheet, runs the summation and saves the result.

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "automation/embedded/excel/EmbeddedExcel.h"
#include "automation/FailureMessages.h"
#include "automation/excel/Excel.h"
#include "platform/Translation.h"
#include "platform/UserPort.h"
#include "summary/Summation.h"
#include "tools/sum/SumArguments.h"
#include "tools/sum/SumAudit.h"

namespace {

using namespace dorvane;
using excel::Ref;
using platform::Tr;

// Exit statuses as SumUsage describes them: 0 for success; 1 for a stopped summation or a failed
// save or audit; 2 for bad arguments.
constexpr int kSuccess = 0;
constexpr int kStopped = 1;
constexpr int kBadArguments = 2;

// Messages of the summation, printed to standard error; the carriage
// returns that separate their parts become line breaks.
class StderrPort : public UserPort {
public:
    // Prints "title: text", or the text alone when the title is empty, with each carriage return
    // turned into a line break.
    void ShowMessage(const std::string& text, const std::string& title) override {
        std::string shown = text;
        std::replace(shown.begin(), shown.end(), '\r', '\n');
        std::cerr << (title.empty() ? "" : title + ": ") << shown << "\n";
    }
    // There are no windows, so the window calls do nothing and no single-table window is ever
    // reported as showing.
    void HideMainWindow() override {}
    void ShowMainWindow() override {}
    bool SingleTableWindowShowing() const override { return false; }
};

// A sheet by name; else, when `key` is a whole number, by position.
Ref<excel::Sheet> FindSheet(excel::Workbook& book, const std::string& key) {
    // A sheet found by name wins over a position: if a sheet is named "3", --sheet 3 picks it
    // rather than the third sheet.
    auto sheets = book.Sheets();
    for (int i = 1; i <= sheets->Count(); ++i)
        if (sheets->Item(i)->Name() == key) return sheets->Item(i);
    // Allowing at most five digits keeps atoi within int range. A position outside 1..Count, such
    // as 0, gives no sheet.
    if (key.size() <= 5 && std::all_of(key.begin(), key.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        int position = std::atoi(key.c_str());
        if (position >= 1 && position <= sheets->Count()) return sheets->Item(position);
    }
    return nullptr;
}

std::string Absolute(const std::string& file) {
    // lexically_normal drops "." and ".." parts: /work/./a/../r.xlsx becomes /work/r.xlsx.
    return std::filesystem::absolute(std::filesystem::path(file)).lexically_normal().string();
}

int Fail(int status, const std::string& message) {
    // Returns the status it is given, so callers can end with return Fail(...).
    std::cerr << "dorvane-sum: " << message << "\n";
    return status;
}

// Opens RESULT and selects the range: everything a user does by hand before
// pressing the summary button. Returns 0 or the status to end with.
int PrepareResult(excel::Application& app, const tools::SumArguments& args) {
    Ref<excel::Workbook> book;
    try {
        // The workbook is opened by its absolute path. A failure to open RESULT counts as a bad
        // argument (status 2), not a stopped run.
        book = app.Workbooks()->Open(Absolute(args.result));
    } catch (const std::exception& e) {
        return Fail(kBadArguments,
                    Tr("cannot open {1}: {2}", {args.result, FailureInMessageLanguage(e)}));
    }
    auto sheet = FindSheet(*book, args.sheet);
    if (!sheet) return Fail(kBadArguments, Tr("no sheet {1} in {2}", {args.sheet, args.result}));
    try {
        // The sheet is activated before its range is selected. A malformed range throws from Range
        // or Select, and that too is reported with status 2.
        sheet->Activate();
        sheet->Range(args.range)->Select();
    } catch (const std::exception& e) {
        return Fail(kBadArguments, Tr("cannot select {1} on sheet {2}: {3}",
                                      {args.range, sheet->Name(), FailureInMessageLanguage(e)}));
    }
    return kSuccess;
}

int Save(excel::Application& app, const tools::SumArguments& args) {
    try {
        // Workbook 1 is the result workbook, which PrepareResult opened first in this application.
        auto book = app.Workbooks()->Item(1);
        if (args.output.empty())
            book->Save();
        else
            book->SaveAs(Absolute(args.output));
    } catch (const std::exception& e) {
        const std::string failure = FailureInMessageLanguage(e);
        // When saving over RESULT fails, the message suggests giving -o with an .xlsx name.
        return Fail(kStopped, args.output.empty()
                                  ? Tr("cannot save the result: {1} (give -o OUTPUT.xlsx)", {failure})
                                  : Tr("cannot save the result: {1}", {failure}));
    }
    return kSuccess;
}

int Report(const summary::SumResult& result, const tools::SumArguments& args) {
    using summary::SumOutcome;
    // Done maps to 0. DataError names the file and the failure. Any other outcome is a stop, named
    // with its file when there is one. Every failure here ends with status 1 and says nothing was
    // saved.
    switch (result.outcome) {
    case SumOutcome::Done:
        return kSuccess;
    case SumOutcome::DataError:
        return Fail(kStopped, Tr("data error in {1}: {2}; nothing saved", {result.file, result.failure}));
    default:
        if (result.file.empty())
            return Fail(kStopped, Tr("summation stopped: {1}; nothing saved", {result.failure}));
        return Fail(kStopped, Tr("summation stopped at {1}: {2}; nothing saved",
                                 {result.file, result.failure}));
    }
}

int Run(const tools::SumArguments& args) {
    // The application is registered as the running one before PrepareResult opens the result in
    // it.
    auto app = embedded::CreateEmbeddedExcelApplication();
    app->RegisterAsRunning();
    // Quitting closes every workbook without saving and revokes the
    // registration, on every way out.
    struct Release {
        std::shared_ptr<embedded::ExcelApplication>& app;
        // release is declared after app, so it is destroyed first and Quit runs while app still
        // holds the application. Exceptions from Quit are dropped so the destructor never throws.
        ~Release() {
            try {
                app->Quit();
            } catch (const std::exception&) {
            }
        }
    } release{app};

    // The order matters: select the range, sum, report, save, then write the audit. A stopped
    // summation returns before Save, so the result is left unsaved, and the audit is written only
    // after the result is saved.
    if (int status = PrepareResult(*app, args)) return status;
    StderrPort port;
    // Only the port is passed in; the workbook and range come from the running application and the
    // selection made above.
    summary::SumResult result = summary::SumWorkbooks(port);
    if (int status = Report(result, args)) return status;
    // The sources' folder, as the summation found it beside the result.
    const std::filesystem::path folder = std::filesystem::path(Absolute(args.result)).parent_path() / "自动汇总";
    if (int status = Save(*app, args)) return status;
    const std::string written = Absolute(args.output.empty() ? args.result : args.output);
    const std::string added = std::to_string(result.sourcesAdded);
    // The plural is chosen by sourcesAdded: 1 gives the singular line, while 0 or 2 give the
    // plural.
    const unsigned long count = static_cast<unsigned long>(result.sourcesAdded);
    std::string line = platform::TrPlural("{1} workbook added, the result written to {2}",
                                          "{1} workbooks added, the result written to {2}", count,
                                          {added, written});
    if (!args.audit.empty()) {
        try {
            tools::WriteSumAudit(args.audit, result, folder);
        } catch (const std::exception& e) {
            // An audit failure after the result was saved still ends with status 1, and the
            // message says where the result was written.
            return Fail(kStopped, Tr("{1} (the result was written to {2})", {e.what(), written}));
        }
        line = platform::TrPlural("{1} workbook added, the result written to {2}, the audit to {3}",
                                  "{1} workbooks added, the result written to {2}, the audit to {3}",
                                  count, {added, written, Absolute(args.audit)});
    }
    // This single line on standard output is printed only when every step succeeded.
    std::cout << line << "\n";
    return kSuccess;
}

}  // namespace

int main(int argc, char** argv) {
    // Translation is set up before parsing, so argument errors already appear in the user's
    // language.
    platform::InitialiseTranslation();
    std::vector<std::string> argList(argv + 1, argv + argc);
    std::string error;
    auto args = tools::ParseSumArguments(argList, error);
    if (!args) {
        // Bad arguments print the error, a blank line and the full usage, and end with status 2.
        std::cerr << "dorvane-sum: " << error << "\n\n" << tools::SumUsage();
        return kBadArguments;
    }
    // Help and version are answered before any Excel is created.
    if (args->help) {
        std::cout << tools::SumUsage();
        return kSuccess;
    }
    if (args->version) {
        std::cout << "dorvane-sum (Dorvane) " DORVANE_VERSION "\n";
        return kSuccess;
    }
    try {
        return Run(*args);
    } catch (const std::exception& e) {
        // Any std::exception escaping Run ends with status 1, with its message in the message
        // language.
        return Fail(kStopped, FailureInMessageLanguage(e));
    }
}
