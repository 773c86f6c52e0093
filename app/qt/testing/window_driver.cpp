/*
 * Runs a test script on a second thread while the application's thread runs the forms, and turns
 * what the script asks for into taps, keys and checks. An action finds its screen point through
 * onScreen(), sends the input from the script's thread, then calls settle(), which waits for the
 * input to be taken and for a form or message box to be ready before check() looks at the result.
 * Problems and messages gathered on the way are guarded by m_. Failed checks are recorded and the
 * script goes on; a DriverFailure ends the script, and run() then closes what is still open.
 */
#include "app/qt/testing/window_driver.h"
#include "app/qt/form_view.h"
#include "app/qt/layout_check.h"
#include "app/qt/qt_form_host.h"
#include "app/qt/qt_text.h"
#include "app/qt/testing/screen_check.h"
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QEventLoop>
#include <QLabel>
#include <QTreeWidget>
#include <QWindow>
#include <atomic>
#include <cstdlib>
#include <iostream>
#include <thread>
#include <gtest/gtest.h>

namespace ludramek::qt::real {

namespace {

// A finger does not hover: no tool tip comes up over what it taps next.
class NoToolTips : public QObject {
protected:
    // Returning true stops the event before its receiver gets it. Installed on the application
    // object, the filter sees the events of its widgets; other types than ToolTip pass on
    // unchanged.
    bool eventFilter(QObject*, QEvent* e) override { return e->type() == QEvent::ToolTip; }
};

// LUDRAMEK_DRIVER_TRACE=1: each wait and check with the time it took, on
// the standard error.
void trace(const std::string& what, std::chrono::steady_clock::time_point since) {
    // Read once, at the first call, so setting the variable later has no effect. Only its presence
    // counts: an empty value or "0" turns the trace on too.
    static const bool on = std::getenv("LUDRAMEK_DRIVER_TRACE") != nullptr;
    if (!on) return;
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - since);
    std::cerr << "driver: " << what << " " << ms.count() << " ms\n";
}

// Meant for top-level windows: a child widget usually has no window handle of its own and would
// give false. Null also gives false, so callers can pass the result of a search straight in.
bool drawn(const QWidget* w) {
    return w && w->isVisible() && w->windowHandle() && w->windowHandle()->isExposed();
}

// A caption as a person reads it: no access marks, one line.
QString plain(QString s) {
    s = withoutAccessMarks(s);
    s.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return s.simplified();
}

// The text of a message box: its longest label.
QString boxText(const QWidget* box) {
    // Hidden labels do not count, and of two equally long texts the first found stays. A box
    // without a visible label gives an empty text.
    QString text;
    for (const QLabel* l : box->findChildren<QLabel*>())
        if (l->isVisible() && l->text().size() > text.size()) text = l->text();
    return text;
}

} // namespace

// Kept apart from m_'s data: `markWindow` is owned and deleted by the driver, `lastBox` is only
// compared with other pointers and never followed, so the box may be gone by then.
struct WindowDriver::State {
    NoToolTips noToolTips;
    QWidget* markWindow = nullptr;    // a window of the application the marks go to
    const QWidget* lastBox = nullptr; // the message box last noted
};

// Construct on the application's thread: receiver_ belongs to the thread that makes it, and that
// is where post() runs its functions. The hidden window needs that thread as well.
WindowDriver::WindowDriver(RealDisplay& display, QtHost& host, Runtime& rt, std::filesystem::path pictures)
    : display_(display), host_(host), rt_(rt), pictures_(std::move(pictures)),
      input_(std::make_unique<RealInput>(display)), receiver_(std::make_unique<QObject>()),
      state_(std::make_unique<State>()) {
    qApp->installEventFilter(&state_->noToolTips);
    QApplication::setCursorFlashTime(0);   // a steady caret: the screen reads the same twice
    // Without the animation the list of a combo box stands in its final place at once, which
    // choose() needs to tap the right item.
    QApplication::setEffectEnabled(Qt::UI_AnimateCombo, false);
    state_->markWindow = new QWidget;
    state_->markWindow->winId();           // an X window, never shown, that lives as long as the driver
}

WindowDriver::~WindowDriver() {
    // The filter object lives in state_, so it is taken out before the members are destroyed. qApp
    // is null when the application object is already gone.
    if (qApp) qApp->removeEventFilter(&state_->noToolTips);
    delete state_->markWindow;
}

