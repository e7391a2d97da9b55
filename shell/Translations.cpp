#include "shell/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace dorvane::shell {
namespace {

// Where a translation file may be: beside the program first, so that a
// copied installation brings its own.
QStringList TranslationFolders() {
    return {QCoreApplication::applicationDirPath() + QStringLiteral("/translations"),
            QLibraryInfo::path(QLibraryInfo::TranslationsPath)};
}

}  // namespace

bool InstallChineseTranslations() {
    static QTranslator* installed = nullptr;
    if (installed) return true;
    const QLocale chinese(QLocale::Chinese, QLocale::China);
    auto* translator = new QTranslator(QCoreApplication::instance());
    for (const QString& folder : TranslationFolders()) {
        if (!translator->load(chinese, QStringLiteral("qtbase"), QStringLiteral("_"), folder)) continue;
        QCoreApplication::installTranslator(translator);
        // Dates, sizes and numbers of the standard dialogs follow suit.
        QLocale::setDefault(chinese);
        installed = translator;
        return true;
    }
    delete translator;
    return false;
}

}  // namespace dorvane::shell
