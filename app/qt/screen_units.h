// From the forms' design geometry to the real screen. Forms are designed for
// an 800 x 600 screen, either in pixels or in twips (15 to a pixel); one
// factor for the whole run scales them up to the workstation's screen so that
// buttons are finger-sized and type is readable.
#pragma once
#include "app/form.h"
#include <QFont>
#include <QRect>
#include <QSize>
#include <QStringList>

namespace ludramek::qt {

// The design screen the forms were laid out for.
inline constexpr int kDesignWidth = 800;
inline constexpr int kDesignHeight = 600;

// The factor from design pixels to screen pixels for a screen of the given
// available size: the design screen fills it, never below 1.
double screenScale(QSize available);

class ScreenUnits {
public:
    // `scale`: design pixels to screen pixels for the run.
    ScreenUnits(const FormDef& def, double scale);

    double scale() const { return scale_; }
    // Design units per design pixel: 15 for forms in twips, 1 for pixels.
    double unitsPerPixel() const { return perPixel_; }

    int px(int units) const;
    QRect rect(const ControlDef& c) const;
    QSize formSize() const;
    // Font of a control: its point size at the design screen's 96 dpi, scaled,
    // and never below the readable minimum.
    QFont font(int pointSize, bool bold) const;
    int fontPixels(int pointSize) const;

    // The smallest type anything is drawn in: what a label or a read-only
    // box shrinks data to rather than cut it (a long address or name).
    static constexpr int kSmallestFontPixels = 9;
    static constexpr int kMinFontPixels = 14;
    // What a finger must hit (buttons, boxes, list rows) is at least this
    // high and wide on the screen; a scroll bar at least kScrollBarPixels wide.
    static constexpr int kTouchPixels = 44;
    static constexpr int kScrollBarPixels = 24;

private:
    double perPixel_ = 1;
    double scale_ = 1;
    int width_ = 0, height_ = 0;   // design units
};

// A picture as large as much of the form (half its width and half its
// height at least) is the form's background: it fills its box and holds
// whatever lies on it.
bool isBackground(QSize box, QSize form);

// The families tried for the forms' text, best first.
QStringList uiFontFamilies();

} // namespace ludramek::qt
