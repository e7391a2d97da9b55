/*
 * Routes the program's messages, failures and main-window hiding to Qt, using hooks that the shell
 * switches for each operation. Each message and failure first runs the before-message hook and
 * then the current display; failures are also logged before that. The selected-table flag cuts the
 * window calls short, so a run started from a document window's menu never moves the main window
 * and acts as if the single-table window were up. SetMessageDisplay swaps both displays together,
 * so a replaced display also receives failures.
 */
#include "shell/ShellPort.h"

#include <QMessageBox>
#include <QWidget>

#include "shell/FailureBox.h"

namespace dorvane::shell {

// Default displays: the modal message box, and a failure box with no parent, whose arguments come
// in title-before-text order.
ShellPort::ShellPort(WindowLookup mainWindow, WindowLookup singleTableWindow)
    : mainWindow_(std::move(mainWindow)),
      singleTableWindow_(std::move(singleTableWindow)),
      display_(&ShellPort::ShowMessageBox),
      failureDisplay_([](const QString& text, const QString& title, const QString& details) {
          ShowFailureBox(nullptr, title, text, details);
      }) {}

void ShellPort::ShowMessage(const std::string& text, const std::string& title) {
    // An empty title becomes kDefaultTitle, so the display never receives an empty title.
    const QString resolved = title.empty() ? QString::fromUtf8(kDefaultTitle)
                                           : QString::fromStdString(title);
    if (beforeMessage_) beforeMessage_();
    display_(QString::fromStdString(text), resolved);
}

void ShellPort::ShowFailure(const std::string& text, const std::string& details) {
    // The details are logged before the hook and the box, so they are recorded even when a
    // replacement display drops them.
    LogFailure(QString::fromStdString(details));
    if (beforeMessage_) beforeMessage_();
    failureDisplay_(QString::fromStdString(text), QString::fromUtf8(kDefaultTitle),
                    QString::fromStdString(details));
}

// A run of one table from the document window's menu leaves the main
// window as it is: the user works in the document window, and the main
// window must not come up over it.
void ShellPort::HideMainWindow() {
    if (selectedTableRun_) return;
    if (QWidget* window = mainWindow_()) window->hide();
}

void ShellPort::ShowMainWindow() {
    if (selectedTableRun_) return;
    if (QWidget* window = mainWindow_()) window->show();
}

// Outside a selected-table run, a window lookup returning nullptr (not loaded) counts as not
// showing.
bool ShellPort::SingleTableWindowShowing() const {
    if (selectedTableRun_) return true;
    QWidget* window = singleTableWindow_();
    return window && window->isVisible();
}

// An empty display restores both defaults. A real display also takes over failures: the lambda
// holds its own copy and discards the details.
void ShellPort::SetMessageDisplay(MessageDisplay display) {
    if (!display) {
        display_ = &ShellPort::ShowMessageBox;
        failureDisplay_ = [](const QString& text, const QString& title, const QString& details) {
            ShowFailureBox(nullptr, title, text, details);
        };
        return;
    }
    display_ = std::move(display);
    failureDisplay_ = [shown = display_](const QString& text, const QString& title, const QString&) {
        shown(text, title);
    };
}

void ShellPort::SetBeforeMessage(std::function<void()> beforeMessage) {
    beforeMessage_ = std::move(beforeMessage);
}

void ShellPort::ShowMessageBox(const QString& text, const QString& title) {
    QString shown = text;
    // CRLF is replaced first so that it becomes one line break and not two; then any lone CR is
    // replaced. Example: "a\r\nb\rc" becomes "a\nb\nc".
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QMessageBox box(QMessageBox::NoIcon, title, shown, QMessageBox::Ok);
    // Plain text, so characters such as < and & in a message are shown as they are and not read as
    // markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

}  // namespace dorvane::shell
