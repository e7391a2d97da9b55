#pragma once

// Qt's own texts in Chinese: the standard buttons (确定, 取消, 保存...), the
// file dialog and the other standard dialogs speak the program's language.

namespace dorvane::shell {

// Installs Qt's Simplified Chinese translations, from the program's own
// "translations" folder when it has one, else from Qt's; returns false
// when none was found (Qt's texts then stay English). Installing twice
// does nothing more.
bool InstallChineseTranslations();

}  // namespace dorvane::shell
