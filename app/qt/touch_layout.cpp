/*
 * Moves and enlarges a form's controls so that targets reach a touch size, working from the
 * design's rectangles. Solver's constructor groups the controls into units, either a row or a
 * single frame, sorted by their tops. Each solve() places the units in that order, so a unit is
 * pushed by those already placed, then closes the frames, stretches the backgrounds and widens
 * narrow targets. layOutForTouch runs one Solver at several sizes to find the largest that fits
 * the room. Which control lies above, beside or inside another is judged by the design's
 * rectangles while placing, and by the new ones only when widening.
 */
#include "app/qt/touch_layout.h"
#include "app/qt/screen_units.h"
#include <algorithm>
#include <cstdlib>
#include <numeric>

namespace ludramek::qt {

namespace {

constexpr int kGap = 4;         // the least room kept between a control and the one it moves
constexpr int kTolerance = 2;   // edges this close count as touching
constexpr int kNear = 16;       // controls this close side by side may share a row

bool overlapsHorizontally(const QRect& a, const QRect& b) {
    return a.left() <= b.right() && b.left() <= a.right();
}

// Overlaps of up to two pixels still count as above: a bottom of 30 over a top of 28 passes.
bool above(const QRect& a, const QRect& b) { return a.bottom() <= b.top() + kTolerance; }

// Beside each other in one row: close together, their middles within a
// quarter of the lower one's height, and neither half as high again as the
// other.
bool rowMates(const QRect& a, const QRect& b) {
    // The free pixels between them, negative when they share columns: right edge 89 and left edge
    // 100 give 10.
    const int apart = std::max(a.left(), b.left()) - std::min(a.right(), b.right()) - 1;
    const int middles = std::abs((a.top() + a.bottom()) - (b.top() + b.bottom()));   // twice the distance
    // A caption 20 high spanning 10 to 29 and a box 25 high spanning 8 to 32 are mates: `middles`
    // is 1, and 50 is no more than 60.
    const int low = std::min(a.height(), b.height()), high = std::max(a.height(), b.height());
    return apart <= kNear && middles * 2 <= low && 2 * high <= 3 * low;
}

// Disjoint sets of control indices. Joining carries over: if A is a mate of B and B of C, all
// three form one row, even when A and C are too far apart to be mates.
struct Rows {
    std::vector<int> parent;
    explicit Rows(size_t n) : parent(n) { std::iota(parent.begin(), parent.end(), 0); }
    int find(int i) { return parent[size_t(i)] == i ? i : parent[size_t(i)] = find(parent[size_t(i)]); }
    void join(int a, int b) { parent[size_t(find(a))] = find(b); }
};

// Keeps a reference to the controls, which must outlive it. The units do not depend on the touch
// size, and solve() resets its results, so one Solver can be run again and again.
class Solver {
public:
    Solver(const std::vector<TouchControl>& controls, QSize form) : c_(controls), form_(form) {
        const size_t n = c_.size();
        Rows rows(n);
        for (size_t i = 0; i < n; ++i)
            for (size_t j = i + 1; j < n; ++j)
                if (inRows(i) && inRows(j) && rowMates(c_[i].rect, c_[j].rect) && frameOf(i) == frameOf(j))
                    rows.join(int(i), int(j));
        // Frames are units of their own; rows are taken top first.
        std::vector<std::vector<size_t>> units;
        std::vector<int> unitOf(n, -1);
        for (size_t i = 0; i < n; ++i) {
            if (c_[i].role == TouchRole::Background) continue;
            // Frames get negative keys (control 0 gives -1, control 3 gives -4), which cannot meet
            // a row's root, as that is 0 or more.
            const int root = c_[i].role == TouchRole::Frame ? -1 - int(i) : rows.find(int(i));
            int u = -1;
            for (size_t k = 0; k < units.size() && u < 0; ++k)
                if (key_[k] == root) u = int(k);
            if (u < 0) {
                u = int(units.size());
                units.emplace_back();
                key_.push_back(root);
            }
            units[size_t(u)].push_back(i);
            unitOf[i] = u;
        }
        auto topOf = [&](const std::vector<size_t>& u) {
            int t = c_[u[0]].rect.top();
            bool frame = false;
            for (size_t i : u) {
                t = std::min(t, c_[i].rect.top());
                frame = frame || c_[i].role == TouchRole::Frame;
            }
            return std::pair(t, frame ? 0 : 1);   // a frame before what it holds
        };
        // place() looks only at controls already placed, so what lies higher has to come first.
        std::stable_sort(units.begin(), units.end(),
                         [&](const auto& a, const auto& b) { return topOf(a) < topOf(b); });
        // key_ still follows the order before the sort and must not be used to look up units_ from
        // here on.
        units_ = std::move(units);
    }

