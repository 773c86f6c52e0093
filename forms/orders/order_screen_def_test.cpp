// The order screen's layout is worked with the fingers on a 1024 x 768
// touch screen, where the hosts draw it at one screen pixel to the design
// pixel: it fits that screen, no control lies on another, and every button
// is at least a fingertip wide and high.
#include "forms/orders/order_screen_def.h"
#include "forms/common/screen_units.h"
#include <gtest/gtest.h>
#include <string>

namespace ludramek {
namespace {

constexpr int kScreenWidth = 1024, kScreenHeight = 768;
constexpr int kFingertip = 44;   // design pixels, about 13 mm on a 15-inch screen

std::string nameOf(const ControlDef& c) {
    return c.index ? c.name + "(" + std::to_string(c.index) + ")" : c.name;
}

bool overlap(const ControlDef& a, const ControlDef& b) {
    return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
           b.top < a.top + a.height;
}

TEST(OrderScreenLayout, FitsA1024By768ScreenWithFingerSizedButtonsApart) {
    const FormDef d = orderScreenDef();
    EXPECT_LE(d.width, px(kScreenWidth));
    EXPECT_LE(d.height, px(kScreenHeight));
    std::vector<const ControlDef*> placed;   // drawn controls, the background picture aside
    for (const ControlDef& c : d.controls)
        if (c.kind != ControlKind::Timer && c.name != "ImgFondo") placed.push_back(&c);
    for (const ControlDef* c : placed) {
        EXPECT_TRUE(c->left >= 0 && c->top >= 0 && c->left + c->width <= d.width &&
                    c->top + c->height <= d.height)
            << nameOf(*c) << " lies outside the screen";
        if (c->kind == ControlKind::Button) {
            EXPECT_GE(c->width, px(kFingertip)) << nameOf(*c);
            EXPECT_GE(c->height, px(kFingertip)) << nameOf(*c);
        }
    }
    for (size_t i = 0; i < placed.size(); ++i)
        for (size_t j = i + 1; j < placed.size(); ++j)
            EXPECT_FALSE(overlap(*placed[i], *placed[j])) << nameOf(*placed[i]) << " and " << nameOf(*placed[j]);
}

} // namespace
} // namespace ludramek
