/*
 * Compares the pixels the X server shows with the images Qt keeps of the same windows.
 * shownWindows() gives a list in stacking order, bottom first, and screenDiffers() relies on that
 * order to work out which window covers which. offScreen() looks only at positions and needs no
 * picture. The functions read widgets directly, so they belong on the application's thread;
 * findings come back as texts, an empty list meaning none.
 */
#include "app/qt/testing/screen_check.h"
#include "app/qt/testing/real_display.h"
#include <QApplication>
#include <QBackingStore>
#include <QPainter>
#include <QRegion>
#include <QWidget>
#include <algorithm>
#include <cstdlib>

namespace ludramek::qt::real {

namespace {

std::string describe(const QWidget* w) {
    const QRect g = w->frameGeometry();
    QString title = w->windowTitle();
    if (title.isEmpty()) title = QString::fromLatin1(w->metaObject()->className());
    return title.toStdString() + " (" + std::to_string(g.width()) + "x" + std::to_string(g.height()) + " at " +
           std::to_string(g.x()) + "," + std::to_string(g.y()) + ")";
}

// Two pixels a person tells apart.
bool differ(QRgb a, QRgb b) {
    // Each colour channel is compared alone and alpha is ignored. A difference of 40 still passes:
    // red 200 against 240 counts as the same, 200 against 241 does not.
    return std::abs(qRed(a) - qRed(b)) > 40 || std::abs(qGreen(a) - qGreen(b)) > 40 ||
           std::abs(qBlue(a) - qBlue(b)) > 40;
}

} // namespace

std::vector<QWidget*> shownWindows(const std::vector<QWidget*>& formsBottomFirst) {
    std::vector<QWidget*> out;
    for (QWidget* w : formsBottomFirst)
        if (w && w->isVisible()) out.push_back(w);
    // Windows found here land after the forms and so count as lying above them; the search in
    // `out` keeps a form from being listed twice.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->isWindow() && std::find(out.begin(), out.end(), w) == out.end() &&
            w->windowType() != Qt::ToolTip && w->windowType() != Qt::Desktop)
            out.push_back(w);
    return out;
}

std::vector<std::string> offScreen(const std::vector<QWidget*>& windows, QSize screen) {
    std::vector<std::string> out;
    const QRect all(QPoint(0, 0), screen);
    for (const QWidget* w : windows)
        if (!all.contains(w->frameGeometry())) out.push_back(describe(w));
    return out;
}

std::vector<std::string> screenDiffers(const RealDisplay& display, const std::vector<QWidget*>& windows,
                                       QImage* seen) {
    std::vector<std::string> out;
    const QImage shown = display.grab();
    if (seen) *seen = shown;
    if (shown.isNull()) return {"the screen could not be read"};
    // What each window holds, and the part of it no window above covers.
    QRegion above;
    // Goes from the top window down, so `above` already holds what can cover the window at hand.
    // Its own area is added only after its visible part is known, or it would hide itself.
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        QWidget* w = *it;
        const QRect at = w->geometry();
        const QRegion visible = QRegion(at).subtracted(above).intersected(QRect(QPoint(0, 0), shown.size()));
        above += at;
        if (visible.isEmpty()) continue;
        // What the application last drew into the window, to be shown.
        QBackingStore* store = w->backingStore();
        const auto* drawnImage = store ? dynamic_cast<const QImage*>(store->paintDevice()) : nullptr;
        if (!drawnImage || drawnImage->isNull()) {
            out.push_back(describe(w) + ": never drawn");
            continue;
        }
        const QImage holds = drawnImage->convertToFormat(QImage::Format_RGB32);
        // With 10000 pixels compared, 200 different ones pass (20000 is not above 20000), while
        // 201 are reported, as 2 %.
        long total = 0, different = 0;
        for (const QRect& r : visible) {
            for (int y = r.top(); y <= r.bottom(); ++y) {
                const auto* s = reinterpret_cast<const QRgb*>(shown.constScanLine(y));
                const int hy = y - at.y();
                // The stored image can be smaller than the window; pixels outside it are left out
                // of `total` instead of being read past its end.
                if (hy < 0 || hy >= holds.height()) continue;
                const auto* h = reinterpret_cast<const QRgb*>(holds.constScanLine(hy));
                for (int x = r.left(); x <= r.right(); ++x) {
                    const int hx = x - at.x();
                    if (hx < 0 || hx >= holds.width()) continue;
                    ++total;
                    if (differ(s[x], h[hx])) ++different;
                }
            }
        }
        // A caret or a hover shade is a sliver; a window not drawn, or the
        // trace of another one, is not.
        if (total > 0 && different * 100 > total * 2)
            out.push_back(describe(w) + ": " + std::to_string(different * 100 / total) +
                          " % of it differs from what the application drew into it");
    }
    return out;
}

} // namespace ludramek::qt::real
