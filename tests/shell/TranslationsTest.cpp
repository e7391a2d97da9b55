// Qt's own texts speak Chinese: the standard buttons of message boxes and
// the file dialog; the program's own texts are unchanged.

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <gtest/gtest.h>

#include "shell/Form5.h"
#include "shell/Translations.h"

namespace dorvane::shell::testing {
namespace {

TEST(TranslationsTest, StandardButtonsAndTheFileDialogReadChinese) {
    // The install must succeed, and a second call must report success too, leaving the translation
    // in place.
    ASSERT_TRUE(InstallChineseTranslations()) << "Qt's translations are installed by scripts/setup";
    EXPECT_TRUE(InstallChineseTranslations()) << "a second call changes nothing";

    // Four standard buttons are created. Ok, Save and Cancel are compared with their exact Chinese
    // captions; Discard is only checked to have lost its English caption.
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Dorvane"), QString::fromUtf8("完成"),
                    QMessageBox::Ok | QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    EXPECT_EQ(box.button(QMessageBox::Ok)->text(), QString::fromUtf8("确定"));
    EXPECT_EQ(box.button(QMessageBox::Save)->text(), QString::fromUtf8("保存"));
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), QString::fromUtf8("取消"));
    EXPECT_FALSE(box.button(QMessageBox::Discard)->text().contains(QStringLiteral("Discard")))
        << box.button(QMessageBox::Discard)->text().toStdString();
    // Detailed text makes the box add a button with ActionRole that shows the details. Its caption
    // must not be English either.
    box.setDetailedText(QStringLiteral("Tables.Item: the requested member of the collection does not exist"));
    for (QAbstractButton* button : box.buttons())
        if (box.buttonRole(button) == QMessageBox::ActionRole)
            EXPECT_FALSE(button->text().contains(QStringLiteral("Details"))) << button->text().toStdString();

    QFileDialog dialog(nullptr, QString::fromUtf8("打开"));
    // Qt's own widget dialog is forced, because only it has the named child labels and button box
    // searched for below.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    auto* lookIn = dialog.findChild<QLabel*>(QStringLiteral("lookInLabel"));
    auto* fileName = dialog.findChild<QLabel*>(QStringLiteral("fileNameLabel"));
    ASSERT_NE(lookIn, nullptr);
    ASSERT_NE(fileName, nullptr);
    EXPECT_FALSE(lookIn->text().contains(QStringLiteral("Look in"))) << lookIn->text().toStdString();
    EXPECT_FALSE(fileName->text().contains(QStringLiteral("File name"))) << fileName->text().toStdString();
    auto* buttons = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    ASSERT_NE(buttons, nullptr);
    EXPECT_EQ(buttons->button(QDialogButtonBox::Cancel)->text(), QString::fromUtf8("取消"));

    // The program's own texts stay as written.
    Form5 welcome;
    EXPECT_EQ(welcome.Command1->text(), QString::fromUtf8("打开要排版的word文件"));
}

}  // namespace
}  // namespace dorvane::shell::testing
