/*
 * Takes screenshots of three standard dialogs: a failure box, the save question and Qt's file
 * dialog. Each is shown, given one pass of event processing, grabbed to a PNG named after it and
 * hidden again. The failure box's text comes from a real failed open: a file with a .docx name but
 * plain text inside is written into the output folder, opened with a new Word and removed
 * afterwards. The result is false when any picture cannot be written.
 */
#include "shell/screenshots/StandardDialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <cstdio>

#include "automation/FailureMessages.h"
#include "automation/Instances.h"
#include "automation/word/Word.h"
#include "formatting/FormatTables.h"

namespace dorvane::shell::screenshots {
namespace {

// The dialog is shown and events processed so it is laid out before the grab; it is hidden
// afterwards.
bool SaveDialog(QWidget& dialog, const QDir& folder, const QString& name) {
    dialog.show();
    QApplication::processEvents();
    const QString file = folder.filePath(name + QStringLiteral(".png"));
    const bool saved = dialog.grab().save(file);
    std::printf("%s %s\n", saved ? "wrote" : "FAILED", file.toLocal8Bit().constData());
    dialog.hide();
    return saved;
}

// What the shell shows when a document that is no Word document is opened.
QMessageBox* FailureBoxOfAnOpen(const QDir& folder) {
    // The file is written into the output folder and removed once the open has been tried.
    const QString notes = folder.filePath(QString::fromUtf8("会议记录.docx"));
    QFile text(notes);
    text.open(QIODevice::WriteOnly);
    text.write("plain text, not a document");
    text.close();
    QString message, details;
    try {
        // When the open does not throw, message and details stay empty.
        CreateWordApplication()->Documents()->Open(notes.toStdString());
    } catch (const std::exception& failure) {
        message = QString::fromStdString(formatting::FailureMessage(failure));
        details = QString::fromStdString(DetailsOf(failure));
    }
    QFile::remove(notes);
    auto* box = new QMessageBox(QMessageBox::NoIcon, QStringLiteral("Dorvane"), message, QMessageBox::Ok);
    box->setDetailedText(details);
    // The details shown, as after a click on the details button.
    for (QAbstractButton* button : box->buttons())
        if (box->buttonRole(button) == QMessageBox::ActionRole) button->click();
    return box;
}

}  // namespace

bool RenderStandardDialogs(const QDir& folder) {
    bool ok = true;
    QMessageBox* failure = FailureBoxOfAnOpen(folder);
    ok &= SaveDialog(*failure, folder, QStringLiteral("FailureBox"));
    // The box was made with new in FailureBoxOfAnOpen, so it is deleted here.
    delete failure;

    QMessageBox question(QMessageBox::Question, QStringLiteral("Word"),
                         QString::fromUtf8("是否将更改保存到“报告.docx”中？"),
                         QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    ok &= SaveDialog(question, folder, QStringLiteral("CloseQuestion"));

    QFileDialog dialog(nullptr, QString::fromUtf8("打开"), folder.path(), QString::fromUtf8("Word 文档 (*.docx)"));
    // Qt's own dialog instead of the platform's, so it is a widget that grab can draw.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.resize(720, 420);
    ok &= SaveDialog(dialog, folder, QStringLiteral("FileDialog"));
    return ok;
}

}  // namespace dorvane::shell::screenshots
