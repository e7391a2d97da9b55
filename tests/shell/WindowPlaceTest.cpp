// Where the windows show: wholly on the screen, and the toolbar and the
// main window back where the user left them.

#include <QScreen>
#include <QTest>

#include "shell/Form4.h"
#include "shell/ScreenPlace.h"
#include "shell/summary/Form6.h"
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
