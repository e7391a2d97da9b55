// The summary toolbar: frameless, top-most, rounded, dragged only by its
// own surface with the left button alone.

#include <QApplication>
#include <QBitmap>
#include <QMouseEvent>
#include <QTest>

#include "shell/summary/Form6.h"
#include "tests/shell/ShellTestSupport.h"

namespace dorvane::shell::testing {
namespace {

class ToolbarTest : public ShellTest {
protected:
    // The bar is placed at a known spot before showing, so every move can be measured from it.
    Form6& ShownToolbar() {
        MakeShell();
        Form6& toolbar = shell().Toolbar();
        toolbar.move(200, 150);
        toolbar.show();
        return toolbar;
    }

    // `button` is the button that changed and `held` the buttons down after the event, as in Qt's
    // own mouse events. The global position is derived from the local one.
    static void Send(QWidget* target, QEvent::Type type, QPoint at, Qt::MouseButton button,
                     Qt::MouseButtons held) {
        QMouseEvent event(type, QPointF(at), QPointF(target->mapToGlobal(at)), button, held,
                          Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    }
    // Presses with `button` at `from` on `target`, then moves by `delta`
    // with `held` down.
    static void Drag(QWidget* target, QPoint from, QPoint delta, Qt::MouseButton button,
                     Qt::MouseButtons held) {
        Send(target, QEvent::MouseButtonPress, from, button, held);
        // A move carries no changed button; the held buttons alone tell the bar whether a drag is
        // under way.
        Send(target, QEvent::MouseMove, from + delta, Qt::NoButton, held);
        // The release reports nothing held, so no button stays down for the next drag.
        Send(target, QEvent::MouseButtonRelease, from + delta, button, Qt::NoButton);
    }
};

TEST_F(ToolbarTest, IsFramelessTopMostAndRounded) {
    Form6& toolbar = ShownToolbar();
    EXPECT_TRUE(toolbar.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(toolbar.windowFlags() & Qt::WindowStaysOnTopHint);
    const QRegion region = toolbar.mask();
    // Both opposite corners lie outside the mask, while (3,3) lies inside, so each corner cut
    // stays smaller than three pixels along the diagonal.
    EXPECT_FALSE(region.contains(QPoint(0, 0))) << "the corner is cut";
    EXPECT_FALSE(region.contains(QPoint(toolbar.width() - 1, toolbar.height() - 1)));
    EXPECT_TRUE(region.contains(QPoint(toolbar.width() / 2, 0)));
    EXPECT_TRUE(region.contains(QPoint(3, 3)));
}

TEST_F(ToolbarTest, LeftButtonAloneDragsTheBar) {
    Form6& toolbar = ShownToolbar();
    const QPoint start = toolbar.pos();
    // A spot 60 pixels from the right edge at half height. The assert makes sure no child covers
    // it, because a child there would receive the events instead of the bar.
    const QPoint onBar(toolbar.width() - 60, toolbar.height() / 2);
    ASSERT_EQ(toolbar.childAt(onBar), nullptr) << "a spot of the bar's own surface";
    Drag(&toolbar, onBar, QPoint(30, 12), Qt::LeftButton, Qt::LeftButton);
    // The bar moves by exactly the mouse's movement.
    EXPECT_EQ(toolbar.pos(), start + QPoint(30, 12));
    // The origin is the press point in the bar's own coordinates.
    EXPECT_EQ(toolbar.DragOrigin(), onBar);
}

TEST_F(ToolbarTest, OtherButtonsDoNotDrag) {
    Form6& toolbar = ShownToolbar();
    const QPoint start = toolbar.pos();
    const QPoint onBar(toolbar.width() - 60, toolbar.height() / 2);
    // A right-button drag must not move the bar. Neither may a left drag while the right button is
    // also held: only the left button alone drags.
    Drag(&toolbar, onBar, QPoint(30, 12), Qt::RightButton, Qt::RightButton);
    EXPECT_EQ(toolbar.pos(), start);
    Drag(&toolbar, onBar, QPoint(30, 12), Qt::LeftButton, Qt::LeftButton | Qt::RightButton);
    EXPECT_EQ(toolbar.pos(), start);
    // The press of any button records the origin.
    const QPoint elsewhere(toolbar.width() - 70, 5);
    // The press of a button that never drags still updates the recorded origin.
    Send(&toolbar, QEvent::MouseButtonPress, elsewhere, Qt::MiddleButton, Qt::MiddleButton);
    EXPECT_EQ(toolbar.DragOrigin(), elsewhere);
}

TEST_F(ToolbarTest, SummaryButtonAndCloseMarkAreNoDragHandles) {
    Form6& toolbar = ShownToolbar();
    const QPoint start = toolbar.pos();
    // Events go straight to each child, as a real press on it would. Picture1 and Image1 must not
    // pass a drag on to the bar.
    for (QWidget* picture : std::initializer_list<QWidget*>{toolbar.Picture1, toolbar.Image1}) {
        const QPoint middle = picture->rect().center();
        Send(picture, QEvent::MouseButtonPress, middle, Qt::LeftButton, Qt::LeftButton);
        Send(picture, QEvent::MouseMove, middle + QPoint(40, 10), Qt::NoButton, Qt::LeftButton);
        EXPECT_EQ(toolbar.pos(), start) << picture->objectName().toStdString();
        // Released away from the picture: no click.
        Send(picture, QEvent::MouseButtonRelease, middle + QPoint(400, 10), Qt::LeftButton,
             Qt::NoButton);
    }
    EXPECT_TRUE(toolbar.isVisible());
}

}  // namespace
}  // namespace dorvane::shell::testing