    TouchLayout solve(int touch) {
        const size_t n = c_.size();
        rects_.assign(n, QRect());
        done_.assign(n, false);
        for (const auto& unit : units_) place(unit, touch);
        // Done once everything is placed, as later units can still push a frame's bottom down.
        // frameBottom reads the new tops of frames, not their stored bottoms, so the order of this
        // loop does not matter.
        for (size_t i = 0; i < n; ++i)
            if (c_[i].role == TouchRole::Frame) rects_[i].setBottom(frameBottom(i));
        int lowest = 0, designLowest = 0;
        for (size_t i = 0; i < n; ++i) {
            if (c_[i].role == TouchRole::Background) continue;
            lowest = std::max(lowest, rects_[i].bottom());
            designLowest = std::max(designLowest, c_[i].rect.bottom());
        }
        // The room the design left under its lowest control, up to 4: in a form 300 high with a
        // lowest bottom of 298 it is 1.
        const int margin = std::min(kGap, std::max(0, form_.height() - 1 - designLowest));
        const int height = std::max(form_.height(), lowest + 1 + margin);
        for (size_t i = 0; i < n; ++i) {
            if (c_[i].role != TouchRole::Background) continue;
            QRect r = c_[i].rect;
            if (r.bottom() >= form_.height() - 1 - kTolerance) r.setBottom(height - 1);
            rects_[i] = r;
        }
        // Must come last: which controls stand beside a target depends on the final tops and
        // heights.
        widen(touch);
        return {rects_, height, touch};
    }

private:
    bool inRows(size_t i) const { return c_[i].role == TouchRole::Target || c_[i].role == TouchRole::Fixed; }

    // The smallest frame that holds control i (-1: none).
    int frameOf(size_t i) const {
        int best = -1;
        for (size_t f = 0; f < c_.size(); ++f) {
            if (f == i || c_[f].role != TouchRole::Frame || !c_[f].rect.contains(c_[i].rect)) continue;
            if (best < 0 || c_[size_t(best)].rect.contains(c_[f].rect)) best = int(f);
        }
        return best;
    }

    // The new bottom of a frame: it still holds what it held, with the room
    // it left below (up to a small gap).
    int frameBottom(size_t f) {
        const QRect& r = c_[f].rect;
        // Starts from the design's height moved along with the frame, so a frame can grow but not
        // shrink.
        int bottom = r.bottom() + (rects_[f].top() - r.top());
        for (size_t i = 0; i < c_.size(); ++i) {
            // During placing this skips what has no place yet, so the result is the bottom as far
            // as it is known then.
            if (i == f || !done_[i] || !r.contains(c_[i].rect)) continue;
            const int inner = c_[i].role == TouchRole::Frame ? frameBottom(i) : rects_[i].bottom();
            bottom = std::max(bottom, inner + std::min(kGap, r.bottom() - c_[i].rect.bottom()));
        }
        return bottom;
    }

    // The whole unit gets one shift and one growth, the largest that any member needs, so a row
    // stays level.
    void place(const std::vector<size_t>& unit, int touch) {
        int shift = 0, grow = 0;
        for (size_t b : unit) {
            const QRect& rb = c_[b].rect;
            int top = rb.top();
            for (size_t a = 0; a < c_.size(); ++a) {
                if (!done_[a] || c_[a].role == TouchRole::Background) continue;
                const QRect& ra = c_[a].rect;
                if (c_[a].role == TouchRole::Frame && ra.contains(rb)) {
                    top = std::max(top, rb.top() + (rects_[a].top() - ra.top()));
                } else if (above(ra, rb) && overlapsHorizontally(ra, rb)) {
                    const int bottom = c_[a].role == TouchRole::Frame ? frameBottom(a) : rects_[a].bottom();
                    // Keeps the design's gap, but at most 4. A box from 8 to 32 grown to end at 51
                    // pushes one designed at 38 (gap 5, kept as 4) to 56.
                    top = std::max(top, bottom + 1 + std::clamp(rb.top() - ra.bottom() - 1, 0, kGap));
                }
            }
            shift = std::max(shift, top - rb.top());
            // Targets of a row grow by the same amount, not to the same height: at 44, boxes of 25
            // and 30 both grow by 19, to 44 and 49.
            if (c_[b].role == TouchRole::Target) grow = std::max(grow, touch * c_[b].cells.height() - rb.height());
        }
        // Targets grow; what only shows keeps its height, level with them.
        for (size_t i : unit) {
            QRect r = c_[i].rect.translated(0, shift);
            if (c_[i].role == TouchRole::Target) r.setHeight(r.height() + grow);
            else if (c_[i].role == TouchRole::Fixed) r.translate(0, grow / 2);
            rects_[i] = r;
            // Set after the loop above has read the whole unit, so members of a row do not push
            // each other.
            done_[i] = true;
        }
    }

