// Where a window of the host goes on the screen: over the middle of the
// window below it (the screen's middle when there is none), moved in as far
// as needed to lie wholly on the screen's free area, its frame included
// when a window manager draws one. Forms and message boxes are placed by it.
#pragma once
#include <QPoint>
#include <QSize>

class QWidget;

namespace ludramek::qt {

// The top left corner for `window`, `size` large, over `over` (nullptr: the
// screen's middle).
QPoint placeOnScreen(const QWidget& window, QSize size, const QWidget* over);

} // namespace ludramek::qt