// A queued call runs when the receiver's thread next handles events, nested modal loops included,
// so a look gets through while a message box is up. Calls still waiting when receiver_ is
// destroyed are dropped.
void WindowDriver::post(std::function<void()> f) {
    QMetaObject::invokeMethod(receiver_.get(), std::move(f), Qt::QueuedConnection);
}

void WindowDriver::step(const std::string& what) {
    std::lock_guard<std::mutex> lock(m_);
    step_ = what;
}

void WindowDriver::report(const std::string& problem) {
    std::string at;
    {
        std::lock_guard<std::mutex> lock(m_);
        at = step_;
        // A problem is reported once per driver, under the step that met it first. The whole text
        // is the key, so the same window at "3 %" and later at "4 %" gives two reports.
        if (!reported_.insert(problem).second) return;
        problems_.push_back(problem);
    }
    ADD_FAILURE() << "[" << at << "] " << problem;
}

bool WindowDriver::messageUp() {
    // Settling first keeps the answer from being taken between a tap and the box it opens.
    settle();
    return onScreen([this] { return messageBox() != nullptr; });
}

std::vector<std::string> WindowDriver::problems() {
    std::lock_guard<std::mutex> lock(m_);
    return problems_;
}

std::vector<std::string> WindowDriver::messages() {
    std::lock_guard<std::mutex> lock(m_);
    return messages_;
}

// Forms can be modal windows too, so a FormView is ruled out; whatever other visible modal window
// is active counts as a message box.
QWidget* WindowDriver::messageBox() const {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || qobject_cast<FormView*>(modal) || !modal->isVisible()) return nullptr;
    return modal;
}

FormView* WindowDriver::topView() const { return host_.topView(); }

