/*
 * Wraps one Word document in a main window whose central DocumentPreview mirrors it, with File and
 * Edit menus and a status bar. Selections made in the preview go to Word through SelectInWord, and
 * activating the window activates its document. Selection, activation, refresh and undo catch
 * AutomationError from a closed document and carry on. discarded_ marks a window that must close
 * without asking and stop activating its document; Discard, CloseDocument and an accepted
 * closeEvent set it. The user is reached only through the functions in options_.
 */
#include "shell/word/DocumentWindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QFileInfo>
#include <QMenuBar>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QTextDocument>
#include <algorithm>

#include "automation/AutomationError.h"
#include "automation/embedded/word/EmbeddedWord.h"
#include "automation/word/Word.h"
#include "shell/FailureBox.h"
#include "shell/word/DocumentPreview.h"
#include "shell/ScreenPlace.h"
#include "shell/word/PreviewBuilder.h"

namespace dorvane::shell::wordwindow {

namespace ew = embedded::word;

namespace {

QString SaveFailure(const QString& name, const std::exception& error) {
    return QString::fromUtf8("无法保存“%1”。\n%2").arg(name, UserText(error));
}

}  // namespace

DocumentWindow::DocumentWindow(std::shared_ptr<dorvane::word::Application> word,
                               dorvane::word::Ref<dorvane::word::Document> document,
                               const WordWindowOptions& options)
    : word_(std::move(word)), document_(std::move(document)), options_(options) {
    // The window is deleted once a close is accepted, so callers must not keep it past closing.
    setAttribute(Qt::WA_DeleteOnClose);
    RememberPlace(*this);
    preview_ = new DocumentPreview(this);
    setCentralWidget(preview_);
    connect(preview_, &DocumentPreview::selectionMoved, this, &DocumentWindow::SelectInWord);
    // Activated first so that Word's active document, and so its selection, is this one when the
    // request is handled.
    connect(preview_, &DocumentPreview::formatTableRequested, this, [this] {
        ActivateDocument();
        emit formatTableRequested();
    });
    statusBar();  // present from the start, so that the page does not jump
    BuildMenus();
    // An A4 page between its margins, and room for the scroll bar.
    resize(static_cast<int>(PointsToPixels(415 + 72)) + 40, 900);
    // RefreshTitle uses UndoAction, so it must come after BuildMenus.
    RefreshTitle();
}

DocumentWindow::~DocumentWindow() = default;

void DocumentWindow::BuildMenus() {
    QMenu* file = menuBar()->addMenu(QString::fromUtf8("文件(&F)"));
    OpenAction = file->addAction(QString::fromUtf8("打开(&O)..."), this, &DocumentWindow::openRequested);
    OpenAction->setShortcut(QKeySequence::Open);
    SaveAction = file->addAction(QString::fromUtf8("保存(&S)"), this, [this] { Save(); });
    SaveAction->setShortcut(QKeySequence::Save);
    SaveAsAction = file->addAction(QString::fromUtf8("另存为(&A)..."), this, [this] { SaveAs(); });
    // Goes through closeEvent, so a modified document still asks to be saved.
    CloseAction = file->addAction(QString::fromUtf8("关闭(&C)"), this, &QWidget::close);
    CloseAction->setShortcut(QKeySequence::Close);
    file->addSeparator();
    QuitAction = file->addAction(QString::fromUtf8("退出(&X)"), this, &DocumentWindow::quitRequested);
    QuitAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    QMenu* edit = menuBar()->addMenu(QString::fromUtf8("编辑(&E)"));
    UndoAction = edit->addAction(QString::fromUtf8("撤消(&U)"), this, &DocumentWindow::UndoLastStep);
    UndoAction->setShortcut(QKeySequence::Undo);
    SelectTableAction = edit->addAction(QString::fromUtf8("选定表格(&T)"), this,
                                        [this] { preview_->SelectTableAtCaret(); });
}

QString DocumentWindow::DocumentName() const { return QString::fromStdString(document_->Name()); }

void DocumentWindow::Refresh() {
    try {
        // Word's selection belongs to its active document, so it is shown only when that document
        // is this one.
        preview_->Show(ew::ViewDocument(*document_));
        if (IsActiveDocument()) {
            auto selection = word_->Selection();
            preview_->ShowSelection({selection->Start(), selection->End()});
        }
    } catch (const AutomationError&) {
        // A closed document: the window goes with the next look at the
        // documents.
    }
    RefreshTitle();
}

void DocumentWindow::FitPageWidth() {
    // Example: a 620-pixel page, a 17-pixel scroll bar and a 1-pixel frame need 639. A 700-pixel
    // window stays as it is, and a 600-pixel one grows to 639 unless the screen is narrower. The
    // screen cap never shrinks the window.
    const int page = static_cast<int>(preview_->document()->size().width());
    const int needed = page + preview_->verticalScrollBar()->sizeHint().width() + 2 * preview_->frameWidth();
    int wanted = std::max(width(), needed);
    if (const QScreen* screen = this->screen()) wanted = std::min(wanted, screen->availableGeometry().width());
    if (wanted > width()) resize(wanted, height());
}

void DocumentWindow::RefreshTitle() {
    // [*] is Qt's placeholder for the modified mark, shown while windowModified is true.
    setWindowTitle(DocumentName() + QStringLiteral("[*]"));
    setWindowModified(!document_->Saved());
    std::optional<std::string> caption;
    try {
        // A failed lookup leaves caption empty, which disables Undo and gives it its plain text.
        caption = ew::UndoCaption(*document_);
    } catch (const AutomationError&) {
    }
    UndoAction->setEnabled(caption.has_value());
    UndoAction->setText(caption ? QString::fromUtf8("撤消 %1(&U)").arg(QString::fromStdString(*caption))
                                : QString::fromUtf8("撤消(&U)"));
}

bool DocumentWindow::ConfirmClose() {
    if (discarded_ || document_->Saved()) return true;
    switch (options_.askToSave(DocumentName())) {
        // A failed save returns false and keeps the window open.
        case SaveAnswer::Save: return Save();
        case SaveAnswer::Discard: return true;
        case SaveAnswer::Cancel: return false;
    }
    return false;
}

void DocumentWindow::ShowStatus(const QString& text) { statusBar()->showMessage(text); }

QString DocumentWindow::StatusText() const { return statusBar()->currentMessage(); }

void DocumentWindow::Discard() {
    // Set before close so that closeEvent accepts without asking and leaves the document alone.
    discarded_ = true;
    close();
}

void DocumentWindow::CloseDocument() {
    discarded_ = true;
    try {
        document_->Close();
    } catch (const AutomationError&) {
        // Already closed.
    }
    close();
}

void DocumentWindow::closeEvent(QCloseEvent* event) {
    if (discarded_) {
        event->accept();
        return;
    }
    if (!ConfirmClose()) {
        event->ignore();
        return;
    }
    // Set before Close so that a later close or activation does not touch the closed document; a
    // failure to close is ignored.
    discarded_ = true;
    try {
        document_->Close();
    } catch (const AutomationError&) {
    }
    event->accept();
}

void DocumentWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // Runs only on gaining activation, and not once the document is discarded.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !discarded_) ActivateDocument();
}

