#pragma once

// How the windows show a failure: the user's Chinese text in a message
// box, the technical detail in the log (standard error) and behind the
// box's details button.

#include <QString>
#include <exception>

class QWidget;

namespace dorvane::shell {

// Writes the technical detail of a failure to the log.
void LogFailure(const QString& details);

// A modal box with an OK button, the text, and the detail behind its
// details button (none when the detail is empty).
void ShowFailureBox(QWidget* parent, const QString& title, const QString& text, const QString& details);

// The user's text of a failure (automation/FailureMessages.h) and its
// technical detail, as Qt strings.
QString UserText(const std::exception& failure);
QString Details(const std::exception& failure);

}  // namespace dorvane::shell
