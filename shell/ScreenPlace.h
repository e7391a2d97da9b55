#pragma once

// Where a top-level window shows: wholly on its screen's available area
// (shrunk to it when larger), and, once the user has had it elsewhere,
// back where it was when it was last hidden, within the run.

class QWidget;

namespace dorvane::shell {

// Moves (and if need be shrinks) the window so that it lies wholly within
// its screen's available area.
void KeepOnScreen(QWidget& window);

// From now on, every time the window shows it lies wholly on the screen.
void KeepOnScreenWhenShown(QWidget& window);

// From now on, every time the window shows it comes back where it was last
// hidden, and lies wholly on the screen.
void RememberPlace(QWidget& window);

}  // namespace dorvane::shell
