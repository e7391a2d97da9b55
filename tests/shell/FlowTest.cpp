// Which window each action shows or hides, and which actions end the
// program.

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "shell/Form1.h"
#include "shell/Form3.h"
#include "shell/Form4.h"
#include "shell/Form4Controls.h"
#include "shell/Form5.h"
#include "shell/Form620.h"
#include "shell/summary/Form6.h"
#include "shell/summary/Form600.h"
#include "shell/summary/Form610.h"
#include "tests/shell/ShellTestSupport.h"

namespace dorvane::shell::testing {
namespace {

using FlowTest = ShellTest;

// Start shows the start window with its fixed title, loads no main window and creates no Word
// instance.
TEST_F(FlowTest, StartShowsOnlyTheStartWindow) {
    MakeShell();
    shell().Start();
    EXPECT_TRUE(shell().StartWindow().isVisible());
    EXPECT_EQ(shell().StartWindow().windowTitle(), QString::fromUtf8("Kelbrith /  Dorvane"));
    EXPECT_EQ(shell().LoadedMainWindow(), nullptr);
    EXPECT_EQ(wordCreations, 0);
}

// Command1 swaps the start window for the toolbar without ending the program, and Image1 swaps
// them back. Closing the start window then ends the program once and hides it.
TEST_F(FlowTest, ToolbarAndStartWindowHandOverToEachOther) {
    MakeShell();
    shell().Start();
    Click(shell().StartWindow().Command1);
    EXPECT_TRUE(shell().Toolbar().isVisible());
    EXPECT_FALSE(shell().StartWindow().isVisible());
    EXPECT_EQ(endings, 0) << "only the toolbar is left, and the program keeps running";

    Click(shell().Toolbar().Image1);
    EXPECT_FALSE(shell().Toolbar().isVisible());
    EXPECT_TRUE(shell().StartWindow().isVisible());

    shell().StartWindow().close();
    EXPECT_EQ(endings, 1);
    EXPECT_TRUE(shell().Ended());
    EXPECT_FALSE(shell().StartWindow().isVisible());
}

TEST_F(FlowTest, StepWindowButtons) {
    MakeShell();
    shell().Start();
    Click(shell().StartWindow().Command3);
    Form600& steps = shell().StepWindow();
    ASSERT_TRUE(steps.isVisible());

    // Each of the first three step buttons shows the same message with the same title and leaves
    // the step window open.
    for (QPushButton* button : {steps.Command1, steps.Command2, steps.Command3}) Click(button);
    ASSERT_EQ(messages.size(), 3u);
    for (const Message& message : messages) {
        EXPECT_EQ(message.text, QString::fromUtf8("你好，目前前三步的工作尚未完成，请手动完成后直接"
                                                  "使用第四步的汇总工具条。"));
        EXPECT_EQ(message.title, QStringLiteral("Dorvane"));
    }
    EXPECT_TRUE(steps.isVisible());

    Click(steps.Command6);
    EXPECT_TRUE(shell().NotesWindow().isVisible());
    EXPECT_TRUE(steps.isVisible());

    // Before each button the step window is shown and the toolbar hidden. This lets both Command4
    // and Command5 be checked for the same hand-over from the steps to the toolbar.
    for (QPushButton* button : {steps.Command4, steps.Command5}) {
        steps.show();
        shell().Toolbar().hide();
        Click(button);
        EXPECT_FALSE(steps.isVisible());
        EXPECT_TRUE(shell().Toolbar().isVisible());
    }
}

// Closing the step, notes, line-chooser and welcome windows only hides them. The main window stays
// hidden because no document is open yet.
TEST_F(FlowTest, ClosingWindowsOutsideTheEndRulesOnlyClosesThem) {
    Form4& main = OpenTableTool();
    shell().StepWindow().show();
    shell().NotesWindow().show();
    shell().LineChooser().show();
    for (QWidget* window : std::initializer_list<QWidget*>{
             &shell().StepWindow(), &shell().NotesWindow(), &shell().LineChooser(),
             &shell().WelcomeWindow()}) {
        window->close();
        EXPECT_FALSE(window->isVisible()) << window->objectName().toStdString();
    }
    EXPECT_EQ(endings, 0);
    EXPECT_FALSE(main.isVisible()) << "no document yet: the main window waits for the timer";
}

// The first click creates Word once, makes it visible and activates it once. It shows the welcome
// window and loads the main window hidden, at its narrow width, while the start window stays up. A
// second click creates no second Word and only shows the welcome window again.
TEST_F(FlowTest, OpeningTheTableToolLoadsTheMainWindow) {
    Form4& main = OpenTableTool();
    EXPECT_EQ(wordCreations, 1);
    EXPECT_TRUE(word->visible);
    EXPECT_EQ(word->activations, 1);
    EXPECT_TRUE(shell().WelcomeWindow().isVisible());
    EXPECT_FALSE(main.isVisible());
    EXPECT_EQ(main.WidthTwips(), Form4::kNarrowWidth);
    EXPECT_EQ(main.windowTitle(), QStringLiteral("Dorvane"));
    EXPECT_TRUE(shell().StartWindow().isVisible());
    EXPECT_TRUE(messages.empty());

    // A second click does not create a second Word: it brings the welcome
    // window back.
    shell().WelcomeWindow().hide();
    Click(shell().StartWindow().Command2);
    EXPECT_EQ(wordCreations, 1);
    EXPECT_TRUE(shell().WelcomeWindow().isVisible());
}

// Setting one open document and calling WatchWord directly does what the timer would do and shows
// the main window. After that, Command2 leads back to it instead of to the welcome window.
TEST_F(FlowTest, StartWindowLeadsBackToTheMainWindowOnceADocumentIsOpen) {
    Form4& main = OpenTableTool();
    word->documents = 1;
    main.WatchWord();
    ASSERT_TRUE(main.isVisible());
    shell().WelcomeWindow().hide();
    main.hide();  // as while the single-table window shows

    Click(shell().StartWindow().Command2);
    EXPECT_TRUE(main.isVisible());
    EXPECT_FALSE(shell().WelcomeWindow().isVisible());
    EXPECT_EQ(wordCreations, 1);
}

// A failed activation gives one message, but loading goes on: the welcome window stays hidden,
// Combo7 is still filled, and nothing ends the program here.
TEST_F(FlowTest, WordThatCannotBeActivatedIsReportedAndLoadingGoesOn) {
    word->activateFails = true;
    Form4& main = OpenTableTool();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text,
              QString::fromUtf8("与本程序一同启动的word主程序被关闭，本程序将退出。"));
    EXPECT_FALSE(shell().WelcomeWindow().isVisible());
    EXPECT_EQ(main.Combo("Combo7")->currentText(), QString::fromUtf8("调整到页面宽度"))
        << "the settings are initialised after the message";
    EXPECT_EQ(endings, 0) << "the watch timer ends the program, not the loading";
}

TEST_F(FlowTest, WordThatCannotBeCreatedLeavesTheMainWindowUnloaded) {
    // createWord is replaced so that every attempt is counted and throws. This checks that the
    // failure leaves no main window, shows one message and lets the next click try again.
    options.createWord = [this]() -> std::shared_ptr<word::Application> {
        ++wordCreations;
        throw AutomationError("Word.application", "cannot be created");
    };
    MakeShell();
    shell().Start();
    Click(shell().StartWindow().Command2);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, QString::fromUtf8("运行出错：无法启动 Word，排版工具打不开。"));
    EXPECT_EQ(shell().LoadedMainWindow(), nullptr);
    EXPECT_TRUE(shell().StartWindow().isVisible());
    EXPECT_EQ(endings, 0);