bool DocumentWindow::Save() {
    try {
        document_->Save();
    } catch (const std::exception& error) {
        options_.showFailure(SaveFailure(DocumentName(), error), Details(error));
        return false;
    }
    RefreshTitle();
    return true;
}

bool DocumentWindow::SaveAs() {
    QString file = options_.chooseSaveAsFile(QString::fromStdString(document_->FullName()));
    if (file.isEmpty()) return false;
    // "report" becomes "report.docx"; "A.DOCX" stays as it is.
    if (!file.endsWith(QStringLiteral(".docx"), Qt::CaseInsensitive)) file += QStringLiteral(".docx");
    try {
        document_->SaveAs(file.toStdString());
    } catch (const std::exception& error) {
        options_.showFailure(SaveFailure(QFileInfo(file).fileName(), error), Details(error));
        return false;
    }
    RefreshTitle();
    return true;
}

void DocumentWindow::UndoLastStep() {
    try {
        // The preview is rebuilt only when Undo reports a step undone. The title is refreshed in
        // every case, also after a failure.
        if (ew::Undo(*document_)) Refresh();
    } catch (const AutomationError& error) {
        options_.showFailure(QString::fromUtf8("无法撤消。\n%1").arg(UserText(error)), Details(error));
    }
    RefreshTitle();
}

void DocumentWindow::SelectInWord(long start, long end) {
    try {
        // Activated first so that Word's selection, which Refresh reads back, is this document's.
        ActivateDocument();
        document_->Range(start, end)->Select();
    } catch (const AutomationError&) {
        // A closed document selects nothing.
    }
}

bool DocumentWindow::IsActiveDocument() const {
    try {
        // Any AutomationError counts as not active.
        auto active = word_->ActiveDocument();
        return ew::SameDocument(*active, *document_);
    } catch (const AutomationError&) {
        return false;
    }
}

void DocumentWindow::ActivateDocument() {
    // Skips Activate when the document is already active, as it is for most selection changes.
    if (IsActiveDocument()) return;
    try {
        document_->Activate();
    } catch (const AutomationError&) {
    }
}

}  // namespace dorvane::shell::wordwindow
