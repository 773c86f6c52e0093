/*
 * Shows a form's model as Qt widgets and hands what the person does to the host, which runs the
 * form's code. Construction makes the widgets, lays them out for touch, sizes the window and then
 * calls refresh(). From there refresh() carries the model to the screen: each item remembers what
 * its widget was last given, and in general just the differences are written. While it runs,
 * refreshing_ is set, so that signals raised by these writes are not taken for the person's
 * actions. After detach() the view has no form, and the signal handlers do nothing.
 */
#include "app/qt/form_view.h"
#include "app/qt/fit_text.h"
#include "app/picture_path.h"
#include "app/qt/list_columns.h"
#include "app/qt/qt_form_host.h"
#include "app/qt/qt_text.h"
#include "app/qt/row_list.h"
#include "app/qt/touch_button.h"
#include "app/qt/window_place.h"
#include "app/session_line.h"
#include "app/qt/touch_layout.h"
#include "data/paths.h"
#include "data/text1252.h"
#include <stdexcept>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QEventLoop>
#include <QGroupBox>
#include <QGuiApplication>
#include <QScreen>
#include <QHeaderView>
#include <QFontMetrics>
#include <QLabel>
#include <QResizeEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QLinearGradient>
#include <QPainter>
#include <QRadioButton>
#include <QScroller>
#include <QStyledItemDelegate>
#include <QTextCharFormat>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <algorithm>

