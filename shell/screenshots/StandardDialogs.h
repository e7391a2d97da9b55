#pragma once

// Pictures of the dialogs the user meets beside the program's windows: a
// failure's message box (its details shown), the close question of a
// modified document and the file dialog, with Qt's texts in Chinese.

#include <QDir>

namespace dorvane::shell::screenshots {

// Renders "FailureBox.png", "CloseQuestion.png" and "FileDialog.png" into
// `folder`; false when a picture cannot be written.
bool RenderStandardDialogs(const QDir& folder);

}  // namespace dorvane::shell::screenshots
