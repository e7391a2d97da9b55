/*
 * Builds the welcome window at a fixed size in twips: a rich-text label holding the usage lines,
 * and two buttons below it. UsageLines supplies the text. The constructor escapes each line and
 * joins the lines with line breaks inside a paragraph that preserves white space, so the leading
 * spaces in the lines survive. Each time the window is shown it is centred on the primary screen
 * and then kept within its screen; Shell connects the buttons.
 */
#include "shell/Form5.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include "shell/ScreenPlace.h"
#include "shell/Twips.h"

namespace dorvane::shell {

QStringList Form5::UsageLines() {
    return {
        QString::fromUtf8("程序使用方法："),
        QString::fromUtf8("     1、点击本窗体下方的“打开要排版的word文件”按钮，然后在出现的打开文件对话框中找到你想对其"),
        QString::fromUtf8("进行排版设置的word文件，再点击对话框右下方的打开按钮，打开该文件，之后排版工具界面会自动显示。"),
        QString::fromUtf8("    2、必须用1中的方法使用本工具打开word文件，直接在文件夹中双击打开或用其他方法打开时，本程"),
        QString::fromUtf8("序无法对其设置。    "),
    };
}

Form5::Form5(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("Form5"));
    setWindowTitle(QString::fromUtf8("你好，欢迎使用本程序！"));
    FixClientSizeTwips(this, 10680, 4140);

    // Five lines, as the window has always shown them.
    QStringList lines = UsageLines();
    // Escaping is needed because the label renders rich text, so a "<" or "&" in a line would
    // otherwise be read as markup.
    for (QString& line : lines) line = line.toHtmlEscaped();
    Label1 = new QLabel(QStringLiteral("<p style='white-space:pre; line-height:160%'>") +
                            lines.join(QStringLiteral("<br>")) + QStringLiteral("</p>"),
                        this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setTextFormat(Qt::RichText);
    // The lines are already broken where they should be, so wrapping stays off within the
    // 10320-twip label.
    Label1->setWordWrap(false);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont font = Label1->font();
    // The font height is set from 195 twips, so the text scales with the layout rather than with
    // the system font.
    font.setPixelSize(TwipsToPixelsY(195));
    Label1->setFont(font);
    PlaceTwips(Label1, 240, 360, 10320, 2520);

    Command1 = new QPushButton(QString::fromUtf8("打开要排版的word文件"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    PlaceTwips(Command1, 1560, 3240, 3375, 495);
    Command2 = new QPushButton(QString::fromUtf8("退出程序"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    PlaceTwips(Command2, 6000, 3240, 2415, 495);
}

void Form5::CentreOnScreen() {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    // frameGeometry includes the window frame, so the outer window is what gets centred;
    // KeepOnScreen then shrinks or moves it if it still overflows.
    QRect frame = frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
    KeepOnScreen(*this);
}

void Form5::showEvent(QShowEvent* event) {
    // Placing the window before the base handler runs means it appears at its centred place.
    CentreOnScreen();
    QWidget::showEvent(event);
}

}  // namespace dorvane::shell
