/*
 * Supplies the defaults behind WorkbookDialogs: a warning box, a three-button save question, and
 * open and save file dialogs limited to workbook files. FillDefaults fills only the members left
 * empty, so any function a caller set, such as a test's answer, stays in place.
 */
#include "shell/excel/WorkbookDialogs.h"

#include <QFileDialog>
#include <QMessageBox>

#include "shell/FailureBox.h"

namespace dorvane::shell {

namespace {

void ShowMessageBox(QWidget* parent, const QString& text, const QString& title) {
    QMessageBox::warning(parent, title, text);
}

SaveAnswer AskWithMessageBox(QWidget* parent, const QString& workbookName) {
    const auto answer = QMessageBox::question(parent, QString::fromUtf8("保存"), SaveQuestion(workbookName),
                                              QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
                                              QMessageBox::Save);
    // Any answer other than Save or Discard counts as Cancel.
    if (answer == QMessageBox::Save) return SaveAnswer::Save;
    if (answer == QMessageBox::Discard) return SaveAnswer::Discard;
    return SaveAnswer::Cancel;
}

QString ChooseWithOpenDialog(QWidget* parent) {
    return QFileDialog::getOpenFileName(parent, QString::fromUtf8("打开工作簿"), QString(),
                                        QString::fromUtf8("Excel 工作簿 (*.xlsx *.xls)"));
}

QString ChooseWithSaveDialog(QWidget* parent, const QString& title, const QString& suggested) {
    // Saving offers only .xlsx, while opening also accepts .xls.
    return QFileDialog::getSaveFileName(parent, title, suggested, QString::fromUtf8("Excel 工作簿 (*.xlsx)"));
}

}  // namespace

QString SaveQuestion(const QString& workbookName) {
    return QString::fromUtf8("是否保存对“%1”的更改？").arg(workbookName);
}

void WorkbookDialogs::FillDefaults() {
    // showFailure is built before showMessage gets its default. As a result, a failure goes
    // through showMessage only when the caller set one; otherwise it gets the box with a details
    // button.
    if (!showFailure) {
        if (showMessage)
            showFailure = [show = showMessage](QWidget* parent, const QString& text, const QString& title,
                                               const QString& details) {
                LogFailure(details);
                show(parent, text, title);
            };
        else
            showFailure = [](QWidget* parent, const QString& text, const QString& title, const QString& details) {
                LogFailure(details);
                ShowFailureBox(parent, title, text, details);
            };
    }
    if (!showMessage) showMessage = &ShowMessageBox;
    if (!askToSave) askToSave = &AskWithMessageBox;
    if (!chooseFileToOpen) chooseFileToOpen = &ChooseWithOpenDialog;
    if (!chooseFileToSave) chooseFileToSave = &ChooseWithSaveDialog;
}

}  // namespace dorvane::shell
