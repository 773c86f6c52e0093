/*
 * Converts design geometry and point sizes to screen pixels. ScreenUnits takes a scale, such as
 * screenScale gives, and settles a form's extent and unit once in its constructor. The const
 * methods then compute positions, sizes and fonts from these.
 */
#include "app/qt/screen_units.h"
#include <algorithm>
#include <cmath>

namespace ludramek::qt {

double screenScale(QSize available) {
    if (available.isEmpty()) return 1.0;
    double s = std::min(available.width() / double(kDesignWidth),
                        available.height() / double(kDesignHeight));
    return std::clamp(s, 1.0, 3.0);
}

ScreenUnits::ScreenUnits(const FormDef& def, double scale) : scale_(scale) {
    width_ = def.width;
    height_ = def.height;
    // Forms without a size take the extent of their controls.
    if (width_ <= 0 || height_ <= 0) {
        // The extent is measured from the origin in design units, before the unit is chosen, so
        // controls reaching 11850 across mark an unsized form as twips too (above 1600).
        int w = 0, h = 0;
        for (const auto& c : def.controls) {
            w = std::max(w, c.left + c.width);
            h = std::max(h, c.top + c.height);
        }
        if (width_ <= 0) width_ = w;
        if (height_ <= 0) height_ = h;
    }
    // A design larger than two design screens is in twips.
    perPixel_ = (width_ > 2 * kDesignWidth || height_ > 2 * kDesignHeight) ? double(kTwipsPerPixel) : 1.0;
}

int ScreenUnits::px(int units) const {
    return int(std::lround(units / perPixel_ * scale_));
}

QRect ScreenUnits::rect(const ControlDef& c) const {
    // At scale 1.3 a control from 85 to 170 runs from 111 to 221: 110 wide, though px(85) is 111.
    int l = px(c.left), t = px(c.top);
    // Edges are rounded, not sizes, so neighbours stay flush.
    return QRect(l, t, std::max(1, px(c.left + c.width) - l), std::max(1, px(c.top + c.height) - t));
}

QSize ScreenUnits::formSize() const {
    return QSize(std::max(1, px(width_)), std::max(1, px(height_)));
}

int ScreenUnits::fontPixels(int pointSize) const {
    // Zero or negative counts as 8 points: 10.67 design pixels, 17 at scale 1.6.
    double designPx = (pointSize > 0 ? pointSize : 8) * 96.0 / 72.0;
    return std::max(kMinFontPixels, int(std::lround(designPx * scale_)));
}

QFont ScreenUnits::font(int pointSize, bool bold) const {
    QFont f;
    f.setFamilies(uiFontFamilies());
    f.setPixelSize(fontPixels(pointSize));
    f.setBold(bold);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

bool isBackground(QSize box, QSize form) {
    return box.width() * 2 >= form.width() && box.height() * 2 >= form.height();
}

QStringList uiFontFamilies() {
    return {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
            QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("DejaVu Sans")};
}

} // namespace ludramek::qt
