/*
 * Keeps top-level windows within their screen's available area and, on request, brings them back
 * to where they were last hidden. KeepOnScreen does a single shrink and move. The other two
 * functions attach a PlaceKeeper, which is a QObject child of the window and filters its events:
 * it records the position on hide, if asked to remember, and on show it restores that position and
 * then clamps the window.
 */
#include "shell/ScreenPlace.h"

#include <QEvent>
#include <QObject>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <optional>

namespace dorvane::shell {
namespace {

// Watches one window's hide and show.
class PlaceKeeper : public QObject {
public:
    // Parenting the keeper to the window ties the keeper's lifetime to the window's.
    PlaceKeeper(QWidget& window, bool remember) : QObject(&window), window_(window), remember_(remember) {
        window.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != &window_) return false;
        // A window that is minimized when it hides keeps its earlier recorded place.
        if (event->type() == QEvent::Hide && remember_ && !window_.isMinimized()) {
            place_ = window_.pos();
        } else if (event->type() == QEvent::Show) {
            if (place_) window_.move(*place_);
            KeepOnScreen(window_);
        }
        // Returning false lets the window still handle its own show and hide events.
        return false;
    }

private:
    QWidget& window_;
    bool remember_;
    std::optional<QPoint> place_;
};

}  // namespace

void KeepOnScreen(QWidget& window) {
    const QScreen* screen = window.screen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    // The frame's margins around the window's own area (none known before
    // the window was first shown).
    const QRect frame = window.frameGeometry();
    const int marginsWide = frame.width() - window.width();
    const int marginsHigh = frame.height() - window.height();
    // The inner size is capped at the area minus the frame margins; with a 1920-wide area, 16
    // pixels of margins and a 2000-wide window, the width becomes 1904.
    const int width = std::min(window.width(), area.width() - marginsWide);
    const int height = std::min(window.height(), area.height() - marginsHigh);
    if (width != window.width() || height != window.height()) window.resize(width, height);
    const int frameWidth = width + marginsWide;
    const int frameHeight = height + marginsHigh;
    // After the shrink the frame fits, so the upper bound is not below the lower bound; with an
    // area from 0 to 1920, frame x 1800 and frame width 400, x becomes 1520.
    const int x = std::clamp(frame.x(), area.left(), area.left() + area.width() - frameWidth);
    const int y = std::clamp(frame.y(), area.top(), area.top() + area.height() - frameHeight);
    if (x != frame.x() || y != frame.y()) window.move(x, y);
}

void KeepOnScreenWhenShown(QWidget& window) { new PlaceKeeper(window, false); }

void RememberPlace(QWidget& window) { new PlaceKeeper(window, true); }

}  // namespace dorvane::shell
