/*
 * Keeps one DocumentWindow per document of the embedded Word application. The constructor installs
 * a front end whose change callback schedules a Sync through a zero-delay timer, so a burst of
 * changes leads to one Sync. Sync lists Word's documents, discards windows whose document is gone,
 * and opens windows for new documents only while Word is visible. Windows are held through
 * QPointer, and Windows() returns only live, visible ones, so discarded windows drop out of every
 * later loop. Missing dialog and message callbacks are filled in once by WithDefaults, and each
 * new window receives them.
 */
#include "shell/word/WordWindows.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QTimer>
#include <algorithm>

#include "automation/AutomationError.h"
#include "automation/word/Word.h"
#include "shell/FailureBox.h"

namespace dorvane::shell::wordwindow {

namespace ew = embedded::word;

namespace {

SaveAnswer AskToSaveWithBox(const QString& name) {
    auto answer = QMessageBox::question(nullptr, QString::fromUtf8("Word"),
                                        QString::fromUtf8("是否将更改保存到“%1”中？").arg(name),
                                        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
                                        QMessageBox::Save);
    if (answer == QMessageBox::Save) return SaveAnswer::Save;
    if (answer == QMessageBox::Discard) return SaveAnswer::Discard;
    return SaveAnswer::Cancel;
}

QString ChooseSaveAsWithDialog(const QString& current) {
    return QFileDialog::getSaveFileName(nullptr, QString::fromUtf8("另存为"), current,
                                        QString::fromUtf8("Word 文档 (*.docx)"));
}

void ShowMessageWithBox(const QString& text) {
    QMessageBox::warning(nullptr, QString::fromUtf8("Word"), text);
}

void ShowFailureWithBox(const QString& text, const QString& details) {
    LogFailure(details);
    ShowFailureBox(nullptr, QString::fromUtf8("Word"), text, details);
}

// The showFailure default is chosen before showMessage gets its own default. A caller's
// showMessage then also receives failures, after logging. Defaulting showMessage first would make
// the check below always true, and the failure box would never be used.
WordWindowOptions WithDefaults(WordWindowOptions options) {
    if (!options.askToSave) options.askToSave = &AskToSaveWithBox;
    if (!options.chooseSaveAsFile) options.chooseSaveAsFile = &ChooseSaveAsWithDialog;
    if (!options.showFailure) {
        if (options.showMessage)
            options.showFailure = [show = options.showMessage](const QString& text, const QString& details) {
                LogFailure(details);
                show(text);
            };
        else
            options.showFailure = &ShowFailureWithBox;
    }
    if (!options.showMessage) options.showMessage = &ShowMessageWithBox;
    return options;
}

}  // namespace

WordWindows::WordWindows(std::shared_ptr<dorvane::word::Application> word,
                         std::function<std::optional<std::string>()> chooseFile, WordWindowOptions options)
    : word_(std::move(word)), chooseFile_(std::move(chooseFile)), options_(WithDefaults(std::move(options))) {
    ew::WordFrontEnd frontEnd;
    // Records the chosen file, or an empty string on cancel, so that ShowOpenDialog can name it if
    // opening fails.
    frontEnd.chooseFileToOpen = [this]() -> std::optional<std::string> {
        std::optional<std::string> chosen = chooseFile_ ? chooseFile_() : std::nullopt;
        lastChosen_ = chosen.value_or(std::string());
        return chosen;
    };
    frontEnd.changed = [this] { ScheduleSync(); };
    ew::InstallFrontEnd(*word_, std::move(frontEnd));
}

WordWindows::~WordWindows() {
    // The application may outlive its windows: it must not call back.
    try {
        // An empty front end removes the callbacks that capture this. The AutomationError is
        // swallowed because the application may already have quit, and a destructor must not
        // throw.
        ew::InstallFrontEnd(*word_, {});
    } catch (const AutomationError&) {
    }
    for (const QPointer<DocumentWindow>& window : windows_)
        if (window) delete window.data();
}

void WordWindows::ScheduleSync() {
    // The flag is reset at the start of Sync, so a change reported during Sync schedules a fresh
    // one.
    if (syncPending_) return;
    syncPending_ = true;
    QTimer::singleShot(0, this, [this] { Sync(); });
}

void WordWindows::Sync() {
    syncPending_ = false;
    std::vector<dorvane::word::Ref<dorvane::word::Document>> documents;
    try {
        auto all = word_->Documents();
        // Word's collections are 1-based: for three documents, Item runs from 1 to 3.
        for (int i = 1, count = all->Count(); i <= count; ++i) documents.push_back(all->Item(i));
    } catch (const AutomationError&) {
        // The lambdas below compare against this snapshot of the documents.
        DiscardAll();  // the application has quit
        return;
    }
    auto isOpen = [&](dorvane::word::Document& document) {
        return std::any_of(documents.begin(), documents.end(),
                           [&](const auto& open) { return ew::SameDocument(*open, document); });
    };
    // Closed documents lose their windows even while Word is hidden. New windows appear only once
    // it is visible.
    for (DocumentWindow* window : Windows())
        if (!isOpen(window->Document())) window->Discard();
    if (!word_->Visible()) return;
    for (const auto& document : documents) {
        if (DocumentWindow* window = WindowOf(*document))
            window->RefreshTitle();
        else
            OpenWindow(document);
    }
}

DocumentWindow* WordWindows::OpenWindow(dorvane::word::Ref<dorvane::word::Document> document) {
    auto* window = new DocumentWindow(word_, std::move(document), options_);
    connect(window, &DocumentWindow::openRequested, this, &WordWindows::ShowOpenDialog);
    connect(window, &DocumentWindow::quitRequested, this, &WordWindows::Quit);
    connect(window, &DocumentWindow::formatTableRequested, this,
            [this, window] { emit formatTableRequested(window); });
    windows_.emplace_back(window);
    window->Refresh();
    window->FitPageWidth();
    window->show();
    return window;
}

void WordWindows::RefreshAll() {
    for (DocumentWindow* window : Windows()) window->Refresh();
}

void WordWindows::ShowOpenDialog() {
    // Cleared so that a failure before the front end is asked does not name a file from an earlier
    // dialog.
    lastChosen_.clear();
    try {
        word_->Dialogs(dorvane::word::wdDialogFileOpen)->Show();
    } catch (const std::exception& error) {
        options_.showFailure(QString::fromUtf8("无法打开“%1”。\n%2")
                                 .arg(QFileInfo(QString::fromStdString(lastChosen_)).fileName(), UserText(error)),
                             Details(error));
    }
    // Called directly so that the opened document gets its window at once. The timer's later Sync
    // then finds nothing to change.
    Sync();
}

bool WordWindows::Quit() {
    // The first window that refuses to close stops the quit before Word's Quit is called. Windows
    // checked earlier stay as they are.
    for (DocumentWindow* window : Windows())
        if (!window->ConfirmClose()) return false;
    try {
        word_->Quit();
    } catch (const AutomationError&) {
    }
    Sync();
    return true;
}

void WordWindows::CloseUnmodified() {
    for (DocumentWindow* window : Windows())
        if (window->Document().Saved()) window->CloseDocument();
}

void WordWindows::DiscardAll() {
    for (DocumentWindow* window : Windows()) window->Discard();
}

std::vector<DocumentWindow*> WordWindows::Windows() const {
    std::vector<DocumentWindow*> open;
    for (const QPointer<DocumentWindow>& window : windows_)
        if (window && window->isVisible()) open.push_back(window.data());
    return open;
}

DocumentWindow* WordWindows::WindowOf(dorvane::word::Document& document) const {
    for (DocumentWindow* window : Windows())
        if (ew::SameDocument(window->Document(), document)) return window;
    return nullptr;
}

}  // namespace dorvane::shell::wordwindow