namespace ludramek::qt {

namespace {

QColor qcolor(const Color& c) { return QColor(c.r, c.g, c.b); }

// Where a list's rows changed: the last row (from 1) that was added or
// changed, 0 when the list was filled anew, emptied, or only lost rows.
struct RowChange {
    int last = 0;
};

// Strips the rows both fillings share at the start and at the end; what is left in `after` is the
// change. [A,B,C] to [A,X,C] keeps one row at each end, so 3 - 1 = 2 and row 2 is reported. [A,B]
// to [A,B,C] reports row 3. [A,B,C] to [A,C] leaves nothing in between and reports 0.
RowChange rowChange(const std::vector<std::vector<std::string>>& before,
                    const std::vector<std::vector<std::string>>& after) {
    size_t head = 0;
    while (head < before.size() && head < after.size() && before[head] == after[head]) ++head;
    size_t tail = 0;
    // The rows counted in `head` are kept out of `tail`. Without that, [A] to [A,A] would match
    // the single old row twice and the added row 2 would be reported as 0.
    while (tail < before.size() - head && tail < after.size() - head &&
           before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
        ++tail;
    if (head == 0 && tail == 0) return {};   // nothing kept: a new filling
    return {int(after.size() - tail > head ? after.size() - tail : 0)};
}

Qt::Alignment qalign(Align a) {
    switch (a) {
    case Align::Right: return Qt::AlignRight | Qt::AlignVCenter;
    case Align::Center: return Qt::AlignCenter;
    default: return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

// The look shared by the widgets of every form, in screen pixels.
QString formStyle(const ScreenUnits& u) {
    int pad = std::max(3, u.px(3));
    int ind = std::max(18, u.px(14));
    int bar = std::max(ScreenUnits::kScrollBarPixels, u.px(14));
    int row = std::max(ScreenUnits::kTouchPixels, u.px(20));
    // %1 is the padding, %2 the mark of a choice, %3 the scroll bar and %4 the row height. Each
    // arg() call fills the lowest number still open, so the calls below must stay in this order.
    return QStringLiteral(
               "QLineEdit { background: white; color: black; border: 1px solid #7a8594;"
               " border-radius: %1px; padding: 0 %1px; selection-background-color: #2f6fd0; }"
               "QLineEdit:focus { border: 2px solid #2f6fd0; }"
               "QLineEdit:read-only { background: #eef1f5; padding: 0 1px; }"
               "QLineEdit:disabled { background: #e3e3e3; color: #6b6b6b; }"
               "QComboBox { background: white; color: black; border: 1px solid #7a8594;"
               " border-radius: %1px; padding: 0 %1px; }"
               "QComboBox::drop-down { width: %4px; }"
               "QComboBox QAbstractItemView { background: white; color: black;"
               " selection-background-color: #2f6fd0; }"
               "QComboBox QAbstractItemView::item { min-height: %4px; }"
               "QTreeWidget, QListWidget { background: white; color: black; border: 1px solid #7a8594;"
               " alternate-background-color: #f1f5fa; selection-background-color: #2f6fd0;"
               " selection-color: white; }"
               "QTreeWidget::item, QListWidget::item { min-height: %4px; }"
               "QHeaderView::section { background: qlineargradient(x1:0, y1:0, x2:0, y2:1,"
               " stop:0 #f4f6f9, stop:1 #d5dbe3); color: #1d2733; border: none;"
               " border-right: 1px solid #aab3bf; border-bottom: 1px solid #aab3bf;"
               " padding: %1px; font-weight: bold; }"
               "QCheckBox::indicator, QRadioButton::indicator { width: %2px; height: %2px; }"
               "QScrollBar:vertical { width: %3px; } QScrollBar:horizontal { height: %3px; }"
               "QGroupBox { border: 1px solid #8a94a3; border-radius: %1px; margin-top: 0.6em; }"
               "QGroupBox::title { subcontrol-origin: margin; left: %1px; padding: 0 %1px; }")
        .arg(pad).arg(ind).arg(bar).arg(row);
}

// Check boxes and option buttons take a touch anywhere in their box, not
// only on the mark and its caption.
template <class Box>
class WholeBox : public Box {
public:
    using Box::Box;
protected:
    bool hitButton(const QPoint& pos) const override { return this->rect().contains(pos); }
};

// The form's own area: its back colour and background picture.
class Canvas : public QWidget {
public:
    Canvas(QWidget* parent, QColor b, QPixmap pic) : QWidget(parent), back(b), picture(std::move(pic)) {}
    QColor back;
    QPixmap picture;
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        if (!picture.isNull()) {
            p.drawPixmap(rect(), picture);
            return;
        }
        // The form's colour, shaded softly from top to bottom.
        QLinearGradient g(0, 0, 0, height());
        g.setColorAt(0, back.lighter(104));
        g.setColorAt(1, back.darker(109));
        p.fillRect(rect(), g);
    }
};

} // namespace

// The steps build on each other: build() needs the canvas as parent, layOut() needs the widgets
// and roomHeight_, the window's size needs the form size layOut() found, and refresh() fills
// widgets that already have their place.
FormView::FormView(QtHost& host, Form& form, double scale, QWidget* over, WindowKind kind, int roomHeight)
    : QWidget(nullptr), host_(host), form_(&form), units_(form.def(), scale), fullScreen_(kind.fullScreen),
      titled_(kind.fullScreen || kind.titled) {
    setAttribute(Qt::WA_DeleteOnClose, false);
    // A tap where no control takes it (the background, a label, a greyed
    // control) leaves the focus where it is: the window never takes it from
    // a tap. The host gives the window the keys when no control has them.
    setFocusPolicy(Qt::NoFocus);
    if (fullScreen_) {
        setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        if (over) setWindowModality(Qt::ApplicationModal);
    } else if (over) {
        setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                       Qt::WindowCloseButtonHint);
        setWindowModality(Qt::ApplicationModal);
    }
    setWindowTitle(fromModel(form.title.empty() ? form.def().title : form.title));
    if (!form.def().picture.empty()) background_ = picture(form.def().picture);
    canvas_ = new Canvas(this, QColor(form.def().back.r, form.def().back.g, form.def().back.b), background_);
    canvas_->setStyleSheet(formStyle(units_));
    build();
    roomHeight_ = roomHeight;
    layOut();
    if (fullScreen_) {
        // The whole screen also where no window manager makes it so.
        const QScreen* screen = over ? over->screen() : QGuiApplication::primaryScreen();
        if (screen) setGeometry(screen->geometry());
    } else {
        const QSize whole = windowSize();
        resize(whole);
        if (over) setFixedSize(whole);
        move(placeOnScreen(*this, whole, over));
    }
    refresh();
}

FormView::~FormView() = default;

// Cuts the view loose from its form while the widgets may still exist. The handlers keep raw
// control pointers but test form_ before using them, so form_ must be cleared here. Timers are
// stopped and byControl_ is emptied; byWidget_ stays, and controlAt() then finds an item whose
// control is null.
void FormView::detach() {
    form_ = nullptr;
    for (auto& it : items_) {
        if (it.timer) it.timer->stop();
        it.c = nullptr;
    }
    byControl_.clear();
}

void FormView::build() {
    std::vector<Control*> controls = form_->controls();
    // Frames first, so the controls drawn on them lie above.
    std::stable_partition(controls.begin(), controls.end(),
                          [](Control* c) { return c->kind() == ControlKind::Frame; });
    items_.reserve(controls.size());
    for (Control* c : controls) {
        Item it;
        it.c = c;
        items_.push_back(it);
    }
    // byControl_ and byWidget_ hold positions in items_, so items_ must be complete before this
    // loop and keep its order afterwards.
    for (size_t i = 0; i < items_.size(); ++i) {
        Item& it = items_[i];
        byControl_[it.c] = i;
        if (it.c->kind() == ControlKind::Timer) {
            it.timer = new QTimer(this);
            Control* c = it.c;
            connect(it.timer, &QTimer::timeout, this, [this, c] {
                if (form_) host_.timerTick(*this, *c);
            });
            // A timer has no widget, so it gets no entry in byWidget_ and takes no part in the
            // layout or the tab order.
            continue;
        }
        it.w = makeWidget(it);
        byWidget_[it.w] = i;
    }
    // Tab order among the widgets that take the focus.
    QWidget* prev = nullptr;
    for (Control* c : tabOrder()) {
        QWidget* w = widgetOf(c);
        if (prev && w) setTabOrder(prev, w);
        if (w) prev = w;
    }
}

bool FormView::drawsNothing() const {
    if (!background_.isNull()) return false;
    return std::none_of(items_.begin(), items_.end(), [](const Item& it) { return it.w != nullptr; });
}

// One flag for each item, in the order of items_, so that layOut() can use the item's index and
// refresh() can compare whole lists. Timers count as not shown.
std::vector<bool> FormView::shownControls() const {
    std::vector<bool> shown;
    for (const Item& it : items_) shown.push_back(it.w && it.c && it.c->visible);
    return shown;
}

void FormView::layOut() {
    laidOut_ = shownControls();
    const QSize design = units_.formSize();
    // The controls shown now take part; a hidden one waits at its design
    // place until it shows, and the form is laid out again.
    std::vector<TouchControl> controls;
    // Filled in step with `controls`, so that the rectangle at one index belongs to the widget at
    // the same index. Hidden controls enter neither list.
    std::vector<QWidget*> widgets;
    for (size_t i = 0; i < items_.size(); ++i) {
        const Item& it = items_[i];
        if (!it.w) continue;
        const ControlDef& d = it.c->def();
        const QRect r = units_.rect(d);
        if (!laidOut_[i]) {
            it.w->setGeometry(r);
            continue;
        }
        controls.push_back({r, touchRole(d, r.size(), design), touchCells(d)});
        widgets.push_back(it.w);
    }
    const TouchLayout laid = layOutForTouch(controls, design, roomHeight_, ScreenUnits::kTouchPixels);
    for (size_t i = 0; i < widgets.size(); ++i) widgets[i]->setGeometry(laid.rects[i]);
    const QSize size(design.width(), laid.height);
    if (size == size_) return;
    // The first layout runs inside the constructor, before the window has a size or place; the
    // constructor sets both right after, so nothing of the window is touched here.
    const bool first = size_.isEmpty();
    size_ = size;
    canvas_->setFixedSize(size_);
    if (first) return;
    if (fullScreen_) {
        placeCanvas();
    } else {
        const QSize whole = windowSize();
        QRect r(QPoint(0, 0), whole);
        // The window changes size around its centre: growing from 400 to 460 pixels moves its top
        // up by about 30. keptOnScreen() then gives the final position.
        r.moveCenter(geometry().center());
        setFixedSize(whole);
        move(keptOnScreen(*this, r));
    }
}

// One place per control kind: the widget it is drawn with and how that
// widget follows the control's live state.
const FormView::KindView& FormView::kindView(ControlKind kind) {
    // Both pointers of a row work on the same widget class: the refresh functions cast the widget
    // to what the make function created, so the two must be changed together. A new control kind
    // needs a row here. The Timer row's null pointers are not called, because build() and
    // refresh() handle timers before they come to this table.
    static const KindView kViews[] = {
        {ControlKind::Button, &FormView::makeButton, &FormView::refreshButton},
        {ControlKind::TextBox, &FormView::makeTextBox, &FormView::refreshTextBox},
        {ControlKind::Label, &FormView::makeLabel, &FormView::refreshLabel},
        {ControlKind::Static, &FormView::makeLabel, &FormView::refreshLabel},
        {ControlKind::Picture, &FormView::makePicture, &FormView::refreshPicture},
        {ControlKind::Option, &FormView::makeChoice, &FormView::refreshChoice},
        {ControlKind::Check, &FormView::makeChoice, &FormView::refreshChoice},
        {ControlKind::Combo, &FormView::makeCombo, &FormView::refreshItemList},
        {ControlKind::ListBox, &FormView::makeListBox, &FormView::refreshItemList},
        {ControlKind::ListView, &FormView::makeListView, &FormView::refreshListView},
        {ControlKind::Calendar, &FormView::makeCalendar, &FormView::refreshCalendar},
        {ControlKind::Frame, &FormView::makeFrame, &FormView::refreshFrame},
        {ControlKind::Timer, nullptr, nullptr},   // a QTimer, not a widget: see build()
    };
    for (const KindView& v : kViews)
        if (v.kind == kind) return v;
    throw std::logic_error("a control kind without a view");
}

QWidget* FormView::makeWidget(Item& it) {
    Control* c = it.c;
    QWidget* w = (this->*kindView(c->kind()).make)(it);
    QFont font = units_.font(c->def().fontSize, c->def().bold);
    if (auto* tv = qobject_cast<QTreeWidget*>(w)) {
        // A list's type as large as the design asks while its masked values
        // fit the widths the design gives their columns; the widths follow
        // the rows (refreshListView).
        font.setPixelSize(fittedFontPixels(font, c->def().columns, designWidths(c->def()), cellPadding(*tv),
                                           ScreenUnits::kMinFontPixels));
    }
    // setFont is not virtual in Qt: called through QWidget it would pass by the fitting classes,
    // which must learn the preferred size they shrink from. Neither declares Q_OBJECT, so
    // dynamic_cast tells them apart, not qobject_cast.
    if (auto* fit = dynamic_cast<FitLabel*>(w)) fit->setFont(font);
    else if (auto* box = dynamic_cast<FitLineEdit*>(w)) box->setFont(font);
    else w->setFont(font);
    if (!c->canFocus()) w->setFocusPolicy(Qt::NoFocus);
    return w;
}

QWidget* FormView::makeButton(Item& it) {
    Control* c = it.c;
    const ControlDef& d = c->def();
    auto* b = new TouchButton(canvas_);
    b->setDefaultLook(d.isDefault);
    b->setRadius(std::max(4, units_.px(6)));
    connect(b, &QAbstractButton::clicked, this, [this, c] {
        if (form_) host_.userClick(*this, *c);
    });
    return b;
}

QWidget* FormView::makeTextBox(Item& it) {
    Control* c = it.c;
    const ControlDef& d = c->def();
    auto* e = new FitLineEdit(canvas_);
    if (d.password) e->setEchoMode(QLineEdit::Password);   // "*": the host's style
    e->setTypingLimit(d.maxLength);
    e->setFocusPolicy(Qt::StrongFocus);
    connect(e, &QLineEdit::textChanged, this, [this, c, e](const QString& t) {
        // Text written by refresh(), or by the upper-case correction below, also raises
        // textChanged; it must not come back as a Change event.
        if (refreshing_ || !form_) return;
        QString shown = t;
        if (c->def().upperCase && shown != shown.toUpper()) {
            // setText() puts the cursor at the end, so its place is kept: x typed inside AB gives
            // AxB with the cursor at 2, and after the change to AXB it goes back to 2 and not to
            // 3.
            int pos = e->cursorPosition();
            shown = shown.toUpper();
            refreshing_ = true;
            e->setText(shown);
            e->setCursorPosition(pos);
            refreshing_ = false;
        }
        c->text = toModel(shown);
        items_[byControl_[c]].text = c->text;   // the box shows it already
        host_.act(*this, [&](Runtime& rt, Form& f) { rt.dispatch(f, c->name(), c->index(), Event::Change); });
    });
    return e;
}

QWidget* FormView::makeLabel(Item&) {
    auto* l = new FitLabel(canvas_);
    l->setWordWrap(true);
    l->setTextFormat(Qt::PlainText);
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    l->setMargin(std::max(1, units_.px(2)));
    return l;
}

QWidget* FormView::makePicture(Item&) {
    auto* l = new QLabel(canvas_);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

QWidget* FormView::makeChoice(Item& it) {
    Control* c = it.c;
    // The runtime sets the value (and clears the option's group).
    QAbstractButton* b = c->kind() == ControlKind::Option
                             ? static_cast<QAbstractButton*>(new WholeBox<QRadioButton>(canvas_))
                             : new WholeBox<QCheckBox>(canvas_);
    // The option buttons have the canvas as their common parent, and Qt would treat them as one
    // exclusive group: choosing in one group of the form would clear the others.
    if (auto* r = qobject_cast<QRadioButton*>(b)) r->setAutoExclusive(false);
    b->setFocusPolicy(Qt::StrongFocus);
    // clicked is raised by the person and not by setChecked(), so refreshChoice() can set the mark
    // without starting the form's code.
    connect(b, &QAbstractButton::clicked, this, [this, c] {
        if (form_) host_.userClick(*this, *c);
    });
    return b;
}

QWidget* FormView::makeCombo(Item& it) {
    Control* c = it.c;
    auto* cb = new QComboBox(canvas_);
    cb->setFocusPolicy(Qt::StrongFocus);
    // Its open list's rows as high as a finger needs (the form's style).
    cb->setItemDelegate(new QStyledItemDelegate(cb));
    // activated comes from the person's choice, not from setCurrentIndex(), which is why this
    // handler has no test of refreshing_. It is also raised when the entry already selected is
    // chosen again.
    connect(cb, &QComboBox::activated, this, [this, c](int i) {
        if (form_) host_.act(*this, [&](Runtime& rt, Form& f) { rt.select(f, c->name(), c->index(), i); });
    });
    return cb;
}

QWidget* FormView::makeListBox(Item& it) {
    Control* c = it.c;
    auto* lb = new QListWidget(canvas_);
    lb->setFocusPolicy(Qt::StrongFocus);
    QScroller::grabGesture(lb->viewport(), QScroller::TouchGesture);
    connect(lb, &QListWidget::itemClicked, this, [this, c, lb](QListWidgetItem* item) {
        if (!form_ || refreshing_) return;
        int i = lb->row(item);
        host_.act(*this, [&](Runtime& rt, Form& f) { rt.select(f, c->name(), c->index(), i); });
    });
    connect(lb, &QListWidget::itemDoubleClicked, this, [this, c](QListWidgetItem*) {
        if (!form_) return;
        host_.act(*this, [&](Runtime& rt, Form& f) { rt.dispatch(f, c->name(), c->index(), Event::DoubleClick); });
    });
    return lb;
}

QWidget* FormView::makeListView(Item& it) {
    Control* c = it.c;
    const ControlDef& d = c->def();
    auto* tv = new RowList(canvas_);
    tv->setRootIsDecorated(false);
    tv->setItemsExpandable(false);
    tv->setUniformRowHeights(true);
    tv->setWordWrap(true);   // a long name on two lines of a finger-high row
    tv->setAlternatingRowColors(true);
    tv->setSelectionMode(QAbstractItemView::SingleSelection);
    tv->setSelectionBehavior(QAbstractItemView::SelectRows);
    tv->setFocusPolicy(Qt::StrongFocus);
    tv->setColumnCount(std::max<int>(1, int(d.columns.size())));
    QStringList heads;
    for (const auto& col : d.columns) heads << fromModel(col.caption);
    tv->setHeaderLabels(heads);
    auto* head = tv->header();
    head->setSectionsClickable(true);
    head->setStretchLastSection(false);
    for (size_t i = 0; i < d.columns.size(); ++i) tv->headerItem()->setTextAlignment(int(i), qalign(d.columns[i].align));
    // Qt counts sections from 0 and the runtime is given columns from 1: a tap on the first
    // heading passes 1.
    connect(head, &QHeaderView::sectionClicked, this, [this, c](int section) {
        if (form_) host_.act(*this, [&](Runtime& rt, Form& f) { rt.headerClick(f, c->name(), section + 1); });
    });
    QScroller::grabGesture(tv->viewport(), QScroller::TouchGesture);   // a finger scrolls the list
    tv->tapped = [this, c](int row) {
        if (form_) host_.act(*this, [&](Runtime& rt, Form& f) { rt.rowClick(f, c->name(), row); });
    };
    tv->doubleTapped = [this, c](int row) {
        if (form_) host_.act(*this, [&](Runtime& rt, Form& f) { rt.doubleClick(f, c->name(), row); });
    };
    // Moving with the arrow keys selects without raising a click.
    connect(tv, &QTreeWidget::currentItemChanged, this, [this, c, tv](QTreeWidgetItem* now, QTreeWidgetItem*) {
        // refreshListView() clears and refills the list, which changes the current item; without
        // this test that would overwrite the selected row the model holds before it is shown
        // again.
        if (!form_ || refreshing_) return;
        c->selectedRow = now ? tv->indexOfTopLevelItem(now) + 1 : 0;
        // Remembered at once, so that the next refresh sees no difference and does not select and
        // scroll again.
        items_[byControl_[c]].selectedRow = c->selectedRow;
    });
    return tv;
}

std::vector<int> FormView::designWidths(const ControlDef& d) const {
    std::vector<int> out;
    for (const auto& col : d.columns) out.push_back(units_.px(col.width));
    return out;
}

QWidget* FormView::makeCalendar(Item& it) {
    Control* c = it.c;
    auto* cal = new QCalendarWidget(canvas_);
    QLocale es(QLocale::Spanish, QLocale::Venezuela);
    cal->setLocale(es);
    cal->setFirstDayOfWeek(Qt::Sunday);
    cal->setGridVisible(true);
    cal->setHorizontalHeaderFormat(QCalendarWidget::ShortDayNames);
    cal->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    cal->setFocusPolicy(Qt::StrongFocus);
    // The month line's arrows and buttons as large as a finger needs.
    const int arrows = std::max(16, units_.px(18));
    for (QToolButton* b : cal->findChildren<QToolButton*>()) b->setMinimumSize(ScreenUnits::kTouchPixels, ScreenUnits::kTouchPixels);
    for (const char* name : {"qt_calendar_prevmonth", "qt_calendar_nextmonth"})
        if (auto* b = cal->findChild<QToolButton*>(QLatin1String(name))) b->setIconSize(QSize(arrows, arrows));
    QTextCharFormat weekend;
    weekend.setForeground(QColor(170, 30, 30));
    cal->setWeekdayTextFormat(Qt::Saturday, weekend);
    cal->setWeekdayTextFormat(Qt::Sunday, weekend);
    connect(cal, &QCalendarWidget::clicked, this, [this, c](QDate d) {
        if (form_)
            host_.act(*this, [&](Runtime& rt, Form& f) { rt.setDate(f, c->name(), d.day(), d.month(), d.year()); });
    });
    connect(cal, &QCalendarWidget::selectionChanged, this, [this, c, cal] {
        if (!form_ || refreshing_) return;
        QDate date = cal->selectedDate();
        c->day = date.day();
        c->month = date.month();
        c->year = date.year();
    });
    connect(cal, &QCalendarWidget::currentPageChanged, this, [this, c, cal](int year, int month) {
        if (!form_ || refreshing_) return;
        // Turning the page keeps the day where the month has it.
        QDate date(year, month, 1);
        // From 31 January 2023 to February gives min(31, 28) = 28. The shortened day replaces the
        // old one, so turning on to March stays at 28.
        int day = std::min(c->day, date.daysInMonth());
        c->day = day;
        c->month = month;
        c->year = year;
        refreshing_ = true;
        cal->setSelectedDate(QDate(year, month, day));
        refreshing_ = false;
    });
    return cal;
}

QWidget* FormView::makeFrame(Item&) {
    auto* g = new QGroupBox(canvas_);
    g->lower();
    return g;
}

// Controls with a negative tab index are left out. Those with equal indexes keep the order of
// items_, thanks to the stable sort. After detach() the list is empty.
std::vector<Control*> FormView::tabOrder() const {
    std::vector<Control*> out;
    if (!form_) return out;
    for (const auto& it : items_)
        if (it.c && it.w && it.c->canFocus() && it.c->def().tabIndex >= 0) out.push_back(it.c);
    std::stable_sort(out.begin(), out.end(),
                     [](Control* a, Control* b) { return a->def().tabIndex < b->def().tabIndex; });
    return out;
}

// Taps and focus can land on an inner widget, such as a list's viewport or a calendar's day grid,
// so the search climbs through the parents until it meets a control's own widget. It stops at the
// view: the canvas itself belongs to no control and gives null.
Control* FormView::controlAt(QWidget* w) const {
    for (; w && w != this; w = w->parentWidget()) {
        auto f = byWidget_.find(w);
        if (f != byWidget_.end()) return items_[f->second].c;
    }
    return nullptr;
}

QWidget* FormView::widgetOf(const Control* c) const {
    auto f = byControl_.find(c);
    return f == byControl_.end() ? nullptr : items_[f->second].w;
}

QWidget* FormView::focusWidgetOfModel() const {
    if (!form_) return nullptr;
    Control* fc = form_->focused();
    QWidget* w = fc ? widgetOf(fc) : nullptr;
    if (!w) return nullptr;
    if (auto* cal = qobject_cast<QCalendarWidget*>(w)) {
        // The day grid takes the keys.
        if (QWidget* grid = cal->findChild<QAbstractItemView*>()) return grid;
    }
    return w;
}

// Loads the file anew at each call, so the refresh functions call it just when the control's
// picture name has changed. An empty pixmap stands for blank, refused and unreadable alike.
QPixmap FormView::picture(const std::string& bytes) {
    const std::optional<std::filesystem::path> path = pictureFile(host_.runtime().paths(), trim(bytes));
    if (!path) return {};   // blank, or leading out of the installation
    QPixmap pm;
    if (!pm.load(QString::fromStdString(path->string()))) return {};   // a missing picture stays empty
    return pm;
}

// The WindowText colour passes through readableOn() together with the back colour, while Text
// keeps the model's colour. Callers ask for a transparent back when the control has the form's own
// colour, so that the canvas's picture or shading shows through instead of a flat patch.
void FormView::setColors(QWidget* w, const Color& back, const Color& fore, bool transparentBack) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, readableOn(qcolor(back), qcolor(fore)));
    pal.setColor(QPalette::Text, qcolor(fore));
    pal.setColor(QPalette::Window, qcolor(back));
    w->setPalette(pal);
    w->setAutoFillBackground(!transparentBack);
}

void FormView::refresh() {
    if (!form_) return;
    // Set before the first write and cleared after the last, since text and selection changes made
    // below can raise the signals the handlers listen to.
    refreshing_ = true;
    // The layout comes before the items, because refreshPicture() scales to its widget's size and
    // refreshListView() fits columns to its width.
    if (shownControls() != laidOut_) layOut();
    QString title = fromModel(form_->title.empty() ? form_->def().title : form_->title);
    if (windowTitle() != title) {
        setWindowTitle(title);
        if (titled_) update(titleStrip());
    }
    for (auto& it : items_) {
        if (!it.c) continue;
        if (it.timer) refreshTimer(it);
        else refreshItem(it);
    }
    refreshing_ = false;
}

void FormView::refreshTimer(Item& it) {
    Control* c = it.c;
    // A timer runs while it is enabled, has a positive interval and its view is the top one; when
    // another form lies over this view, its timers stop at the next refresh.
    bool run = c->enabled && c->interval > 0 && host_.topView() == this;
    if (run) {
        // Setting the interval or starting again restarts the count, so both happen just when
        // needed: with an interval of 1000 ms and a refresh every 500 ms, the timer would
        // otherwise not fire.
        if (it.timer->interval() != c->interval) it.timer->setInterval(c->interval);
        if (!it.timer->isActive()) it.timer->start();
    } else if (it.timer->isActive()) {
        it.timer->stop();
    }
}

void FormView::refreshItem(Item& it) {
    Control* c = it.c;
    QWidget* w = it.w;
    if (it.visible != int(c->visible)) {
        it.visible = c->visible;
        w->setVisible(c->visible);
    }
    if (it.enabled != int(c->enabled)) {
        it.enabled = c->enabled;
        w->setEnabled(c->enabled);
    }
    if (it.tooltip != c->tooltip) {
        it.tooltip = c->tooltip;
        w->setToolTip(fromModel(c->tooltip));
    }
    // Compared before the new colours are remembered in the next two lines; afterwards the
    // difference would be gone.
    const bool colorsChanged = !(it.back == c->back) || !(it.fore == c->fore);
    it.back = c->back;
    it.fore = c->fore;
    (this->*kindView(c->kind()).refresh)(it, colorsChanged);
}

void FormView::refreshButton(Item& it, bool) {
    Control* c = it.c;
    QWidget* w = it.w;
    auto* b = static_cast<TouchButton*>(w);
    if (it.caption != c->caption) {
        it.caption = c->caption;
        b->setCaption(captionText(c->caption));
    }
    if (it.picture != c->picture) {
        it.picture = c->picture;
        b->setPicture(picture(c->picture));
    }
    b->setColors(qcolor(c->back), qcolor(c->fore));
}

void FormView::refreshTextBox(Item& it, bool colorsChanged) {
    Control* c = it.c;
    QWidget* w = it.w;
    auto* e = static_cast<FitLineEdit*>(w);
    // Two tests: the first skips text already passed on, the second spares a box that holds the
    // new text under another remembered value, since setting it again could move the cursor.
    if (it.text != c->text) {
        it.text = c->text;
        QString t = fromModel(c->text);
        if (e->text() != t) e->setShownText(t);
    }
    if (it.readOnly != int(c->readOnly)) {
        it.readOnly = c->readOnly;
        e->setReadOnly(c->readOnly);
    }
    if (colorsChanged && !(c->back == colors::LightGrey)) {
        QPalette pal = e->palette();
        pal.setColor(QPalette::Base, qcolor(c->back));
        pal.setColor(QPalette::Text, qcolor(c->fore));
        e->setPalette(pal);
    }
}

void FormView::refreshLabel(Item& it, bool colorsChanged) {
    Control* c = it.c;
    QWidget* w = it.w;
    const Color formBack = form_->def().back;
    auto* l = static_cast<QLabel*>(w);
    if (it.caption != c->caption || it.text != c->text) {
        it.caption = c->caption;
        it.text = c->text;
        // A label shows its caption; code that fills it as text is shown too.
        const std::string& shown = c->caption.empty() ? c->text : c->caption;
        // QLabel's setText is not virtual: called through `l` it would skip FitLabel's fitting, so
        // the cast is needed here.
        static_cast<FitLabel*>(l)->setText(withoutAccessMarks(captionText(shown)));
    }
    if (colorsChanged) setColors(l, c->back, c->fore, c->back == formBack);
}

void FormView::refreshPicture(Item& it, bool) {
    Control* c = it.c;
    QWidget* w = it.w;
    auto* l = static_cast<QLabel*>(w);
    if (it.picture != c->picture) {
        it.picture = c->picture;
        QPixmap pm = picture(c->picture);
        if (!pm.isNull()) {
            // A picture as large as much of the form is a background: it
            // fills its box; smaller ones (logos, icons) keep their shape.
            const QSize box = l->size();
            // For a box of 800 by 400 and a picture of 400 by 300, a background is scaled to 800
            // by 600 and cut to its middle 400 rows, from row 100 on; the other branch would give
            // 533 by 400, the picture whole, with free room at the sides.
            if (isBackground(box, canvas_->size())) {
                pm = pm.scaled(box, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
                pm = pm.copy((pm.width() - box.width()) / 2, (pm.height() - box.height()) / 2,
                             box.width(), box.height());
            } else {
                pm = pm.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
            }
        }
        // An empty pixmap is set too, so that a picture the form took away does not stay on the
        // screen.
        l->setPixmap(pm);
    }
}

void FormView::refreshChoice(Item& it, bool colorsChanged) {
    Control* c = it.c;
    QWidget* w = it.w;
    const Color formBack = form_->def().back;
    auto* b = static_cast<QAbstractButton*>(w);
    if (it.caption != c->caption) {
        it.caption = c->caption;
        b->setText(captionText(c->caption));
    }
    // Compared with the widget itself and not a remembered value: Qt has already turned the mark
    // on a tap, and the model may have decided otherwise.
    if (b->isChecked() != c->value) b->setChecked(c->value);
    if (colorsChanged) setColors(b, c->back, c->fore, c->back == formBack);
}

// Combo and list boxes: their items, then the one selected.
void FormView::refreshItemList(Item& it, bool) {
    Control* c = it.c;
    auto* cb = qobject_cast<QComboBox*>(it.w);
    auto* lb = qobject_cast<QListWidget*>(it.w);
    if (it.items != c->items) {
        it.items = c->items;
        QStringList shown;
        for (const auto& s : c->items) shown << fromModel(s);
        if (cb) {
            cb->clear();
            cb->addItems(shown);
        } else {
            lb->clear();
            lb->addItems(shown);
        }
        // Refilling loses the selection. -2 is neither an index nor the -1 that stands for none,
        // so the next step sets the selection again even when listIndex has not changed.
        it.listIndex = -2;
    }
    if (it.listIndex != c->listIndex) {
        it.listIndex = c->listIndex;
        // An index past the end shows as no selection: with three items, listIndex 3 becomes -1.
        const int current = c->listIndex < int(c->items.size()) ? c->listIndex : -1;
        if (cb) cb->setCurrentIndex(current);
        else lb->setCurrentRow(current);
    }
}

void FormView::refreshListView(Item& it, bool) {
    Control* c = it.c;
    QWidget* w = it.w;
    auto* tv = static_cast<QTreeWidget*>(w);
    const auto& cols = c->def().columns;
    const bool rowsChanged = it.rows != c->rows;
    if (rowsChanged) {
        const RowChange change = rowChange(it.rows, c->rows);
        it.rows = c->rows;
        tv->clear();
        QList<QTreeWidgetItem*> rows;
        rows.reserve(qsizetype(c->rows.size()));
        for (const auto& r : c->rows) {
            auto* item = new QTreeWidgetItem;
            for (size_t i = 0; i < r.size(); ++i) {
                item->setText(int(i), fromModel(trimRight(r[i])));
                if (i < cols.size()) item->setTextAlignment(int(i), qalign(cols[i].align));
            }
            rows << item;
        }
        tv->addTopLevelItems(rows);
        // The refill dropped the selection; -1 is not a row the selection handler stores, so the
        // last step below selects the model's row again.
        it.selectedRow = -1;
        // The row just added or changed comes into view (a list filled anew
        // shows its top).
        if (change.last > 0) tv->scrollToItem(tv->topLevelItem(change.last - 1));
        else tv->scrollToTop();
    }
    // The width is tested too, because a new layout can resize the list while its rows stay the
    // same. Each round of the loop takes one pixel off the type, so it ends at the minimum even
    // when the columns never fit.
    if (rowsChanged || it.fittedWidth != tv->width()) {
        it.fittedWidth = tv->width();
        // What the rows hold shows whole, the type made smaller (never
        // larger again on this screen, so that it does not jump) down to
        // the readable minimum when it must.
        while (!fitColumns(*tv, cols, designWidths(c->def())) && tv->font().pixelSize() > ScreenUnits::kMinFontPixels) {
            QFont smaller = tv->font();
            smaller.setPixelSize(smaller.pixelSize() - 1);
            tv->setFont(smaller);
        }
    }
    if (it.selectedRow != c->selectedRow) {
        it.selectedRow = c->selectedRow;
        // topLevelItem() gives null for a row past the end, which then clears the selection like
        // row 0. This step comes after the scroll to the changed row, so a newly selected row is
        // the one left in view.
        QTreeWidgetItem* item = c->selectedRow > 0 ? tv->topLevelItem(c->selectedRow - 1) : nullptr;
        tv->setCurrentItem(item);
        if (item) tv->scrollToItem(item);
        else tv->clearSelection();
    }
}

void FormView::refreshCalendar(Item& it, bool) {
    Control* c = it.c;
    QWidget* w = it.w;
    auto* cal = static_cast<QCalendarWidget*>(w);
    if (it.day != c->day || it.month != c->month || it.year != c->year) {
        it.day = c->day;
        it.month = c->month;
        it.year = c->year;
        // The first of the month tests year and month alone; if they make no valid date the
        // calendar keeps what it shows. A day of 31 in April is shown as 30, while the model keeps
        // 31, as refreshing_ holds back the selection handler.
        QDate date(c->year, c->month, 1);
        if (date.isValid()) {
            date = QDate(c->year, c->month, std::clamp(c->day, 1, date.daysInMonth()));
            cal->setSelectedDate(date);
            cal->setCurrentPage(c->year, c->month);
        }
    }
}

void FormView::refreshFrame(Item& it, bool colorsChanged) {
    Control* c = it.c;
    QWidget* w = it.w;
    const Color formBack = form_->def().back;
    auto* g = static_cast<QGroupBox*>(w);
    if (it.caption != c->caption) {
        it.caption = c->caption;
        g->setTitle(withoutAccessMarks(captionText(c->caption)));
    }
    if (colorsChanged) setColors(g, c->back, c->fore, c->back == formBack);
}

QImage FormView::capture() {
    return canvas_->grab().toImage();
}

void FormView::closeEvent(QCloseEvent* e) {
    if (!form_) {
        e->accept();
        return;
    }
    // The window's close box asks the form; it closes itself when it agrees.
    e->ignore();
    host_.act(*this, [](Runtime& rt, Form& f) { rt.closeBox(f); });
}

// The strip is added for a titled window, which must make room for it. A full screen adds nothing,
// because there the strip takes what the canvas leaves free.
QSize FormView::windowSize() const {
    return size_ + QSize(0, titled_ && !fullScreen_ ? titleStripHeight(units_, 0) : 0);
}

int FormView::titleStripHeight(const ScreenUnits& units, int screenHeight) {
    // A window passes 0 for the screen height, so just the type counts; a full screen 1080 pixels
    // high gives at least 1080 / 25 = 43.
    return std::max(units.fontPixels(10) * 2, screenHeight / 25);
}

QRect FormView::titleStrip() const {
    if (!titled_) return {};
    if (!fullScreen_) return QRect(0, 0, width(), titleStripHeight(units_, 0));
    // The room above the form, at least a line of type.
    const int free = height() - canvas_->height();
    // On a screen 1080 high with a canvas of 1060, 20 pixels are free and the strip gets 20
    // instead of 43 or more. A canvas as high as the screen, or higher, leaves a strip of 0.
    return QRect(0, 0, width(), std::clamp(free, 0, titleStripHeight(units_, height())));
}

void FormView::paintEvent(QPaintEvent*) {
    // Around the form's own area (a screen of another shape): its colour.
    QPainter p(this);
    p.fillRect(rect(), static_cast<Canvas*>(canvas_)->back);
    // The form's title runs along the top: a full screen, or a screen with
    // no window manager, shows no window title.
    const QRect strip = titleStrip();
    if (strip.height() < 8) return;
    p.fillRect(strip, QColor(38, 50, 66));
    QFont f = units_.font(10, true);
    // The type takes at most six tenths of the strip: 12 pixels in a strip of 20.
    f.setPixelSize(std::min(f.pixelSize(), strip.height() * 6 / 10));
    p.setFont(f);
    p.setPen(QColor(235, 240, 246));
    QRect text = strip.adjusted(units_.px(8), 0, -units_.px(8), 0);
    const QFontMetrics fm(f);
    const QString session = stripSessionLine();
    if (!session.isEmpty()) {
        // The session whole at the right; the title takes what is left.
        p.drawText(text, Qt::AlignVCenter | Qt::AlignRight, session);
        text.setRight(text.right() - fm.horizontalAdvance(session) - units_.px(16));
    }
    p.drawText(text, Qt::AlignVCenter | Qt::AlignLeft, fm.elidedText(windowTitle(), Qt::ElideRight, text.width()));
}

// Empty when the strip is to show the title alone: in a window that is not full screen, while the
// host is not attached, or when the form's definition says its title shows the session.
QString FormView::stripSessionLine() const {
    if (!fullScreen_ || !titled_ || !host_.attached()) return {};
    if (form_->def().titleShowsSession) return {};
    return fromModel(sessionLine(host_.runtime().session()));
}

void FormView::resizeEvent(QResizeEvent*) { placeCanvas(); }

// Centres the canvas in the area under the strip. It moves the canvas and does not resize it;
// layOut() sets the size and must do so first, since the strip's height on a full screen depends
// on it.
void FormView::placeCanvas() {
    const QRect strip = titleStrip();
    QRect area = rect().adjusted(0, strip.height(), 0, 0);
    QRect r(QPoint(0, 0), canvas_->size());
    r.moveCenter(area.center());
    canvas_->move(r.topLeft());
}

} // namespace ludramek::qt
