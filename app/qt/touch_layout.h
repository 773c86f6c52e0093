// Where a form's controls lie on the screen once everything a finger must
// hit is large enough to hit: a pure function over the rectangles the design
// scales to, so that every screen follows one rule.
//
// A target lower than the touch size grows downwards to it, and so do the
// other targets of its row (those beside it, of a like height), while what
// only shows in the row (a caption) stays level with them; what lies below
// moves down just as far as it must to keep a small gap (free space is used
// first); a frame grows around what
// it holds; a background picture stays where it is and reaches the new
// bottom. A target narrower than the touch size widens into the free space
// beside it. When the form would then no longer fit its room, the targets
// grow to the largest size at which it fits (`touchSize` says which); when
// none fits, the design's layout stands.
#pragma once
#include "app/form.h"
#include <QRect>
#include <QSize>
#include <vector>

namespace ludramek::qt {

enum class TouchRole {
    Target,       // a button, an entry box, a list of choices, a check box
    Fixed,        // drawn as designed: labels, value boxes, lists, pictures
    Frame,        // holds the controls that lie wholly inside it
    Background,   // a picture under the whole form
};

// What a control is to a finger: what it touches to act or to type is a
// target; what only shows (labels, value boxes, lists drawn whole, pictures)
// stays as designed. `box` and `form`: its size and the form's, on the screen.
TouchRole touchRole(const ControlDef& d, QSize box, QSize form);

struct TouchControl {
    QRect rect;   // screen pixels, as the design scales
    TouchRole role = TouchRole::Fixed;
    // A target made of cells a finger picks (a calendar's days): how many
    // touch sizes it must be wide and high.
    QSize cells{1, 1};
};

// The cells of a target (see TouchControl::cells): a calendar's seven days
// across, and its month line, day names and six weeks down.
QSize touchCells(const ControlDef& d);

struct TouchLayout {
    std::vector<QRect> rects;   // one per control, in the order given
    int height = 0;             // the form's height
    int touchSize = 0;          // the size the targets reached (at most the one asked)
};

// `form`: the form's scaled size; `roomHeight`: the most it may grow to;
// `touch`: the size a target should reach.
TouchLayout layOutForTouch(const std::vector<TouchControl>& controls, QSize form, int roomHeight, int touch);

} // namespace ludramek::qt