    Click(shell().StartWindow().Command2);
    EXPECT_EQ(wordCreations, 2) << "the next click tries again";
}

TEST_F(FlowTest, WelcomeWindowButtons) {
    OpenTableTool();
    Form5& welcome = shell().WelcomeWindow();
    // Command1 hides the welcome window and has Word show dialog 80 once. Command2 ends the
    // program.
    Click(welcome.Command1);
    EXPECT_FALSE(welcome.isVisible());
    EXPECT_EQ(word->dialogShows, 1);
    EXPECT_EQ(word->dialogNumber, 80);
    EXPECT_EQ(endings, 0);

    welcome.show();
    Click(welcome.Command2);
    EXPECT_EQ(endings, 1);
}

TEST_F(FlowTest, SingleTableWindowComesAndGoesByKeyboardAndBackButton) {
    Form4& main = OpenTableTool();
    main.show();
    // The main window is made active and Command5 given focus, so the Space key press goes to that
    // button and works it.
    QApplication::setActiveWindow(&main);
    main.Command5->setFocus();
    QTest::keyClick(main.Command5, Qt::Key_Space);
    EXPECT_FALSE(main.isVisible());
    Form1& single = shell().SingleTableWindow();
    EXPECT_TRUE(single.isVisible());
    // The single-table window stays on top and is reported as showing through Port. Its Command2
    // returns to the main window, and closing it ends the program.
    EXPECT_TRUE(single.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(shell().Port().SingleTableWindowShowing());

    Click(single.Command2);
    EXPECT_FALSE(single.isVisible());
    EXPECT_TRUE(main.isVisible());
    EXPECT_FALSE(shell().Port().SingleTableWindowShowing());

    single.show();
    single.close();
    EXPECT_EQ(endings, 1) << "closing the single-table window ends the whole program";
}

TEST_F(FlowTest, ClosingTheMainWindowEndsTheProgram) {
    Form4& main = OpenTableTool();
    main.show();
    // Closing the main window ends the program, stops both timers and hides the start window.
    main.close();
    EXPECT_EQ(endings, 1);
    EXPECT_FALSE(main.Timer1->isActive());
    EXPECT_FALSE(main.Timer2->isActive());
    EXPECT_FALSE(shell().StartWindow().isVisible());
}

// Labels open the line chooser on a double click and the preview pictures on a single click. A
// single click on a label leaves the chooser closed.
TEST_F(FlowTest, LineLabelsAndPreviewsOpenTheLineChooser) {
    Form4& main = OpenTableTool();
    main.show();
    for (QWidget* opener : std::initializer_list<QWidget*>{main.Label1, main.Label2, main.Label3}) {
        shell().LineChooser().hide();
        QTest::mouseDClick(opener, Qt::LeftButton);
        EXPECT_TRUE(shell().LineChooser().isVisible()) << opener->objectName().toStdString();
    }
    for (QWidget* opener :
         std::initializer_list<QWidget*>{main.Picture21, main.Picture22, main.Picture23}) {
        shell().LineChooser().hide();
        Click(opener);
        EXPECT_TRUE(shell().LineChooser().isVisible()) << opener->objectName().toStdString();
    }
    shell().LineChooser().hide();
    Click(main.Label1);
    EXPECT_FALSE(shell().LineChooser().isVisible()) << "a single click on a label does nothing";
}

TEST_F(FlowTest, FailureShowsTheHiddenWindowsAgainAndTheProgramGoesOn) {
    MakeShell();
    shell().Start();
    Click(shell().StartWindow().Command1);
    // RunGuarded catches the AutomationError and shows one generic Chinese message. It shows again
    // the toolbar that the action hid, but not the start window, which was already hidden before
    // the action, and the program goes on.
    shell().RunGuarded([this] {
        shell().Toolbar().hide();
        throw AutomationError("Workbooks.Open", "file not found");
    });
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, QString::fromUtf8("运行出错：对文件的这一步操作无法完成。"))
        << "the user reads Chinese; the technical message goes to the log";
    EXPECT_TRUE(shell().Toolbar().isVisible());
    EXPECT_FALSE(shell().StartWindow().isVisible()) << "it was hidden before the action";
    EXPECT_EQ(endings, 0);
}

TEST_F(FlowTest, NothingRunsAfterTheEnd) {
    MakeShell();
    shell().Start();
    // A second EndProgram is not counted again. After the end, RunGuarded does not run its action
    // at all.
    shell().EndProgram();
    shell().EndProgram();
    EXPECT_EQ(endings, 1);
    bool ran = false;
    shell().RunGuarded([&] { ran = true; });
    EXPECT_FALSE(ran);
}

}  // namespace
}  // namespace dorvane::shell::testing
