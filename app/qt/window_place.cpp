/*
 * Works out a window's top left corner: centred first, then pushed back inside the screen's
 * available area less the window's frame.
 */
#include "app/qt/window_place.h"
#include <QGuiApplication>
#include <QMargins>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace ludramek::qt {

QPoint placeOnScreen(const QWidget& window, QSize size, const QWidget* over) {
    const QScreen* screen = over ? over->screen() : QGuiApplication::primaryScreen();
    QRect r(QPoint(0, 0), size);
    if (!screen) return r.topLeft();
    r.moveCenter(over ? over->window()->geometry().center() : screen->availableGeometry().center());
    return keptOnScreen(window, r, screen);
}

QPoint keptOnScreen(const QWidget& window, QRect r, const QScreen* screen) {
    if (!screen) screen = window.screen();
    if (!screen) return r.topLeft();
    const QRect room = screen->availableGeometry();
    // The frame a window manager has put around the window (none before it
    // is shown, or without one).
    const QRect inner = window.geometry(), outer = window.frameGeometry();
    const QRect free = room.marginsRemoved(QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                                                    outer.right() - inner.right(), outer.bottom() - inner.bottom()));
    // The max keeps the upper bound from falling below the lower, which std::clamp requires; a
    // window wider than the free area thus sits at its left edge. With free from 0 to 1919 and a
    // width of 400 the largest left is 1520, covering up to 1919.
    r.moveLeft(std::clamp(r.left(), free.left(), std::max(free.left(), free.right() - r.width() + 1)));
    r.moveTop(std::clamp(r.top(), free.top(), std::max(free.top(), free.bottom() - r.height() + 1)));
    return r.topLeft();
}

} // namespace ludramek::qt
