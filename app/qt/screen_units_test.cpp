/*
 * Checks the unit conversion with numbers worked out by hand: both design units, shared edges,
 * forms without a size, and the limits of scale and type. The forms are bare definitions, so no
 * widget is needed.
 */
#include "app/qt/screen_units.h"
#include <gtest/gtest.h>

namespace ludramek::qt {
namespace {

FormDef form(int w, int h) {
    FormDef d;
    d.width = w;
    d.height = h;
    return d;
}

TEST(ScreenUnits, TwipsAndPixelsScaleToTheSameScreen) {
    // 790 x 535 design pixels, given in pixels and in twips.
    const ScreenUnits pixels(form(790, 535), 1.5), twips(form(790 * 15, 535 * 15), 1.5);
    EXPECT_EQ(pixels.unitsPerPixel(), 1);
    EXPECT_EQ(twips.unitsPerPixel(), 15);
    // 535 * 1.5 = 802.5, and lround takes halves away from zero.
    EXPECT_EQ(pixels.formSize(), QSize(1185, 803));
    EXPECT_EQ(twips.formSize(), pixels.formSize());
    ControlDef b;
    b.left = 88;
    b.top = 434;
    b.width = 85;
    b.height = 50;
    ControlDef bt = b;
    bt.left *= 15; bt.top *= 15; bt.width *= 15; bt.height *= 15;
    // The right edge is 173 * 1.5 = 259.5, rounded to 260; less the left edge 132 that leaves 128.
    EXPECT_EQ(pixels.rect(b), QRect(132, 651, 128, 75));
    EXPECT_EQ(twips.rect(bt), pixels.rect(b));
}

TEST(ScreenUnits, NeighboursStayFlushWhenEdgesRound) {
    const ScreenUnits u(form(800, 600), 1.3);
    ControlDef a, b;
    a.left = 0; a.width = 85; a.height = 50;
    b.left = 85; b.width = 85; b.height = 50;
    // QRect::right() is the last column inside the rectangle, hence the + 1.
    EXPECT_EQ(u.rect(a).right() + 1, u.rect(b).left());
}

TEST(ScreenUnits, FormWithoutSizeTakesItsControlsExtent) {
    FormDef d;
    ControlDef c;
    c.left = 100; c.top = 50; c.width = 300; c.height = 200;
    d.controls.push_back(c);
    // The control ends at 400 and 250, doubled by the scale.
    EXPECT_EQ(ScreenUnits(d, 2.0).formSize(), QSize(800, 500));
}

TEST(ScreenUnits, ScaleFillsTheScreenAndTypeStaysReadable) {
    // Height decides: 1080 / 600 = 1.8 is less than 1920 / 800 = 2.4.
    EXPECT_DOUBLE_EQ(screenScale(QSize(1920, 1080)), 1.8);
    EXPECT_DOUBLE_EQ(screenScale(QSize(1024, 768)), 1.28);
    EXPECT_DOUBLE_EQ(screenScale(QSize(640, 480)), 1.0);    // never below the design
    EXPECT_DOUBLE_EQ(screenScale(QSize(7680, 4320)), 3.0);
    const ScreenUnits u(form(800, 600), 1.8);
    EXPECT_EQ(u.fontPixels(8), 19);                         // 8.25 pt Arial-sized captions
    EXPECT_EQ(u.fontPixels(6), ScreenUnits::kMinFontPixels);
}

} // namespace
} // namespace ludramek::qt
