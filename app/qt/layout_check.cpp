/*
 * Measures widgets that are already laid out and describes in text what is cut, overlapping or too
 * small, changing none of them. layoutProblems pairs the visible controls with their widgets,
 * compares the pairs for overlap, then puts each control through the touch check and the check for
 * its kind. messageProblems does the like for the labels and buttons of a message box and for its
 * place on the screen. The checks append to one list, so overlaps come before the faults of single
 * controls. Sizes are read as they stand, so geometry, fonts and list rows must be in place before
 * the call.
 */
#include "app/qt/layout_check.h"
#include "app/qt/fit_text.h"
#include "app/qt/form_view.h"
#include "app/qt/list_columns.h"
#include "app/qt/touch_button.h"
#include "app/qt/touch_layout.h"
#include <QScrollBar>
#include <QAbstractButton>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QScreen>
#include <QTreeWidget>
#include <algorithm>
#include <optional>
#include <sstream>

namespace ludramek::qt {

namespace {

// Index 0 adds nothing, so a control of index 2 reads "Name(2)" and one of index 0 just "Name".
std::string nameOf(const Control& c) {
    return c.index() ? c.name() + "(" + std::to_string(c.index()) + ")" : c.name();
}

std::string size(int w, int h) { return std::to_string(w) + "x" + std::to_string(h); }

std::string cut(const std::string& name, const QString& text, QSize need, QSize has) {
    return name + ": \"" + text.toStdString() + "\" needs " + size(need.width(), need.height()) + " px, has " +
           size(has.width(), has.height());
}

std::string cut(const Control& c, const QString& text, QSize need, QSize has) {
    return cut(nameOf(c), text, need, has);
}

// The room a touch button's caption needs beyond what it has; empty when it
// shows whole, also in the type the button shrinks it to and with its words
// run on. (A caption that does not is drawn cut with an ellipsis: a name
// too long for its button shows so, but no caption of the forms should.)
std::optional<QSize> captionNeed(const TouchButton& b) {
    if (b.caption().isEmpty() || b.shownCaption().whole) return std::nullopt;
    const QRect area = b.captionArea();
    const QSize need = TouchButton::captionSize(b.font(), b.caption(), area.width());
    // Adding what surrounds the caption area turns a caption size into a button size, comparable
    // with b.size(). A caption of 90x40 in an area of 80x30 on a button of 100x40 gives 110x50.
    return need + (b.size() - area.size());
}

// Borrows both pointers from the form and its view for the length of one check; it owns neither.
struct Drawn {
    const Control* c;
    QWidget* w;
};

// A frame holds what lies wholly inside it; a background picture (as large
// as much of the form, as the host draws it) holds everything on it.
bool holds(const Drawn& outer, const Drawn& inner) {
    // Edges may coincide, but a control that sticks out of the frame by one pixel is not held and
    // counts as an overlap. Geometry is relative to the parent, so the two rectangles compare only
    // between widgets of one parent.
    if (outer.c->kind() == ControlKind::Frame) return outer.w->geometry().contains(inner.w->geometry());
    if (outer.c->kind() != ControlKind::Picture) return false;
    return isBackground(outer.w->size(), outer.w->parentWidget()->size());
}

void overlaps(const std::vector<Drawn>& drawn, std::vector<std::string>& out) {
    // Starting j after i meets each pair once and never sets a control against itself.
    for (size_t i = 0; i < drawn.size(); ++i)
        for (size_t j = i + 1; j < drawn.size(); ++j) {
            const Drawn& a = drawn[i];
            const Drawn& b = drawn[j];
            const QRect both = a.w->geometry().intersected(b.w->geometry());
            // Controls that merely touch share no pixel and pass. holds is asked both ways because
            // the order in the list does not tell which of the two is the outer one.
            if (both.isEmpty() || holds(a, b) || holds(b, a)) continue;
            out.push_back(nameOf(*a.c) + " and " + nameOf(*b.c) + " overlap by " +
                          size(both.width(), both.height()) + " px");
        }
}

void buttonCaption(const Drawn& d, std::vector<std::string>& out) {
    auto* b = qobject_cast<TouchButton*>(d.w);
    if (!b) return;
    if (const auto need = captionNeed(*b)) out.push_back(cut(*d.c, b->caption(), *need, b->size()));
}

// Wraps the text at the label's inner width and compares the result with the room inside its
// margins. Empty labels and widgets that are not a QLabel pass.
void labelText(const FormView& v, const Drawn& d, std::vector<std::string>& out) {
    auto* l = qobject_cast<QLabel*>(d.w);
    if (!l || l->text().isEmpty()) return;
    // The type the host gives the control, not the one a label shrinks to.
    const QFontMetrics fm(v.units().font(d.c->def().fontSize, d.c->def().bold));
    const int m = l->margin();
    const QRect box = l->contentsRect().adjusted(m, m, -m, -m);
    // The height of 4000 leaves the text free to run down, so the result shows how tall it gets.
    // It comes out wider than the box only when a piece that cannot be broken, such as a long
    // word, does not fit. The width is kept at 1 or more for a label whose margins use it up.
    const QRect need = fm.boundingRect(QRect(0, 0, std::max(1, box.width()), 4000), Qt::TextWordWrap, l->text());
    if (need.width() > box.width() || need.height() > box.height() + 1) {
        // The report gives the size for one unwrapped line, plus the label's margins: text 150 px
        // long in a label of 104 px with 100 px inside is said to need 154 px.
        const QSize oneLine(fm.horizontalAdvance(l->text()), fm.height());
        out.push_back(cut(*d.c, l->text(), oneLine + (l->size() - box.size()), l->size()));
    }
}

void choiceCaption(const Drawn& d, std::vector<std::string>& out) {
    auto* b = qobject_cast<QAbstractButton*>(d.w);
    if (!b || b->text().isEmpty()) return;
    const QSize need = b->sizeHint();
    // The width is judged by the size hint, which covers the indicator as well as the text, but
    // the height only by the type. The report still quotes the whole hint.
    if (need.width() > b->width() || QFontMetrics(b->font()).height() > b->height())
        out.push_back(cut(*d.c, b->text(), need, b->size()));
}

void frameTitle(const Drawn& d, std::vector<std::string>& out) {
    auto* g = qobject_cast<QGroupBox*>(d.w);
    if (!g || g->title().isEmpty()) return;
    const QFontMetrics fm(g->font());
    // Two average characters are allowed for beside the title: 80 px of text with an average of 7
    // px needs 94 px. Only the width is compared; the height just completes the report.
    const QSize need(fm.horizontalAdvance(g->title()) + 2 * fm.averageCharWidth(), fm.height());
    if (need.width() > g->width()) out.push_back(cut(*d.c, g->title(), need, g->size()));
}

void listColumns(const Drawn& d, std::vector<std::string>& out) {
    auto* tv = qobject_cast<QTreeWidget*>(d.w);
    if (!tv) return;
    const auto& cols = d.c->def().columns;
    const QFontMetrics fm(tv->font());
    for (int i = 0; i < int(cols.size()) && i < tv->columnCount(); ++i) {
        // The need starts from the header and the mask, and the cells below can only raise it. The
        // quoted text stays the header's unless a cell takes over, even where the mask sets the
        // width.
        int need = columnNeed(*tv, i, cols[size_t(i)]);
        QString widest = tv->headerItem()->text(i);
        for (int r = 0; r < tv->topLevelItemCount(); ++r) {
            const QString cell = tv->topLevelItem(r)->text(i);
            // A name that wraps whole onto the row's lines is no fault and must not raise the
            // need. A cell that gets past this test is wider on one line than its column, so the
            // column is sure to be reported.
            if (showsWhole(*tv, cell, tv->columnWidth(i))) continue;
            const int w = fm.horizontalAdvance(cell) + cellPadding(*tv);
            if (w > need) {
                need = w;
                widest = cell;
            }
        }
        if (tv->columnWidth(i) < need)
            out.push_back(nameOf(*d.c) + " column " + std::to_string(i + 1) + " \"" +
                          tv->headerItem()->text(i).toStdString() + "\": \"" + widest.toStdString() +
                          "\" needs " + std::to_string(need) + " px, has " + std::to_string(tv->columnWidth(i)));
    }
}

// A value box shows its whole text in the type it has.
void boxText(const Drawn& d, std::vector<std::string>& out) {
    auto* box = qobject_cast<QLineEdit*>(d.w);
    if (!box || box->displayText().isEmpty()) return;
    // displayText is what the box draws, so a masked key is measured by its mask characters.
    // Adding box width less room below turns text width into box width: need 130, room 120 and
    // width 126 give 136.
    const int need = textWidth(box->font(), box->displayText()), room = textRoom(*box);
    if (need > room)
        out.push_back(cut(*d.c, box->displayText(), QSize(need + box->width() - room, box->height()), box->size()));
}

// What a finger must hit is large enough: a target in both directions, the
// rows of a list, a list's scroll bar.
void touchSize(const Drawn& d, std::vector<std::string>& out) {
    const int touch = ScreenUnits::kTouchPixels;
    const QSize cells = touchCells(d.c->def());
    // A control with several cells is judged by one cell, in its smaller direction: 200 px across
    // five cells counts as 40 px.
    if (touchRole(d.c->def(), d.w->size(), d.w->parentWidget()->size()) == TouchRole::Target &&
        std::min(d.w->width() / cells.width(), d.w->height() / cells.height()) < touch)
        out.push_back(nameOf(*d.c) + " is " + size(d.w->width(), d.w->height()) + " px, a finger needs " +
                      std::to_string(touch) + (cells == QSize(1, 1) ? "" : " for each of its cells"));
    auto* list = qobject_cast<QAbstractItemView*>(d.w);
    if (!list) return;
    // The first row speaks for all of them; an empty list has none to measure.
    if (list->model() && list->model()->rowCount() > 0 && list->sizeHintForRow(0) < touch)
        out.push_back(nameOf(*d.c) + " rows are " + std::to_string(list->sizeHintForRow(0)) +
                      " px high, a finger needs " + std::to_string(touch));
    // The hint is used because the bar may not be showing now, yet will once the rows outgrow the
    // list.
    const int bar = list->verticalScrollBar()->sizeHint().width();
    if (bar < ScreenUnits::kScrollBarPixels)
        out.push_back(nameOf(*d.c) + " scroll bar is " + std::to_string(bar) + " px wide, a finger needs " +
                      std::to_string(ScreenUnits::kScrollBarPixels));
}

} // namespace

// Returns an empty list when the view has no form, which a caller cannot tell from a form without
// problems.
std::vector<std::string> layoutProblems(const FormView& v) {
    std::vector<std::string> out;
    if (!v.form()) return out;
    std::vector<Drawn> drawn;
    for (Control* c : v.form()->controls()) {
        QWidget* w = v.widgetOf(c);
        // isVisibleTo the parent, unlike isVisible, also holds while the window itself is not
        // shown, so a form can be checked before it appears.
        if (w && c->visible && w->isVisibleTo(w->parentWidget())) drawn.push_back({c, w});
    }
    overlaps(drawn, out);
    for (const Drawn& d : drawn) {
        touchSize(d, out);
        switch (d.c->kind()) {
        case ControlKind::Button: buttonCaption(d, out); break;
        case ControlKind::Label:
        case ControlKind::Static: labelText(v, d, out); break;
        case ControlKind::Option:
        case ControlKind::Check: choiceCaption(d, out); break;
        case ControlKind::Frame: frameTitle(d, out); break;
        case ControlKind::ListView: listColumns(d, out); break;
        case ControlKind::TextBox: boxText(d, out); break;
        default: break;
        }
    }
    return out;
}

// Looks only at children that are really visible, so the box must be shown first; before that its
// texts and buttons are passed over and only the screen test counts.
std::vector<std::string> messageProblems(const QWidget& box) {
    std::vector<std::string> out;
    const QRect inside = box.rect();
    for (const QLabel* l : box.findChildren<QLabel*>()) {
        if (!l->isVisible() || l->text().isEmpty()) continue;
        const QFontMetrics fm(l->font());
        // A negative indent means that QLabel chooses one itself; it is counted as none here.
        const int m = l->margin() + std::max(0, l->indent());
        const QRect room = l->contentsRect().adjusted(m, m, -m, -m);
        // Without word wrap the text breaks only at its own line ends, so a long line shows up as
        // too wide.
        const int flags = int(l->alignment()) | (l->wordWrap() ? int(Qt::TextWordWrap) : 0);
        const QRect need = fm.boundingRect(QRect(0, 0, std::max(1, room.width()), 100000), flags, l->text());
        if (need.width() > room.width() || need.height() > room.height() + 1)
            out.push_back(cut("message", l->text(), need.size() + (l->size() - room.size()), l->size()));
        // Labels may sit inside other widgets, so their corner is mapped to the box before the
        // comparison.
        const QRect at(l->mapTo(&box, QPoint(0, 0)), l->size());
        if (!inside.contains(at)) out.push_back("message: \"" + l->text().toStdString() + "\" runs out of its box");
    }
    for (const QAbstractButton* b : box.findChildren<QAbstractButton*>()) {
        if (!b->isVisible()) continue;
        if (auto* t = qobject_cast<const TouchButton*>(b)) {
            if (const auto need = captionNeed(*t)) out.push_back(cut("message button", t->caption(), *need, t->size()));
        } else if (b->sizeHint().width() > b->width()) {
            out.push_back(cut("message button", b->text(), b->sizeHint(), b->size()));
        }
    }
    // Uses the frame with its title bar, against the full screen and not the part left free by
    // panels.
    if (const QScreen* screen = box.screen(); screen && !screen->geometry().contains(box.frameGeometry())) {
        const QRect g = box.frameGeometry();
        out.push_back("message box " + size(g.width(), g.height()) + " at " + std::to_string(g.x()) + "," +
                      std::to_string(g.y()) + " runs off the screen");
    }
    return out;
}

} // namespace ludramek::qt