// Polls every 10 ms. `ready` runs on the application's thread and so must not call onScreen()
// itself: it would wait for its own thread. The condition is tried before the deadline is looked
// at, so it is tested at least once. The trace is written by a destructor and therefore also when
// the wait ends in a throw.
void WindowDriver::waitUntil(const std::string& what, const std::function<bool()>& ready) {
    const auto since = std::chrono::steady_clock::now();
    struct Traced {
        const std::string& what;
        std::chrono::steady_clock::time_point since;
        ~Traced() { trace("waited for " + what, since); }
    } traced{what, since};
    const auto until = since + bound_;
    while (!onScreen(ready)) {
        if (std::chrono::steady_clock::now() > until) {
            const std::string shown = onScreen([this] {
                std::string s = rt_.top() ? "form " + rt_.top()->programName() : "no form";
                if (const QWidget* box = messageBox()) s += ", message \"" + boxText(box).toStdString() + "\"";
                return s;
            });
            std::string at;
            {
                std::lock_guard<std::mutex> lock(m_);
                at = step_;
            }
            throw DriverFailure("waited in vain for " + what + " [" + at + "]; the screen shows " + shown);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// Needs no knowledge of what the input does: the mark is sent last, so once it is taken, what went
// before it has been taken too. Taken does not mean that its effects are finished, which is why
// settle() goes on waiting.
void WindowDriver::delivered() {
    const auto since = std::chrono::steady_clock::now();
    const unsigned long window = onScreen([this] { return (unsigned long)state_->markWindow->winId(); });
    if (!input_->delivered(window, int(bound_.count())))
        throw DriverFailure("the application did not take the input within " + std::to_string(bound_.count()) +
                            " ms [" + step_ + "]");
    trace("input taken", since);
}

void WindowDriver::settle() {
    // This must come before the wait. Otherwise the state from before the tap, which is still
    // settled, would satisfy the condition at once. An empty form stack counts as settled, since
    // the tap may have ended the run.
    delivered();
    waitUntil("the screen to settle", [this] {
        if (rt_.stack().empty()) return true;
        if (QWidget* box = messageBox()) return drawn(box);
        Form* top = rt_.top();
        return top && rt_.acceptsInput(*top) && drawn(topView());
    });
    check();
}

void WindowDriver::check() {
    const auto since = std::chrono::steady_clock::now();
    // The widgets are read in one go on the application's thread and only the texts leave it.
    // While a message box is up its own text is checked instead of the layout of the form below,
    // whatever the layout switch says.
    const std::vector<std::string> found = onScreen([this] {
        std::vector<std::string> out;
        if (rt_.stack().empty()) return out;
        std::vector<QWidget*> forms;
        for (Form* f : rt_.stack()) forms.push_back(host_.view(*f));
        const std::vector<QWidget*> windows = shownWindows(forms);
        if (checks_.placement)
            for (const auto& w : offScreen(windows, display_.size())) out.push_back("off the screen: " + w);
        if (QWidget* box = messageBox()) {
            for (const auto& p : messageProblems(*box)) out.push_back(p);
        } else if (FormView* v = topView(); v && checks_.layout) {
            for (const auto& p : layoutProblems(*v)) out.push_back(v->form()->programName() + ": " + p);
        }
        return out;
    });
    for (const auto& p : found) report(p);
    trace("layout checked", since);
    if (!checks_.screen) return;
    // The screen catches up with what the windows hold within a moment
    // (however long a busy machine makes it; the step's bound is one that
    // never catches up).
    std::vector<std::string> differs;
    // Each pass takes a new picture, and only the last one's differences are reported. The bound
    // counts from the start of check(), and since it is tested after the look, one comparison is
    // made even when the time is already up. With 30 s and pauses of 30 ms there are at most about
    // 1000 passes.
    for (const auto until = since + bound_;;) {
        differs = onScreen([this] {
            if (rt_.stack().empty()) return std::vector<std::string>{};
            std::vector<QWidget*> forms;
            for (Form* f : rt_.stack()) forms.push_back(host_.view(*f));
            return screenDiffers(display_, shownWindows(forms));
        });
        if (differs.empty() || std::chrono::steady_clock::now() >= until) break;
        trace("the screen differs: " + differs.front(), since);
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    for (const auto& d : differs) report("the screen shows " + d);
    trace("checked", since);
}

// Reads the widgets directly instead of through onScreen(), which on this thread would wait for
// itself. It looks once and does not retry: as long as the caller holds the thread, the windows
// cannot catch up.
void WindowDriver::checkScreenNow(const std::string& when) {
    if (!checks_.screen) return;
    std::vector<QWidget*> forms;
    for (Form* f : rt_.stack()) forms.push_back(host_.view(*f));
    for (const auto& d : screenDiffers(display_, shownWindows(forms))) report(when + ": the screen shows " + d);
}

void WindowDriver::waitForm(const std::string& program) {
    // Being on top is not enough: the form must also accept input and be exposed, or the next tap
    // could come before it is ready. No mark is sent, so this also serves for a form that opens
    // without any input.
    waitUntil("form " + program, [&] {
        Form* top = rt_.top();
        return top && top->programName() == program && rt_.acceptsInput(*top) && !messageBox() &&
               drawn(topView());
    });
    check();
}

std::string WindowDriver::waitMessage() {
    waitUntil("a message box", [this] { return drawn(messageBox()); });
    check();
    return onScreen([this] {
        QWidget* box = messageBox();
        const std::string text = box ? boxText(box).toStdString() : std::string();
        // answer() calls this again for a box the script may have waited for already; the
        // comparison notes such a box once. Boxes get into the list only through this method.
        if (box && box != state_->lastBox) {
            state_->lastBox = box;
            // Locked on the application's thread while the script's thread waits in onScreen(), so
            // callers must not hold m_ here: both threads would then stand until the bound runs
            // out.
            std::lock_guard<std::mutex> lock(m_);
            messages_.push_back(text);
        }
        return text;
    });
}

void WindowDriver::answer(const std::string& button, const std::string& expected) {
    const std::string text = waitMessage();
    if (!expected.empty() && text != expected)
        throw DriverFailure("expected the message \"" + expected + "\", the screen shows \"" + text + "\" [" +
                            step_ + "]");
    // A DriverFailure thrown inside the look travels through the future and comes out on the
    // script's thread. The given caption must be written as plain() leaves it: without access
    // marks, on one line and with single blanks.
    const QPoint at = onScreen([&] {
        QWidget* box = messageBox();
        for (QAbstractButton* b : box->findChildren<QAbstractButton*>())
            if (b->isVisible() && plain(b->text()) == QString::fromStdString(button))
                return b->mapToGlobal(b->rect().center());
        throw DriverFailure("the message \"" + text + "\" has no button " + button);
    });
    input_->click(at);
    settle();
}

QPoint WindowDriver::controlPoint(const std::string& control, int index, Drawn drawnAs) {
    return onScreen([&] {
        Form* top = rt_.top();
        FormView* v = topView();
        if (!top || !v || messageBox()) throw DriverFailure("no form takes a tap on " + control);
        if (!top->has(control, index))
            throw DriverFailure(top->programName() + " has no control " + control + "(" + std::to_string(index) + ")");
        QWidget* w = v->widgetOf(&top->c(control, index));
        // The enabled state must match in both directions: a greyed control fails click(), and an
        // enabled one fails tapGreyed().
        if (!w || !w->isVisible() || w->isEnabled() != (drawnAs == Drawn::Enabled))
            throw DriverFailure(top->programName() + "." + control + " is not shown " +
                                (drawnAs == Drawn::Enabled ? "enabled" : "greyed"));
        const QPoint p = w->mapToGlobal(w->rect().center());
        // Asks which widget really lies at the point. A child of the control is accepted, while
        // another widget, or none of the application's, counts as covered.
        QWidget* hit = QApplication::widgetAt(p);
        if (hit != w && !w->isAncestorOf(hit))
            throw DriverFailure(top->programName() + "." + control + " is covered where it is drawn");
        return p;
    });
}

void WindowDriver::click(const std::string& control, int index) {
    input_->click(controlPoint(control, index, Drawn::Enabled));
    settle();
}

void WindowDriver::tapGreyed(const std::string& control, int index) {
    input_->click(controlPoint(control, index, Drawn::Greyed));
    settle();
}

// Turns the wheel one step at a time and measures again after each, as how far a step scrolls is
// not known here. It gives up after 60 looks.
QPoint WindowDriver::rowPoint(const std::string& list, int row) {
    for (int turns = 0; turns < 60; ++turns) {
        struct Where {
            QPoint at;
            int scroll = 0;   // wheel steps still needed
        };
        const Where where = onScreen([&] {
            Form* top = rt_.top();
            FormView* v = topView();
            if (!top || !v || !top->has(list)) throw DriverFailure("no list " + list + " on the top form");
            auto* tv = qobject_cast<QTreeWidget*>(v->widgetOf(&top->c(list)));
            if (!tv || !tv->isVisible()) throw DriverFailure(list + " is not shown");
            // Rows count from 1, so row 1 is item 0; a row past the end gives null and fails by
            // name.
            QTreeWidgetItem* item = tv->topLevelItem(row - 1);
            if (!item) throw DriverFailure(list + " has no row " + std::to_string(row));
            const QRect r = tv->visualItemRect(item);
            const QRect port = tv->viewport()->rect();
            Where out;
            if (r.top() < port.top()) out.scroll = -1;
            else if (r.bottom() > port.bottom()) out.scroll = 1;
            // Aims at the middle of the first column, at least 8 pixels into the row but no
            // further than half the view. In a view 400 wide with rows starting at 0, a first
            // column of 100 gives x = 50, and one of 600 gives 200 instead of 300.
            const int x = std::min(port.width() / 2, std::max(r.left() + 8, tv->columnWidth(0) / 2));
            out.at = tv->viewport()->mapToGlobal(out.scroll ? port.center() : QPoint(x, r.center().y()));
            return out;
        });
        if (!where.scroll) return where.at;
        input_->wheel(where.at, where.scroll);
        // The wheel step must be taken before the next look, or the old position would be read and
        // one step too many sent. The full checks wait until the row has been tapped.
        delivered();
    }
    throw DriverFailure("row " + std::to_string(row) + " of " + list + " never came into sight");
}

void WindowDriver::clickRow(const std::string& list, int row) {
    input_->click(rowPoint(list, row));
    settle();
}

void WindowDriver::doubleClickRow(const std::string& list, int row) {
    input_->doubleClick(rowPoint(list, row));
    settle();
}

void WindowDriver::choose(const std::string& combo, const std::string& item) {
    click(combo);
    QAbstractItemView* popup = nullptr;
    waitUntil("the list of " + combo + " to drop down", [&] {
        FormView* v = topView();
        auto* box = v && rt_.top()->has(combo) ? qobject_cast<QComboBox*>(v->widgetOf(&rt_.top()->c(combo))) : nullptr;
        // `popup` is set and later used on the application's thread only; the script's thread
        // merely carries the pointer from one look to the next.
        popup = box ? box->view() : nullptr;
        return popup && drawn(popup->window());
    });
    const QPoint at = onScreen([&] {
        QAbstractItemModel* model = popup->model();
        for (int r = 0; r < model->rowCount(); ++r) {
            const QModelIndex i = model->index(r, 0);
            // The first match wins, so "1" would pick "10 units" if that stands before "1 unit".
            if (!model->data(i).toString().startsWith(QString::fromStdString(item))) continue;
            // Scrolling comes first, because the rectangle read next depends on the scroll
            // position.
            popup->scrollTo(i);
            return popup->viewport()->mapToGlobal(popup->visualRect(i).center());
        }
        throw DriverFailure(combo + " has no item \"" + item + "\"");
    });
    input_->click(at);
    settle();
}

void WindowDriver::key(const std::string& keys) {
    input_->key(keys);
    settle();
}

void WindowDriver::type(const std::string& text) {
    input_->type(text);
    settle();
}

std::string WindowDriver::topForm() {
    return onScreen([this] { return rt_.top() ? rt_.top()->programName() : std::string(); });
}

std::string WindowDriver::caption(const std::string& control, int index) {
    // This and the readers below need a form on top; topForm() gives an empty text when there is
    // none, so ask it first where the run may have ended.
    return onScreen([&] { return rt_.top()->c(control, index).caption; });
}

std::string WindowDriver::text(const std::string& control, int index) {
    return onScreen([&] { return rt_.top()->c(control, index).text; });
}

int WindowDriver::rowCount(const std::string& list) {
    return onScreen([&] { return rt_.top()->c(list).rowCount(); });
}

std::string WindowDriver::cell(const std::string& list, int row, int column) {
    return onScreen([&] { return rt_.top()->c(list).cell(row, column); });
}

int WindowDriver::selectedRow(const std::string& list) {
    return onScreen([&] { return rt_.top()->c(list).selectedRow; });
}

void WindowDriver::snapshot(const std::string& name) {
    std::filesystem::create_directories(pictures_);
    // Taken on the calling thread without onScreen(), so a picture of a failure does not depend on
    // the application still answering.
    display_.grab().save(QString::fromStdString((pictures_ / (name + ".png")).string()), "PNG");
}

// Takes down one layer per pass, the innermost first: a message box runs inside the loop of the
// form below it, which cannot return before the box does. The pause lets the application unwind
// before the next look. False after 20 seconds means something would not close.
bool WindowDriver::endRun() {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < until) {
        const bool ended = onScreen([this] {
            if (rt_.stack().empty()) return true;
            if (auto* box = qobject_cast<QDialog*>(messageBox())) box->reject();
            else if (FormView* v = topView(); v && v->loop) v->loop->quit();
            return false;
        });
        if (ended) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

void WindowDriver::run(const std::function<void()>& start, const std::function<void(WindowDriver&)>& script) {
    std::atomic<bool> done{false};
    // Starts before `start` opens the first form; the script's first look simply waits in the
    // queue until an event loop runs. Both parts catch exceptions, because one leaving the
    // thread's function would terminate the program.
    std::thread driver([&] {
        bool failed = false;
        try {
            script(*this);
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
            failed = true;
        }
        try {
            if (failed) snapshot("failure");
            const bool open = onScreen([this] { return !rt_.stack().empty(); });
            if (open && !failed) ADD_FAILURE() << "the script ended with forms still open [" << step_ << "]";
            if (open && !endRun()) {
                std::cerr << "the run could not be ended; the test program stops here\n";
                // With a form still open `start` may never return, so the thread could not be
                // joined in an orderly way; the process ends without running destructors.
                std::_Exit(1);
            }
        } catch (const std::exception& e) {
            std::cerr << "the run could not be ended (" << e.what() << "); the test program stops here\n";
            std::_Exit(1);
        }
        // Set before the wake-up call is posted. The other way round, the application's thread
        // could use up the event, still find `done` false and go to sleep with nothing left to
        // wake it.
        done = true;
        post([] {});   // wakes the application's thread
    });
    start();
    // The script's last looks at the screen, until it is done.
    while (!done) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    driver.join();
    // Objects handed to deleteLater() during the run are destroyed here, so that none is left over
    // for the next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace ludramek::qt::real
