// The main window: its options built from the field descriptions, the
// width toggle, the watch timer and the visibility rule.

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QTimer>

#include "formatting/FieldDescriptions.h"
#include "formatting/LinePreviewTable.h"
#include "shell/Form4.h"
#include "shell/Form4Controls.h"
#include "tests/shell/ShellTestSupport.h"

namespace dorvane::shell::testing {
namespace {

using MainWindowTest = ShellTest;

// Types text as keyboard input (also text no single key gives).
void Type(QWidget* target, const QString& text) {
    // A key event with Qt::Key_unknown that carries text makes the line edit insert the whole
    // string as typed input, trailing blanks included, and sendEvent delivers it at once. This
    // reaches the edit the way keyboard input does, which setText would not.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
}

// Passes the view's explicit length, so the view need not end in a nul and only its own bytes are
// converted.
QString Q(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

TEST_F(MainWindowTest, OpensWithTheOptionsOfTheFieldDescriptions) {
    Form4& main = OpenTableTool();
    // The window opens with exactly the default-constructed settings, so the opening values in the
    // field descriptions must agree with FormatSettings' defaults.
    EXPECT_EQ(main.Settings(), formatting::FormatSettings());
    for (const auto& field : formatting::FieldDescriptions()) {
        SCOPED_TRACE(std::string(field.name));
        // List fields are expected as editable combo boxes and every other kind as a check box,
        // each found by the field's name.
        if (field.kind == formatting::FieldKind::List) {
            QComboBox* combo = main.Combo(field.name);
            ASSERT_NE(combo, nullptr);
            EXPECT_TRUE(combo->isEditable());
            // Asserted rather than expected, so the loop below never indexes past the
            // description's entries when the counts differ.
            ASSERT_EQ(combo->count(), static_cast<int>(field.entries.size()));
            for (int i = 0; i < combo->count(); ++i)
                EXPECT_EQ(combo->itemText(i), Q(field.entries[i]));
            EXPECT_EQ(combo->currentText(), Q(field.opening));
            EXPECT_EQ(combo->toolTip(), Q(field.toolTip));
        } else {
            QCheckBox* check = main.Check(field.name);
            ASSERT_NE(check, nullptr);
            EXPECT_EQ(check->text(), Q(field.caption));
            // A check field's opening text is "1" for ticked; any other text means the box opens
            // unticked.
            EXPECT_EQ(check->isChecked(), field.opening == "1");
        }
        if (!field.label.empty()) {
            // Check4's caption is reached through the Label4 member. Every other field's label is
            // found by object name, the field name followed by "Label", for example "Combo7Label".
            auto* label = field.name == "Check4"
                              ? main.Label4
                              : main.findChild<QLabel*>(Q(field.name) + QStringLiteral("Label"));
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->text(), Q(field.label));
            EXPECT_EQ(label->toolTip(), Q(field.labelToolTip));
        }
    }
}

TEST_F(MainWindowTest, ButtonsCaptionsAndToolTips) {
    Form4& main = OpenTableTool();
    EXPECT_EQ(main.Command1->text(), QString::fromUtf8("开   始"));
    EXPECT_EQ(main.Command2->text(), QString::fromUtf8("更多功能 >>"));
    EXPECT_EQ(main.Command3->toolTip(), QString::fromUtf8("此功能和前页的排版功能是独立的。"));
    EXPECT_EQ(main.Command10->text(), QString::fromUtf8("开  始"));
    EXPECT_EQ(main.Command12->toolTip(), QString::fromUtf8("保存左页设置"));
    EXPECT_EQ(main.Command13->toolTip(), QString::fromUtf8("使用已存设置"));
    EXPECT_EQ(main.Command14->text(), QString::fromUtf8("确定"));
    // isVisibleTo tests against the main window, so the result does not depend on whether the
    // window itself has been shown.
    EXPECT_FALSE(main.Command8->isVisibleTo(&main));
    // Command5 lies beyond both widths but stays reachable by the keyboard.
    main.SetWidthTwips(Form4::kWideWidth);
    // The button's left edge lies at or past the window's width, so it cannot be seen. It must
    // still be visible, enabled and in the tab chain, so the keyboard can reach it.
    EXPECT_GE(main.Command5->geometry().left(), main.width());
    EXPECT_TRUE(main.Command5->isVisibleTo(&main));
    EXPECT_TRUE(main.Command5->isEnabled());
    // Masks with TabFocus, so any policy that contains the tab bit passes, StrongFocus included.
    EXPECT_EQ(main.Command5->focusPolicy() & Qt::TabFocus, Qt::TabFocus);
}

TEST_F(MainWindowTest, WidthToggle) {
    Form4& main = OpenTableTool();
    // The opening width is kept as the narrow reference for the round trip.
    const int narrow = main.width();
    Click(main.Command2);
    EXPECT_EQ(main.WidthTwips(), Form4::kWideWidth);
    EXPECT_GT(main.width(), narrow);
    Click(main.Command2);
    EXPECT_EQ(main.WidthTwips(), Form4::kNarrowWidth);
    EXPECT_EQ(main.width(), narrow);
    // 9000 is neither of the two widths; the click after it still ends on the wide width.
    main.SetWidthTwips(9000);
    Click(main.Command2);
    EXPECT_EQ(main.WidthTwips(), Form4::kWideWidth);
    // After this toggle the caption is the same text the window opens with.
    EXPECT_EQ(main.Command2->text(), QString::fromUtf8("更多功能 >>"));
}

TEST_F(MainWindowTest, WatchTimerShowsTheWindowOnceForTheFirstDocument) {
    Form4& main = OpenTableTool();
    // The interval is taken from the fixture's options, which lets other tests shorten it before
    // the window is built.
    EXPECT_EQ(main.Timer1->interval(), options.watchInterval);
    // WatchWord is called directly instead of waiting for Timer1. With no document reported, the
    // window stays hidden and DocumentSeen stays false.
    main.WatchWord();
    EXPECT_FALSE(main.isVisible());
    EXPECT_FALSE(main.DocumentSeen);

    word->documents = 1;
    main.WatchWord();
    EXPECT_TRUE(main.isVisible());
    EXPECT_TRUE(main.DocumentSeen);

    // Hidden meanwhile, every document closed, another opened: it stays hidden.
    main.hide();
    word->documents = 0;
    main.WatchWord();
    word->documents = 2;
    main.WatchWord();
    EXPECT_FALSE(main.isVisible());
    EXPECT_EQ(endings, 0);
}

TEST_F(MainWindowTest, WatchTimerEndsTheProgramSilentlyWhenWordIsGone) {
    Form4& main = OpenTableTool();
    // With Word gone, one WatchWord call ends the program: endings counts one end, no message box
    // is recorded, and Timer1 is stopped so it cannot end it twice.
    word->quit = true;
    main.WatchWord();
    EXPECT_EQ(endings, 1);
    EXPECT_TRUE(messages.empty());
    EXPECT_FALSE(main.Timer1->isActive());
}

TEST_F(MainWindowTest, TimersRunAtTheirIntervals) {
    {
        // The program's own intervals.
        ShellOptions defaults;
        // A separate default ShellOptions is checked, because the fixture's options are changed
        // below.
        EXPECT_EQ(defaults.watchInterval, 3500);
        EXPECT_EQ(defaults.visibilityInterval, 100);
    }
    // Set before OpenTableTool, so the window's timers are built with these short intervals.
    options.watchInterval = 20;
    options.visibilityInterval = 10;
    Form4& main = OpenTableTool();
    EXPECT_TRUE(main.Timer1->isActive());
    EXPECT_EQ(main.Timer2->interval(), 10);
    word->documents = 1;
    // The QTRY macros spin the event loop, so here the real Timer1 ticks call WatchWord. They give
    // up after 2000 ms.
    QTRY_VERIFY_WITH_TIMEOUT(main.isVisible(), 2000);

    // The visibility rule is not called here. Timer2's 10 ms ticks must apply it on their own.
    main.Combo("Combo7")->setEditText(QString::fromUtf8("指定宽度"));
    QTRY_VERIFY_WITH_TIMEOUT(main.Combo("Combo13")->isVisible(), 2000);

    word->quit = true;
    QTRY_COMPARE_WITH_TIMEOUT(endings, 1, 2000);
}

TEST_F(MainWindowTest, WidthFieldsShowExactlyForSpecifiedWidth) {
    Form4& main = OpenTableTool();
    main.show();
    QComboBox* combo7 = main.Combo("Combo7");
    QComboBox* combo13 = main.Combo("Combo13");
    QComboBox* combo6 = main.Combo("Combo6");
    // The width fields already hold their opening texts while hidden, because Combo7 does not open
    // on the specified-width choice.
    main.ApplyVisibilityRule();
    EXPECT_FALSE(combo13->isVisible());
    EXPECT_FALSE(combo6->isVisible());
    EXPECT_EQ(combo13->currentText(), QString::fromUtf8("指定宽度"));
    EXPECT_EQ(combo6->currentText(), QString::fromUtf8("左缩进"));

    // Picking entry 2 from the list is expected to show both width fields, so that entry must be
    // exactly the text the rule looks for.
    combo7->setCurrentIndex(2);  // picked
    main.ApplyVisibilityRule();
    EXPECT_TRUE(combo13->isVisible());
    EXPECT_TRUE(combo6->isVisible());

    combo7->lineEdit()->clear();
    // The trailing blank makes the text differ from the entry, so the fields stay hidden. The rule
    // compares the text exactly and does not trim it.
    Type(combo7->lineEdit(), QString::fromUtf8("指定宽度 "));  // typed, trailing blank
    main.ApplyVisibilityRule();
    EXPECT_FALSE(combo13->isVisible());
    EXPECT_FALSE(combo6->isVisible());

    // Backspace removes only the blank, which leaves the exact entry text, so the field shows
    // again.
    QTest::keyClick(combo7->lineEdit(), Qt::Key_Backspace);
    main.ApplyVisibilityRule();
    EXPECT_TRUE(combo13->isVisible());
}

TEST_F(MainWindowTest, TypedTextIsKeptAsTyped) {
    Form4& main = OpenTableTool();
    QComboBox* combo8 = main.Combo("Combo8");
    // Qt's editable combo completes typed text inline and, by default, appends text confirmed with
    // Return. The two expectations below need both of these turned off for Combo8.
    combo8->lineEdit()->clear();
    QTest::keyClicks(combo8->lineEdit(), QStringLiteral("0.7"));
    QTest::keyClick(combo8->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(main.Settings().Combo8, "0.7") << "no completion to a list entry";
    // 14 is the length of Combo8's own list in the field descriptions; after Return it must be
    // unchanged.
    EXPECT_EQ(combo8->count(), 14) << "typed text is not added to the list";
}

TEST_F(MainWindowTest, SettingsGoBackIntoTheControls) {
    Form4& main = OpenTableTool();
    formatting::FormatSettings settings;
    settings.Combo7 = "指定宽度";
    settings.Combo13 = "17.5";
    // This text is not among Combo9's entries; the editable combo must still hand it back
    // unchanged.
    settings.Combo9 = "不在列表中";
    settings.Check2 = 0;
    settings.Check4 = 1;
    // The line picture is placed in slot 2, which must show in Picture22 while Picture21 stays
    // empty.
    formatting::ApplyLinePicture(settings, 2, *formatting::FindLinePictureByName("Picture24"));
    main.ApplySettings(settings);
    // ApplySettings followed by Settings must give back equal settings, free text and both check
    // values included.
    EXPECT_EQ(main.Settings(), settings);
    EXPECT_EQ(main.Picture22->Picture(), formatting::FindLinePictureByName("Picture24"));
    EXPECT_EQ(main.Picture21->Picture(), nullptr);
}

// The width a list field needs to show `text` whole, with its frame and
// its arrow button.
int WidthToShow(QComboBox* combo, const QString& text) {
    // initFrom copies the combo's font, palette, state and direction into the option, so the style
    // measures the field as it would paint it.
    QStyleOptionComboBox option;
    option.initFrom(combo);
    // Set explicitly, because an editable combo can have a different frame from a plain one in
    // some styles.
    option.editable = combo->isEditable();
    // Only the width comes from the text. The combo's current height is passed, so only the width
    // is compared.
    const QSize content(combo->fontMetrics().horizontalAdvance(text), combo->height());
    // sizeFromContents adds the style's frame and arrow button to the text width.
    return combo->style()->sizeFromContents(QStyle::CT_ComboBox, &option, content, combo).width();
}

TEST_F(MainWindowTest, EveryListFieldShowsItsLongestEntryWholeAndOverlapsNothing) {
    Form4& main = OpenTableTool();
    // Toggled from the narrow opening width to the wide one. The specified-width choice also shows
    // Combo13 and Combo6, so they are checked too.
    main.ToggleWidth();  // the wide window: every frame shows
    main.Combo("Combo7")->setCurrentText(QString::fromUtf8("指定宽度"));
    main.ApplyVisibilityRule();
    main.show();
    // findChildren searches recursively, so combos inside every frame are checked.
    for (QComboBox* combo : main.findChildren<QComboBox*>()) {
        SCOPED_TRACE(combo->objectName().toStdString());
        // Every entry is checked, not only the current one, since any of them may be picked.
        for (int i = 0; i < combo->count(); ++i)
            EXPECT_GE(combo->width(), WidthToShow(combo, combo->itemText(i))) << combo->itemText(i).toStdString();
        // Nothing beside it in its row starts inside it, and it ends within
        // its frame.
        const QRect place = combo->geometry();
        // geometry() is in the parent's coordinates, so the right edge is compared with the
        // parent's own width.
        EXPECT_LE(place.right(), combo->parentWidget()->width());
        // Only direct, visible siblings are compared: hidden widgets and a sibling's own children
        // are left out.
        for (QWidget* other : combo->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (other != combo && other->isVisible())
                EXPECT_FALSE(place.intersects(other->geometry())) << other->objectName().toStdString();
    }
}

}  // namespace
}  // namespace dorvane::shell::testing
