// The operations the windows start, each run inside the shell's failure
// handler by the button that starts it.

#include <QCheckBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QPushButton>

#include "automation/AutomationError.h"
#include "automation/Instances.h"
#include "automation/UserTexts.h"
#include "automation/embedded/word/EmbeddedWord.h"
#include "automation/excel/Application.h"
#include "automation/excel/Workbook.h"
#include "automation/word/Application.h"
#include "automation/word/Document.h"
#include "formatting/FormatTables.h"
#include "schemes/LoadScheme.h"
#include "schemes/SaveScheme.h"
#include "shell/Form1.h"
#include "shell/Form4.h"
#include "shell/OperationStatus.h"
#include "shell/Shell.h"
#include "shell/word/WordWindows.h"
#include "shell/excel/ExcelWindows.h"
#include "shell/excel/WorkbookWindow.h"
#include "summary/Summation.h"
#include "shell/summary/Form6.h"
#include "utilities/ConvertEmbeddedSheets.h"
#include "utilities/FormatBodyText.h"
#include "utilities/RemoveEmptyRows.h"
#include "utilities/RemoveSectionBreaks.h"
#include "utilities/UnlinkFields.h"

namespace dorvane::shell {
namespace {

// Word's built-in file-open dialog.
constexpr int wdDialogFileOpen = 80;

// The companion workbook's file name; it is only ever looked for directly inside the program
// folder.
const char* const kCompanionWorkbook = "2Ostrilo2012dll.xls";

// A non-empty configured folder replaces the lookup; the empty default falls back to the directory
// of the running executable.
std::filesystem::path ProgramFolder(const std::filesystem::path& configured) {
    if (!configured.empty()) return configured;
    return std::filesystem::path(QCoreApplication::applicationDirPath().toStdString());
}

// The default for chooseDocument: an empty path from the dialog means the user cancelled, and it
// becomes nullopt so the Word front end can tell a cancel from a chosen file.
std::optional<std::string> ChooseDocumentWithDialog() {
    const QString chosen = QFileDialog::getOpenFileName(
        nullptr, QString::fromUtf8("打开"), QString(), QString::fromUtf8("Word 文档 (*.docx)"));
    if (chosen.isEmpty()) return std::nullopt;
    return chosen.toStdString();
}

// The default for chooseWorkbook; the empty string it returns on cancel is what
// OpenWorkbookInExcel checks for.
QString ChooseWorkbookWithDialog() {
    return QFileDialog::getOpenFileName(nullptr, QString::fromUtf8("打开工作簿"), QString(),
                                        QString::fromUtf8("Excel 工作簿 (*.xlsx *.xls)"));
}

}  // namespace

// MainWindow() runs first because loading it starts Word and may install the embedded document
// windows, so wordWindows_ is only settled after it. With the embedded front end, its own open
// dialog is used; without it, Word's built-in dialog is shown through WordApp.
void Shell::ShowFileOpenDialog() {
    Form4& main = MainWindow();
    if (wordWindows_)
        wordWindows_->ShowOpenDialog();
    else
        main.WordApp->Dialogs(wdDialogFileOpen)->Show();
}

// Without the companion file, clicking Check4 toggles the box and runs its connected handlers
// exactly as a user's click would. With it, a fresh Excel opens the workbook. That instance is a
// local that is not stored in the shell and is not made visible here.
void Shell::ClickThousandsCaption() {
    const std::filesystem::path file = ProgramFolder(options_.programFolder) / kCompanionWorkbook;
    std::error_code ec;
    // The error_code overload never throws, so an unreadable folder counts the same as a missing
    // file.
    if (!std::filesystem::is_regular_file(file, ec)) {
        MainWindow().Check("Check4")->click();
        return;
    }
    std::shared_ptr<excel::Application> excel = CreateExcelApplication();
    // A null instance becomes an AutomationError carrying a user text, which RunGuarded turns into
    // a message.
    if (!excel) throw AutomationError("excel.application", "no Excel instance was created", usertext::ExcelNotStarted());
    excel->Workbooks()->Open(file.string());
}

// A cancel (an empty path) changes nothing. Otherwise Instance() has already adopted an Excel
// before the open is tried, so excel_ takes that instance even when Open failed and reported the
// failure itself.
void Shell::OpenWorkbookInExcel() {
    const QString chosen =
        options_.chooseWorkbook ? options_.chooseWorkbook() : ChooseWorkbookWithDialog();
    if (chosen.isEmpty()) return;
    WorkbookWindows().Open(chosen);
    excel_ = WorkbookWindows().Application();
}

// Created on first use. The Qt-side callbacks are adapted to port_, dropping the parent widget
// and, for failures, the title, so workbook messages also pass through the port's before-message
// hook.
ExcelWindows& Shell::WorkbookWindows() {
    if (!excelWindows_) {
        WorkbookDialogs dialogs;
        dialogs.showMessage = [this](QWidget*, const QString& text, const QString& title) {
            port_.ShowMessage(text.toStdString(), title.toStdString());
        };
        dialogs.showFailure = [this](QWidget*, const QString& text, const QString&, const QString& details) {
            port_.ShowFailure(text.toStdString(), details.toStdString());
        };
        excelWindows_ = std::make_unique<ExcelWindows>(std::move(dialogs));
    }
    return *excelWindows_;
}

// Unset message and failure callbacks of the window options are routed to port_. An
// AutomationError from constructing the windows leaves wordWindows_ null, which ShowFileOpenDialog
// and RunWordOperation read as having no embedded front end.
void Shell::InstallWordFrontEnd(const std::shared_ptr<word::Application>& word) {
    auto chooser = options_.chooseDocument ? options_.chooseDocument : &ChooseDocumentWithDialog;
    wordwindow::WordWindowOptions windows = options_.documentWindows;
    if (!windows.showMessage)
        windows.showMessage = [this](const QString& text) { port_.ShowMessage(text.toStdString()); };
    if (!windows.showFailure)
        windows.showFailure = [this](const QString& text, const QString& details) {
            port_.ShowFailure(text.toStdString(), details.toStdString());
        };
    try {
        wordWindows_ = std::make_unique<wordwindow::WordWindows>(word, chooser, std::move(windows));
        // A table-menu request goes through RunGuarded, just like a button click, so it gets the
        // same failure message and window restoring.
        connect(wordWindows_.get(), &wordwindow::WordWindows::formatTableRequested, this,
                [this] { RunGuarded([this] { FormatSelectedTable(); }); });
    } catch (const AutomationError&) {
        // Another Word than the embedded one brings its own windows and
        // dialogs.
    }
}

// The steps run in a fixed order: take the active document and open its undo step, install the
// refresh hook, run the operation, then close the step and refresh. When there is no document, or
// BeginUndoStep fails, document is reset, so after() neither ends a step that never began nor
// looks for a window.
void Shell::RunWordOperation(const char* caption, const std::function<QString()>& operation) {
    std::shared_ptr<word::Document> document;
    try {
        document = Word().ActiveDocument();
        embedded::word::BeginUndoStep(*document, caption);
    } catch (const AutomationError&) {
        // No document open, or a Word that keeps its own undo history: the
        // operation itself says what is wrong.
        document.reset();
    }
    // A message of the operation ("完成", a failure) comes after the
    // windows show what the operation did so far.
    port_.SetBeforeMessage([this] {
        // Every message shown while the operation runs first brings the document windows up to
        // date.
        if (wordWindows_) wordWindows_->RefreshAll();
    });
    // Afterwards, also after a failure: a step that changed nothing is not
    // offered for undo, and the windows show the documents as they are,
    // the operation's window with what it did in its status bar.
    auto after = [this, &document](const QString& status) {
        // The hook is cleared first, so messages shown after this operation no longer trigger
        // refreshes.
        port_.SetBeforeMessage({});
        try {
            // EndUndoStep only runs for a document whose step was begun above.
            if (document) embedded::word::EndUndoStep(*document);
        } catch (const AutomationError&) {
            // The operation closed the document.
        }
        if (!wordWindows_) return;
        wordWindows_->RefreshAll();
        if (!document) return;
        // The status goes only to the window of the document that was active when the operation
        // started, and only if WindowOf still finds it.
        if (wordwindow::DocumentWindow* window = wordWindows_->WindowOf(*document)) window->ShowStatus(status);
    };
    QString status;
    try {
        // catch (...) covers every exception type. After the windows are updated with the
        // unfinished status, the exception is rethrown unchanged for RunGuarded to report.
        status = operation();
    } catch (...) {
        after(UnfinishedStatus(caption));
        // Refused for want of a document: the user is shown where to open
        // one, behind the message that says so.
        if (!HasOpenDocument()) ShowWelcomeWindow();
        throw;
    }
    after(status);
}

// The toolbar is hidden during the sum. If the sum throws, the show() below is skipped and
// bringing the toolbar back is left to RunGuarded, which shows again the windows an action hid.
// Without any workbook windows the sum simply runs as is, with no undo step.
void Shell::RunSummation() {
    Toolbar().hide();
    // The sums written into the open workbook are one step its window can undo.
    summary::SumResult result;
    auto sum = [this, &result] { result = summary::SumWorkbooks(port_); };
    if (excelWindows_) excelWindows_->RunAsUndoStep(QString::fromUtf8("汇总"), sum);
    else sum();
    Toolbar().show();
    // Every open workbook window gets the same summation status, not only the one the sums were
    // written into.
    if (excelWindows_)
        for (WorkbookWindow* window : excelWindows_->Windows()) window->ShowStatus(SummationStatus(result));
}

// The caption names the undo step in Word and the unfinished status on failure; runState_ carries
// the run's numbers into the next run.
void Shell::RunTableFormatting() {
    RunWordOperation("表格排版", [this] {
        Form4& main = MainWindow();
        return TablesStatus(formatting::FormatTables(Word(), main.Settings(), runState_, port_));
    });
}

// The port's selected-table flag makes the run act as if the single-table window were showing, and
// keeps the main window where it is. The flag is cleared on both the throwing path and the normal
// path, so a failed run cannot leave later runs limited to one table.
void Shell::FormatSelectedTable() {
    RunWordOperation("排版此表格", [this] {
        Form4& main = MainWindow();
        port_.SetSelectedTableRun(true);
        formatting::FormatTablesReport report;
        try {
            report = formatting::FormatTables(Word(), main.Settings(), runState_, port_);
        } catch (...) {
            port_.SetSelectedTableRun(false);
            throw;
        }
        port_.SetSelectedTableRun(false);
        return SelectedTableStatus(report);
    });
}

// The scheme is loaded into a copy of the window's settings and applied back on both paths, so
// rows read before a failure still reach the window.
void Shell::LoadSavedScheme() {
    Form4& main = MainWindow();
    formatting::FormatSettings settings = main.Settings();
    try {
        schemes::LoadScheme(settings, port_);
    } catch (...) {
        // The rows read before the failure stay applied.
        main.ApplySettings(settings);
        throw;
    }
    main.ApplySettings(settings);
}

// Loading the main window may itself throw. A loaded window without a Word instance throws an
// AutomationError carrying the user text for Word not started.
word::Application& Shell::Word() {
    Form4& main = MainWindow();
    if (!main.WordApp) throw AutomationError("Word.application", "no Word instance", usertext::WordNotStarted());
    return *main.WordApp;
}

// The action is moved into the slot, and each click runs it inside RunGuarded.
void Shell::ConnectGuarded(QPushButton* button, std::function<void()> action) {
    connect(button, &QPushButton::clicked, this,
            [this, action = std::move(action)] { RunGuarded(action); });
}

// Each Word button runs as one undo step named by its caption. For Command3, when nothing was
// converted, the kind of the first inline shape is passed in so the status can say why; when
// something was converted, Word is not asked again. Command12 is not a Word operation: it saves
// the settings with no undo step and no refresh.
void Shell::WireMainWindowOperations(Form4& form) {
    ConnectGuarded(form.Command1, [this] { RunTableFormatting(); });
    ConnectGuarded(form.Command3, [this] {
        RunWordOperation("转换内嵌Excel表格", [this] {
            const int converted = utilities::ConvertEmbeddedSheetsPress(Word(), port_);
            return EmbeddedSheetsStatus(converted, converted > 0 ? utilities::FirstInlineShape::EmbeddedWorksheet
                                                                 : utilities::FirstInlineShapeKind(Word()));
        });
    });
    ConnectGuarded(form.Command9, [this] {
        RunWordOperation("删除表格空行", [this] { return EmptyRowsStatus(utilities::RemoveEmptyRows(Word(), port_)); });
    });
    ConnectGuarded(form.Command10, [this] {
        RunWordOperation("表外文字排版", [this] {
            return BodyTextStatus(utilities::FormatBodyText(Word(), MainWindow().Settings(), port_));
        });
    });
    ConnectGuarded(form.Command11, [this] {
        RunWordOperation("删除外部链接", [this] { return FieldsStatus(utilities::UnlinkFields(Word(), port_)); });
    });
    ConnectGuarded(form.Command14, [this] {
        RunWordOperation("删除分节符", [this] { return SectionBreaksStatus(utilities::RemoveSectionBreaks(Word())); });
    });
    ConnectGuarded(form.Command12,
                   [this] { schemes::SaveScheme(MainWindow().Settings(), port_); });
    ConnectGuarded(form.Command13, [this] { LoadSavedScheme(); });
}

// The single-table window's OK runs the same table run as the main window's Command1 and shares
// the same runState_.
void Shell::WireSingleTableOperations(Form1& form) {
    ConnectGuarded(form.Command1, [this] { RunTableFormatting(); });
}

}  // namespace dorvane::shell