    // Targets narrower than the touch size take the free room beside them.
    void widen(int touch) {
        for (size_t i = 0; i < c_.size(); ++i) {
            const int wide = touch * c_[i].cells.width();
            if (c_[i].role != TouchRole::Target || rects_[i].width() >= wide) continue;
            // Changed in place, so targets later in the list see this one at its new width and
            // keep clear of it.
            QRect& r = rects_[i];
            int leftEdge = 0, rightEdge = form_.width() - 1;
            for (size_t j = 0; j < c_.size(); ++j) {
                if (j == i || c_[j].role == TouchRole::Background) continue;
                const QRect& o = rects_[j];
                if (c_[j].role == TouchRole::Frame && o.contains(r)) {
                    leftEdge = std::max(leftEdge, o.left() + kTolerance);
                    rightEdge = std::min(rightEdge, o.right() - kTolerance);
                    continue;
                }
                // Only what shares a pixel row with the target limits it.
                if (o.bottom() < r.top() || o.top() > r.bottom()) continue;
                if (o.right() < r.left()) leftEdge = std::max(leftEdge, o.right() + 1 + kTolerance);
                if (o.left() > r.right()) rightEdge = std::min(rightEdge, o.left() - 1 - kTolerance);
            }
            const int want = wide - r.width();
            const int freeLeft = std::max(0, r.left() - leftEdge), freeRight = std::max(0, rightEdge - r.right());
            // Half goes to each side, and what one side cannot take goes to the other. A target 30
            // wide that wants 14 more, with 3 free on its right and plenty on its left, gets 3 and
            // 11.
            int right = std::min(freeRight, want - want / 2);
            const int left = std::min(freeLeft, want - right);
            right = std::min(freeRight, want - left);
            r.adjust(-left, 0, right, 0);
        }
    }

    const std::vector<TouchControl>& c_;
    QSize form_;
    std::vector<std::vector<size_t>> units_;
    std::vector<int> key_;
    std::vector<QRect> rects_;
    std::vector<bool> done_;
};

} // namespace

TouchRole touchRole(const ControlDef& d, QSize box, QSize form) {
    switch (d.kind) {
    case ControlKind::Button:
    case ControlKind::Combo:
    case ControlKind::ListBox:
    case ControlKind::Check:
    case ControlKind::Option:
    case ControlKind::Calendar: return TouchRole::Target;
    case ControlKind::TextBox: return d.readOnly ? TouchRole::Fixed : TouchRole::Target;
    case ControlKind::Frame: return TouchRole::Frame;
    case ControlKind::Picture: return isBackground(box, form) ? TouchRole::Background : TouchRole::Fixed;
    default: return TouchRole::Fixed;
    }
}

QSize touchCells(const ControlDef& d) { return d.kind == ControlKind::Calendar ? QSize(7, 8) : QSize(1, 1); }

TouchLayout layOutForTouch(const std::vector<TouchControl>& controls, QSize form, int roomHeight, int touch) {
    Solver solver(controls, form);
    // The smallest target as designed: below it growing changes nothing.
    int smallest = touch;
    for (const auto& c : controls)
        if (c.role == TouchRole::Target) smallest = std::min(smallest, c.rect.height() / c.cells.height());
    // The full size is tried first, and the search below runs only if it fails. A form already
    // taller than the room is measured against its own height, as solve() returns no less.
    TouchLayout best = solver.solve(touch);
    if (best.height <= std::max(roomHeight, form.height())) return best;
    // The largest size that fits, found by halving.
    int low = smallest, high = touch - 1;
    TouchLayout fitting;
    fitting.touchSize = 0;
    while (low <= high) {
        // This relies on a larger size not giving a lower form. Ten rows 29 high and 30 apart in a
        // room of 380 try 36 (370, fits), 40 (410), 38 (390) and 37 (380, fits), and end at 37.
        const int mid = (low + high) / 2;
        TouchLayout t = solver.solve(mid);
        if (t.height <= std::max(roomHeight, form.height())) {
            fitting = std::move(t);
            low = mid + 1;
        } else {
            high = mid - 1;
        }
    }
    if (fitting.touchSize > 0) return fitting;
    // Reached without a search when no target is lower than the size asked, as `low` then starts
    // above `high`. The rectangles go back as given, not widened either.
    TouchLayout design;
    for (const auto& c : controls) design.rects.push_back(c.rect);
    design.height = form.height();
    design.touchSize = smallest;
    return design;
}

} // namespace ludramek::qt
