#include "app/qt/qt_form_host.h"
#include "app/qt/form_view.h"
#include "app/qt/host_style.h"
#include "app/qt/message_box.h"
#include "app/qt/qt_text.h"
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <QWindow>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>
#include <QToolTip>
#include <algorithm>
#include <limits>

namespace ludramek::qt {

namespace {

bool printable(const QString& text) {
    return text.size() == 1 && text[0].isPrint();
}

// An action key a control may see in its key press: Enter, Escape, F1..F12.
int actionKeyCode(int key) {
    if (key == Qt::Key_Return || key == Qt::Key_Enter) return keys::Enter;
    if (key == Qt::Key_Escape) return keys::Escape;
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return keys::F1 + (key - Qt::Key_F1);
    return 0;
}

// A display someone looks at (the offscreen platform draws into memory).
bool onADisplay() { return QGuiApplication::platformName() != QLatin1String("offscreen"); }

// Lets the display take what was drawn (and its own news: a window shown)
// without a person's input or a timer getting in: the form's work waits.
void handToDisplay() {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::X11ExcludeTimers);
}

// A window just shown on the screen and drawn before the form's work goes
// on: a form that works as it opens (printing) shows what it says while it
// works. Waits a moment for the display to show the window.
void drawNow(QWidget& w) {
    if (!onADisplay()) return;
    QWindow* window = w.windowHandle();
    QElapsedTimer waited;
    waited.start();
    while (window && !window->isExposed() && waited.elapsed() < 500) {
        handToDisplay();
        if (!window->isExposed()) QThread::msleep(2);
    }
    w.repaint();
    handToDisplay();
}

// The window a person works in now comes to the front and takes the keys.
void bringForward(QWidget* w) {
    if (onADisplay()) w->raise();
    w->activateWindow();
}

} // namespace

QtHost::QtHost(QtHostOptions options) : options_(std::move(options)) {
    prepareApplication();
    scale_ = options_.scale;
    if (scale_ <= 0) {
        QScreen* screen = QGuiApplication::primaryScreen();
        QSize avail = !options_.screen.isEmpty() ? options_.screen
                      : screen ? (options_.fullScreen ? screen->geometry().size() : screen->availableGeometry().size())
                               : QSize(kDesignWidth, kDesignHeight);
        // A window leaves room for its frame and the desktop's panels; a full
        // screen for the title line along its top.
        if (options_.fullScreen) avail = QSize(avail.width(), avail.height() * 95 / 100);
        else avail = QSize(avail.width() * 96 / 100, avail.height() * 90 / 100);
        scale_ = screenScale(avail);
        room_ = avail;
        screenHeight_ = !options_.screen.isEmpty() ? options_.screen.height()
                        : screen ? screen->geometry().height()
                                 : kDesignHeight;
    }
    QToolTip::setFont(ScreenUnits(FormDef{}, scale_).font(10, false));
    qApp->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, &QtHost::focusChanged);
}

QtHost::~QtHost() {
    if (qApp) qApp->removeEventFilter(this);
    for (auto& v : views_)
        if (v) {
            v->detach();
            delete v.data();
        }
}

FormView* QtHost::view(const Form& f) const {
    for (const auto& v : views_)
        if (v && v->form() == &f) return v;
    return nullptr;
}

FormView* QtHost::topView() const {
    if (!rt_ || !rt_->top()) return nullptr;
    return view(*rt_->top());
}

void QtHost::formOpened(Form& f) {
    FormView* over = nullptr;
    for (auto it = views_.rbegin(); it != views_.rend(); ++it)
        if (*it && (*it)->form()) { over = *it; break; }
    // On a workstation screen the first form and every form designed for the
    // whole screen fill it; dialogs open over them.
    const QSize design = ScreenUnits(f.def(), 1.0).formSize();
    const bool screenSized = design.width() >= kDesignWidth * 85 / 100 && design.height() >= kDesignHeight * 85 / 100;
    const bool fullScreen = options_.fullScreen && (!over || screenSized);
    // A form designed larger than the design screen is scaled down to fit.
    double scale = scale_;
    if (!room_.isEmpty())
        scale = std::min({scale, room_.width() / double(design.width()), room_.height() / double(design.height())});
    // The height the form may grow to as its touch targets grow: a full
    // screen's below its title strip, a dialog's as the window's room;
    // without a screen to fit (a scale given), as much as it needs.
    int room = std::numeric_limits<int>::max() / 2;
    if (!room_.isEmpty())
        room = fullScreen ? screenHeight_ - FormView::titleStripHeight(ScreenUnits(f.def(), scale), screenHeight_)
                          : room_.height();
    // A screen-sized form draws the session's line (its title) along its
    // top also in a window of its own: with no window manager nothing else
    // shows it.
    auto* v = new FormView(*this, f, scale, over, {.fullScreen = fullScreen, .titled = !over || screenSized}, room);
    views_.push_back(v);
    // The window shows once the form is whole: when its opening procedure
    // has filled it and it waits for a person (runModal), or earlier, as
    // soon as the opening waits on something outside it (a program, a
    // message box, another workstation, a form shown over it), so that a
    // form that works as it opens shows what it says while it works. A form
    // that does its work and closes without waiting is never shown.
    opening_.push_back(v);
    refreshAll();
}

