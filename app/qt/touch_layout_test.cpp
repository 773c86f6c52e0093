#include "app/qt/touch_layout.h"
#include <gtest/gtest.h>

namespace ludramek::qt {
namespace {

constexpr TouchRole T = TouchRole::Target, F = TouchRole::Fixed;

TouchLayout lay(const std::vector<TouchControl>& controls, QSize form = {800, 600}, int room = 600) {
    return layOutForTouch(controls, form, room, 44);
}

// A column of rows, each a caption and an entry box 25 high: the boxes grow
// to 44, each row moves down by what the rows above it grew, the captions
// stay level with their boxes, and the form's bottom follows.
TEST(TouchLayout, RowsGrowAndPushWhatLiesBelow) {
    std::vector<TouchControl> c;
    for (int row = 0; row < 3; ++row) {
        c.push_back({QRect(10, 10 + 30 * row, 80, 20), F});    // caption
        c.push_back({QRect(100, 8 + 30 * row, 120, 25), T});   // box
    }
    c.push_back({QRect(100, 110, 120, 60), T});                 // a large button below
    const TouchLayout l = lay(c, {300, 180}, 600);
    EXPECT_EQ(l.touchSize, 44);
    for (int row = 0; row < 3; ++row) {
        const QRect& caption = l.rects[size_t(2 * row)];
        const QRect& box = l.rects[size_t(2 * row + 1)];
        EXPECT_EQ(box.height(), 44) << row;
        EXPECT_EQ(caption.height(), 20) << row;
        EXPECT_LE(std::abs(caption.center().y() - box.center().y()), 2) << row;
        if (row > 0) {
            EXPECT_GT(box.top(), l.rects[size_t(2 * row - 1)].bottom()) << "rows overlap";
        }
    }
    EXPECT_GT(l.rects[6].top(), l.rects[5].bottom());
    EXPECT_EQ(l.rects[6].height(), 60);
    EXPECT_GE(l.height, l.rects[6].bottom() + 1);
}

// What is beside a growing control, or already far enough below it, stays.
TEST(TouchLayout, FreeRoomIsUsedBeforeAnythingMoves) {
    const TouchLayout l = lay({{QRect(10, 10, 100, 30), T},        // grows by 14
                               {QRect(10, 100, 100, 40), F},       // 60 px below: room enough
                               {QRect(300, 30, 100, 30), F}});     // beside it, not below
    EXPECT_EQ(l.rects[0], QRect(10, 10, 100, 44));
    EXPECT_EQ(l.rects[1], QRect(10, 100, 100, 40));
    EXPECT_EQ(l.rects[2], QRect(300, 30, 100, 30));
}

// A frame grows around the rows it holds and pushes what lies below it; a
// background picture stays and reaches the form's new bottom.
TEST(TouchLayout, FramesHoldWhatTheyHeld) {
    const TouchLayout l = lay({{QRect(0, 0, 400, 300), TouchRole::Background},
                               {QRect(5, 5, 200, 100), TouchRole::Frame},
                               {QRect(10, 20, 100, 25), T},
                               {QRect(10, 50, 100, 25), T},
                               {QRect(10, 80, 100, 20), F},
                               {QRect(5, 110, 200, 60), T}},
                              {400, 300}, 600);
    const QRect& frame = l.rects[1];
    for (size_t i = 2; i <= 4; ++i) EXPECT_TRUE(frame.contains(l.rects[i])) << i;
    EXPECT_GT(l.rects[5].top(), frame.bottom());
    EXPECT_EQ(l.rects[0].top(), 0);
    EXPECT_EQ(l.rects[0].bottom(), l.height - 1);
}

// A narrow target widens into the free room beside it, never over a neighbour.
TEST(TouchLayout, NarrowTargetsWidenIntoFreeRoom) {
    const TouchLayout l = lay({{QRect(100, 10, 30, 50), T}, {QRect(135, 10, 100, 50), F}});
    EXPECT_GE(l.rects[0].width(), 44);
    EXPECT_LT(l.rects[0].right(), l.rects[1].left());
}

// When the room does not allow 44, the targets grow as far as it allows;
// when nothing fits, the design stands.
TEST(TouchLayout, AFullRoomGetsTheLargestSizeThatFits) {
    std::vector<TouchControl> stack;
    for (int row = 0; row < 10; ++row) stack.push_back({QRect(0, 30 * row, 100, 29), T});
    const TouchLayout partly = lay(stack, {100, 300}, 380);
    EXPECT_LT(partly.touchSize, 44);
    EXPECT_GT(partly.touchSize, 29);
    EXPECT_LE(partly.height, 380);
    EXPECT_EQ(partly.rects[0].height(), partly.touchSize);
    const TouchLayout none = lay(stack, {100, 300}, 300);
    EXPECT_EQ(none.height, 300);
    EXPECT_EQ(none.rects[9], stack[9].rect);
}

} // namespace
} // namespace ludramek::qt
