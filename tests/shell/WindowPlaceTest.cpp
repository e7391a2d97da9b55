// Where the windows show: wholly on the screen, the welcome window in its
// middle, and the toolbar and the main window back where the user left
// them.

#include <QScreen>
#include <QTest>

#include "shell/Form1.h"
#include "shell/Form3.h"
#include "shell/Form4.h"
#include "shell/Form5.h"
#include "shell/Form620.h"
#include "shell/ScreenPlace.h"
#include "shell/summary/Form6.h"
#include "shell/summary/Form600.h"
#include "shell/summary/Form610.h"
#include "tests/shell/ShellTestSupport.h"

namespace dorvane::shell::testing {
namespace {

using WindowPlaceTest = ShellTest;

bool WhollyOnScreen(const QWidget& window) {
    return window.screen()->availableGeometry().contains(window.frameGeometry());
}

TEST_F(WindowPlaceTest, ToolbarComesBackWhereTheUserLeftIt) {
    MakeShell();
    Form6& toolbar = shell().Toolbar();
    toolbar.show();
    toolbar.move(210, 140);  // dragged there
    toolbar.hide();          // a summation hides it
    toolbar.move(0, 0);      // whatever the system would do meanwhile
    toolbar.show();
    EXPECT_EQ(toolbar.pos(), QPoint(210, 140));
}

TEST_F(WindowPlaceTest, MainWindowLeftPartlyBelowTheScreenShowsWhollyOnIt) {
    MakeShell();
    Form4& main = shell().MainWindow();
    main.show();
    const QRect area = main.screen()->availableGeometry();
    main.move(area.left() + 20, area.bottom() - 40);  // mostly below the edge
    main.hide();
    main.show();
    EXPECT_TRUE(WhollyOnScreen(main)) << main.frameGeometry().y();
    EXPECT_EQ(main.x(), area.left() + 20) << "only as far as needed";
}

TEST_F(WindowPlaceTest, StartStepNotesSingleTableAndLineWindowsLeftOffTheScreenShowWhollyOnIt) {
    MakeShell();
    for (QWidget* window : std::initializer_list<QWidget*>{&shell().StartWindow(), &shell().StepWindow(),
                                                           &shell().NotesWindow(), &shell().SingleTableWindow(),
                                                           &shell().LineChooser()}) {
        SCOPED_TRACE(window->objectName().toStdString());
        window->show();
        const QRect area = window->screen()->availableGeometry();
        window->move(area.right() - 30, area.bottom() - 30);  // nearly all beyond the corner
        window->hide();
        window->show();
        // A window of fixed size wider or higher than the (test) screen
        // starts at its left or top edge instead.
        const QRect frame = window->frameGeometry();
        if (frame.width() <= area.width()) EXPECT_TRUE(frame.left() >= area.left() && frame.right() <= area.right());
        else EXPECT_EQ(frame.left(), area.left());
        if (frame.height() <= area.height()) EXPECT_TRUE(frame.top() >= area.top() && frame.bottom() <= area.bottom());
        else EXPECT_EQ(frame.top(), area.top());
        window->hide();
    }
}

TEST_F(WindowPlaceTest, WelcomeWindowShowsInTheMiddleOfTheScreenEveryTime) {
    MakeShell();
    Form5& welcome = shell().WelcomeWindow();
    welcome.show();
    const QPoint middle = welcome.screen()->availableGeometry().center();
    EXPECT_LE((welcome.frameGeometry().center() - middle).manhattanLength(), 2);
    welcome.move(0, 0);
    welcome.hide();
    welcome.show();  // after the last document closed
    EXPECT_LE((welcome.frameGeometry().center() - middle).manhattanLength(), 2);
    EXPECT_TRUE(WhollyOnScreen(welcome));
}

TEST_F(WindowPlaceTest, AWindowLargerThanTheScreenIsShrunkOntoIt) {
    QWidget window;
    const QRect area = window.screen()->availableGeometry();
    window.resize(area.width() + 100, area.height() + 300);
    window.move(area.topLeft() + QPoint(50, 50));
    KeepOnScreen(window);
    EXPECT_TRUE(WhollyOnScreen(window));
    EXPECT_LE(window.height(), area.height());
}

}  // namespace
}  // namespace dorvane::shell::testing