void QtHost::showOpening() {
    if (opening_.empty()) return;
    std::vector<QPointer<FormView>> opening;
    opening.swap(opening_);
    refreshAll();
    // Bottom to top: the top one comes to the front. A form with nothing to
    // draw gets no empty window; should it wait for a person, it shows then.
    std::vector<QPointer<FormView>> shown;
    for (const auto& v : opening)
        if (v && v->form() && !v->drawsNothing()) {
            show(*v);
            shown.push_back(v);
        }
    for (const auto& v : shown)
        if (v) drawNow(*v);
}

void QtHost::show(FormView& v) {
    if (v.isFullScreenForm()) v.showFullScreen();
    else v.show();
    bringForward(&v);
}

void QtHost::formClosed(Form& f) {
    FormView* v = view(f);
    if (!v) return;
    if (options_.beforeClose) options_.beforeClose(f, *v);
    v->detach();
    if (v->loop) v->loop->quit();
    const bool wasShown = v->isVisible();
    v->hide();
    const auto gone = [v](const QPointer<FormView>& p) { return !p || p == v; };
    views_.erase(std::remove_if(views_.begin(), views_.end(), gone), views_.end());
    opening_.erase(std::remove_if(opening_.begin(), opening_.end(), gone), opening_.end());
    v->deleteLater();
    if (FormView* top = topView()) bringForward(top);
    refreshAll();
    if (wasShown) redrawUnder(v->frameGeometry());
}

void QtHost::redrawUnder(const QRect& gone) {
    if (!onADisplay()) return;
    for (const auto& below : views_)
        if (below && below->isVisible() && below->frameGeometry().intersects(gone)) below->repaint();
    handToDisplay();
}

void QtHost::runModal(Form& f) {
    QPointer<FormView> v = view(f);
    if (!v || f.isClosed()) return;
    showOpening();
    if (!v) return;
    if (!v->isVisible()) show(*v);
    refreshAll();
    if (options_.modalHook) {
        options_.modalHook(f, *v);
        return;
    }
    QEventLoop loop;
    v->loop = &loop;
    QTimer looks;
    QObject::connect(&looks, &QTimer::timeout, [this] { rt_->whileWaiting(); });
    looks.start(int(Runtime::kWaitingLookEvery.count()));
    loop.exec();
    if (v) v->loop = nullptr;
}

MsgAnswer QtHost::message(const Message& m) {
    showOpening();
    if (options_.messageHook) return options_.messageHook(m);
    MessageBox box(m, scale_, topView());
    box.exec();
    redrawUnder(box.frameGeometry());
    // The form below takes the keys again, in the control that has them:
    // with no window manager no window would be active after the box.
    if (FormView* top = topView(); top && top->isVisible()) bringForward(top);
    return box.answer();
}

void QtHost::changed(Form& f) {
    if (FormView* v = view(f)) v->refresh();
}

// The procedure keeps the event loop from running while it waits: the form
// is drawn now, what it waits for in its title (the next refresh puts the
// form's own title back), so that the person reads it.
void QtHost::waiting(Form& f, const std::string& what) {
    showOpening();
    if (FormView* v = view(f)) {
        v->refresh();
        v->setWindowTitle(fromModel(what));
        v->repaint();
    }
}

void QtHost::runsProgram(Form& f) {
    changed(f);
    showOpening();
}

void QtHost::refreshAll() {
    for (const auto& v : views_)
        if (v && v->form()) v->refresh();
    FormView* top = topView();
    if (!top) return;
    QWidget* w = top->focusWidgetOfModel();
    if (!w || !w->isVisible() || !w->isEnabled()) w = top;
    if (QApplication::focusWidget() != w) {
        applyingFocus_ = true;
        w->setFocus(Qt::OtherFocusReason);
        applyingFocus_ = false;
    }
}

void QtHost::act(FormView& v, const std::function<void(Runtime&, Form&)>& body) {
    if (!rt_ || !v.form() || !rt_->acceptsInput(*v.form())) return;
    Form& f = *v.form();
    try {
        body(*rt_, f);
    } catch (const std::exception& e) {
        // The runtime reports its procedures' failures; this is the host's own.
        procedureFailed(f, e.what());
    }
    refreshAll();
}

void QtHost::procedureFailed(Form& f, const std::string& what) {
    failures_.push_back(f.programName() + ": " + what);
    Host::procedureFailed(f, what);
}

void QtHost::userClick(FormView& v, Control& c) {
    std::string name = c.name();
    int index = c.index();
    act(v, [&](Runtime& rt, Form& f) { rt.click(f, name, index); });
}

void QtHost::userFocus(FormView& v, Control& c) {
    Control* to = &c;
    act(v, [&](Runtime& rt, Form& f) { rt.moveFocus(f, to); });
}

