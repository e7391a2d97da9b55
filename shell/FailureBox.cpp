/*
 * Carries a failure to the user and the log: an exception's user text and detail as Qt strings,
 * the detail on standard error, and both in a modal box.
 */
#include "shell/FailureBox.h"

#include <QMessageBox>
#include <cstdio>

#include "automation/FailureMessages.h"

namespace dorvane::shell {

void LogFailure(const QString& details) {
    if (details.isEmpty()) return;
    std::fprintf(stderr, "dorvane: %s\n", details.toLocal8Bit().constData());
    std::fflush(stderr);
}

void ShowFailureBox(QWidget* parent, const QString& title, const QString& text, const QString& details) {
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok, parent);
    // Plain text, so characters that look like markup in a failure's text show as written.
    box.setTextFormat(Qt::PlainText);
    if (!details.isEmpty()) box.setDetailedText(details);
    box.exec();
}

QString UserText(const std::exception& failure) { return QString::fromStdString(UserMessageOf(failure)); }

QString Details(const std::exception& failure) { return QString::fromStdString(DetailsOf(failure)); }

}  // namespace dorvane::shell
