// Where a window of the host goes on the screen: over the middle of the
// window below it (the screen's middle when there is none), moved in as far
// as needed to lie wholly on the screen's free area, its frame included
// when a window manager draws one. Forms and message boxes are placed by it.
#pragma once
#include <QPoint>
#include <QRect>
#include <QSize>

class QScreen;
class QWidget;

namespace ludramek::qt {

// The top left corner for `window`, `size` large, over `over` (nullptr: the
// screen's middle).
QPoint placeOnScreen(const QWidget& window, QSize size, const QWidget* over);

// Where `r` (a window's wanted place) must move to lie wholly on `screen`
// (the window's own when none is given).
QPoint keptOnScreen(const QWidget& window, QRect r, const QScreen* screen = nullptr);

} // namespace ludramek::qt