void QtHost::timerTick(FormView& v, Control& timer) {
    std::string name = timer.name();
    int index = timer.index();
    // act() holds it off while a procedure runs (a message box is up).
    act(v, [&](Runtime& rt, Form& f) { rt.tick(f, name, index); });
}

void QtHost::focusChanged(QWidget*, QWidget* now) {
    if (applyingFocus_ || !now) return;
    FormView* top = topView();
    if (!top || now->window() != top || !top->form()) return;
    Control* c = top->controlAt(now);
    if (!c || c == top->form()->focused()) return;
    userFocus(*top, *c);
}

bool QtHost::eventFilter(QObject* watched, QEvent* ev) {
    if (ev->type() != QEvent::KeyPress) return false;
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w) return false;
    FormView* v = nullptr;
    for (const auto& p : views_)
        if (p && p == w->window()) v = p;
    if (!v) return false;                       // message boxes, pop-up lists
    if (!v->form()) return true;                // a closed form takes nothing
    if (v != topView()) return true;
    return handleKey(*v, w, static_cast<QKeyEvent*>(ev));
}

bool QtHost::handleKey(FormView& v, QWidget*, QKeyEvent* e) {
    Form& f = *v.form();
    const int key = e->key();
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    const bool alt = e->modifiers() & Qt::AltModifier;
    QPointer<FormView> guard(&v);

    // Backwards through the focus order (forwards is the runtime's Tab).
    if (key == Qt::Key_Backtab || (key == Qt::Key_Tab && (e->modifiers() & Qt::ShiftModifier))) {
        std::vector<Control*> order;
        for (Control* c : v.tabOrder())
            if (c->enabled && c->visible) order.push_back(c);
        if (order.empty()) return true;
        auto at = std::find(order.begin(), order.end(), f.focused());
        Control* prev = at == order.end() || at == order.begin() ? order.back() : *(at - 1);
        userFocus(v, *prev);
        return true;
    }

    // Enter, Escape, Tab and the function keys go through the runtime's
    // rules (key press of the focused control, then the default, cancel and
    // shortcut buttons, the next tab stop).
    int code = actionKeyCode(key);
    if (key == Qt::Key_Tab) code = keys::Tab;
    // A key held down does not repeat an action (a second invoice, a
    // second payment): only its first press counts.
    if (code && e->isAutoRepeat()) return true;
    if (code) {
        act(v, [&](Runtime& rt, Form& form) { rt.keyPress(form, code, ctrl); });
        return true;
    }

    // Access letters: Alt and the underlined letter of a caption.
    if (alt && !ctrl) {
        if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9)) {
            char letter = char(key);
            act(v, [&](Runtime& rt, Form& form) { rt.accessKey(form, letter); });
        }
        return true;
    }
    if (ctrl) return false;   // the boxes' editing shortcuts (copy, paste ...)

    const bool backspace = key == Qt::Key_Backspace;
    if (!backspace && !printable(e->text())) return false;   // arrows, Home, Delete ...
    code = backspace ? keys::Backspace : charCode(e->text()[0]);
    if (code < 0) return true;   // a character the records cannot hold

    Control* c = f.focused();
    if (c && c->kind() == ControlKind::TextBox) {
        // The box's key press first (it may change or swallow the key); the
        // box then edits itself where its cursor stands, and its change
        // event follows from the edit.
        QPointer<QLineEdit> edit = qobject_cast<QLineEdit*>(v.widgetOf(c));
        EventArgs a;
        a.keyCode = code;
        std::string name = c->name();
        int index = c->index();
        act(v, [&](Runtime& rt, Form& form) { rt.dispatch(form, name, index, Event::KeyPress, a); });
        if (!guard || !guard->form() || !edit || guard->form()->focused() != c) return true;
        if (a.keyCode == 0 || c->readOnly) return true;
        const bool upper = c->def().upperCase;
        if (a.keyCode == code && !upper) return false;
        if (a.keyCode == keys::Backspace) {
            edit->backspace();
            return true;
        }
        QChar ch = codeChar(a.keyCode);
        if (upper) ch = ch.toUpper();
        if (!ch.isNull()) edit->insert(QString(ch));
        return true;
    }
    if (e->isAutoRepeat() && c && c->kind() == ControlKind::Button) return true;
    if (c && key == Qt::Key_Space && (c->kind() == ControlKind::Check || c->kind() == ControlKind::Option)) {
        userClick(v, *c);
        return true;
    }
    const bool listLike = c && (c->kind() == ControlKind::Combo || c->kind() == ControlKind::ListBox ||
                                c->kind() == ControlKind::ListView || c->kind() == ControlKind::Calendar);
    if (listLike) {
        // The control's key press; then the list moves to the typed letter.
        EventArgs a;
        a.keyCode = code;
        std::string name = c->name();
        int index = c->index();
        act(v, [&](Runtime& rt, Form& form) { rt.dispatch(form, name, index, Event::KeyPress, a); });
        return !guard || !guard->form() || guard->form()->focused() != c || a.keyCode != code;
    }
    act(v, [&](Runtime& rt, Form& form) { rt.keyPress(form, code, false); });
    return true;
}

} // namespace ludramek::qt
