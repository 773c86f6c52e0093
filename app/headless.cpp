/*
 * Lets a driver thread operate forms that run on a second thread, passing one turn between them
 * under a single mutex and condition variable. A driver call stores an action or an answer, gives
 * the turn away and sleeps; the loops in runModal and message wake, use what was stored and return
 * the turn when they next wait for input. Exceptions from the screen thread are kept as text and
 * thrown again in the driver once it has the turn. The log, the message list and the runtime
 * pointer lean on this turn-taking more than on the mutex. A runtime must be attached before
 * start, and start must precede an action on a form.
 */
#include "app/headless.h"

#include "data/text1252.h"

#include <chrono>
#include <stdexcept>

namespace ludramek {

namespace {

// Unwinds the screen thread when the host stops. Not a std::exception, so
// that the runtime's guard around procedures lets it pass.
struct Shutdown {};

const char* answerName(MsgAnswer a) {
    switch (a) {
    case MsgAnswer::Ok: return "OK";
    case MsgAnswer::Yes: return "Yes";
    case MsgAnswer::No: return "No";
    }
    return "?";
}

// A box with just OK takes Ok alone; a box with another button set takes Yes or No, but not Ok.
bool fits(MsgAnswer a, const Message& m) {
    return m.buttons == MsgButtons::Ok ? a == MsgAnswer::Ok : a != MsgAnswer::Ok;
}

// "60 s", "200 ms".
std::string spoken(std::chrono::milliseconds d) {
    // Whole seconds are said in seconds, the rest in milliseconds: 90000 gives "90 s", 1500 gives
    // "1500 ms".
    return d.count() % 1000 ? std::to_string(d.count()) + " ms" : std::to_string(d.count() / 1000) + " s";
}

// Index 0 is left out, so it reads like a control without an index; index 2 of X reads "X(2)".
std::string label(const std::string& name, int index) {
    return index ? name + "(" + std::to_string(index) + ")" : name;
}

Control& control(Form& f, const std::string& name, int index) {
    if (!f.has(name, index))
        throw std::runtime_error(f.programName() + " has no control " + label(name, index));
    return f.c(name, index);
}

} // namespace

struct HeadlessHost::Impl {
    using Clock = std::chrono::steady_clock;

    mutable std::mutex m;
    std::condition_variable cv;
    std::thread thread;
    bool screenTurn = false;   // the screen thread runs; the driver waits
    // Once set, the thread is still joinable until start or stop joins it, so running() has to
    // test both.
    bool ended = true;         // no program body is running
    bool stopping = false;
    std::function<void()> action;
    std::optional<Message> pending;
    std::optional<MsgAnswer> given;
    // Used from the front. An answer that does not fit its box is used up too, and neither start
    // nor stop empties the queue.
    std::deque<MsgAnswer> queued;
    std::vector<std::string> failures;
    // Index of the first entry of the command history that is not in the log yet.
    size_t commandsLogged = 0;
    std::chrono::milliseconds bound{90000};
    // The screen's last sign of life (a form opened or closed, a program
    // run, a redraw, a wait told) and the form it was in; the wait told
    // last, logged once.
    Clock::time_point lastSign;
    std::string lastForm;
    std::string lastWait;
    bool waitTold = false;   // the screen has told a wait (any words) since the host began

    // What the screen does every Runtime::kWaitingLookEvery while it waits
    // (lookWhileWaiting); nothing when empty. Held while it looks
    // (betweenLooks).
    std::function<void()> look;
    std::mutex looking;

    // Screen side: hands the turn to the driver and waits for the next one.
    void yieldToDriver(std::unique_lock<std::mutex>& lk) {
        screenTurn = false;
        cv.notify_all();
        const auto turn = [&] { return screenTurn || stopping; };
        // The turn is tested before each sleep, because the driver may have given it while m was
        // free during a look.
        while (!turn()) {
            if (!look) {
                cv.wait(lk);   // looks set meanwhile wake it too
                continue;
            }
            // True means the turn came or the host is stopping; false means the interval passed
            // and a look is due.
            if (cv.wait_for(lk, Runtime::kWaitingLookEvery, turn)) break;
            // Copied while m is held, since lookWhileWaiting may replace the function as soon as m
            // is free.
            const std::function<void()> now = look;
            // The look runs without m: a call back into the host, such as changed(), locks m
            // itself, and the mutex is not recursive.
            lk.unlock();
            {
                std::lock_guard<std::mutex> one(looking);
                now();
            }
            lk.lock();
        }
        // Stopping wins over a turn given at the same time. The exception unwinds the form code up
        // to the thread body in start.
        if (stopping) throw Shutdown{};
    }
    // Screen side: the screen is busy in `form` and shows it. A form that
    // opens or closes ends the wait told before.
    void sign(const std::string& form, bool formChanged) {
        std::lock_guard<std::mutex> lk(m);
        lastSign = Clock::now();
        lastForm = form;
        // With the last wait forgotten, the same words are logged again when the next form waits.
        if (formChanged) lastWait.clear();
    }
    // Driver side: hands the turn to the screen and waits until it is idle.
    // The driver never goes on beside the screen, however long it takes:
    // every wait of the system ends. A screen that gave no sign of life for
    // a whole bound stalled silently: said once it is idle again.
    void handToScreen(std::unique_lock<std::mutex>& lk) {
        screenTurn = true;
        // The count starts afresh with each step, so time the driver spent between steps is not
        // held against the screen.
        lastSign = Clock::now();
        cv.notify_all();
        std::optional<std::string> stalledIn;
        // The deadline is worked out again on each pass. With a bound of 90 s, a sign 60 s into
        // the step moves it to 150 s.
        while (!cv.wait_until(lk, lastSign + bound, [&] { return !screenTurn; })) {
            if (Clock::now() - lastSign < bound) continue;   // a sign came meanwhile
            // Kept now, because a later sign may name another form before the screen is idle.
            stalledIn = lastForm;
            cv.wait(lk, [&] { return !screenTurn; });
            break;
        }
        // Thrown only with the turn back. It leaves the calling method before throwFailures, so a
        // stall is reported ahead of failures gathered in the same step.
        if (stalledIn)
            throw std::runtime_error("the screen was busy for more than " + spoken(bound) + " without a word" +
                                     (stalledIn->empty() ? "" : " in " + *stalledIn));
    }
    // The caller holds m. Two failures "a" and "b" become one exception "a; b", and the list is
    // emptied so that the next step does not report them again.
    void throwFailures(std::unique_lock<std::mutex>&) {
        if (failures.empty()) return;
        std::string text;
        for (const std::string& f : failures) text += (text.empty() ? "" : "; ") + f;
        failures.clear();
        throw std::runtime_error(text);
    }
    // Locks m itself, so it must not be called with m held; message(), which holds it, adds to the
    // list directly.
    void fail(const std::string& what) {
        std::lock_guard<std::mutex> lk(m);
        failures.push_back(what);
    }
};

HeadlessHost::HeadlessHost() : impl_(std::make_unique<Impl>()) {}

HeadlessHost::~HeadlessHost() { stop(); }

// Wakes the screen out of its wait and joins the thread. A procedure that is busy is not
// interrupted: it unwinds when it next waits. A second call finds no thread to join and returns.
void HeadlessHost::stop() {
    Impl& s = *impl_;
    {
        std::lock_guard<std::mutex> lk(s.m);
        if (!s.thread.joinable()) return;
        if (!s.ended) {
            s.stopping = true;
            s.cv.notify_all();
        }
    }
    // Joined without m, because the thread needs m to leave its wait and to mark itself ended.
    s.thread.join();
    std::lock_guard<std::mutex> lk(s.m);
    // Cleared only after the join; left set, it would unwind the next program at its first wait.
    s.stopping = false;
    s.pending.reset();
    s.given.reset();
}

void HeadlessHost::runtimeGoing(Runtime& rt) {
    // A runtime other than the attached one is ignored, so a program that is running goes on.
    if (rt_ != &rt) return;
    // A runtime that goes on the screen thread itself (made by a program
    // body) ends with that body.
    if (impl_->thread.get_id() != std::this_thread::get_id()) stop();
    rt_ = nullptr;
}

void HeadlessHost::setIdleBound(std::chrono::milliseconds bound) { impl_->bound = bound; }

bool HeadlessHost::looksWhileWaiting() const {
    std::lock_guard<std::mutex> lk(impl_->m);
    return impl_->look != nullptr;
}

// The notify matters when the screen already sleeps without a time limit: it wakes, finds the
// function and starts its timed looks.
void HeadlessHost::lookWhileWaiting(bool on) {
    std::lock_guard<std::mutex> lk(impl_->m);
    impl_->look = nullptr;
    if (on) impl_->look = [this] {
        if (rt_) rt_->whileWaiting();
    };
    impl_->cv.notify_all();
}

// A look under way ends before fn starts, and one that falls due waits until fn returns. Calling
// this again from within fn would lock the same mutex twice.
void HeadlessHost::betweenLooks(const std::function<void()>& fn) {
    std::lock_guard<std::mutex> one(impl_->looking);
    fn();
}

void HeadlessHost::start(const std::string& programName) {
    start([this, programName] { rt_->openForm(programName); });
}

void HeadlessHost::start(std::function<void()> body) {
    if (!rt_) throw std::logic_error("HeadlessHost: no runtime attached");
    Impl& s = *impl_;
    std::unique_lock<std::mutex> lk(s.m);
    // A program that ended by itself leaves a joinable thread, and assigning a new std::thread
    // over it would terminate the process.
    if (s.thread.joinable()) {
        if (!s.ended) throw std::runtime_error("a program is already running");
        lk.unlock();
        s.thread.join();
        lk.lock();
    }
    s.ended = false;
    s.failures.clear();
    s.screenTurn = true;
    // The driver still holds m here, so the thread cannot pass its first lock until handToScreen
    // sleeps, by which time the turn and the starting sign are set.
    s.thread = std::thread([this, body = std::move(body)] {
        Impl& st = *impl_;
        {
            std::unique_lock<std::mutex> l(st.m);
            st.cv.wait(l, [&] { return st.screenTurn || st.stopping; });
        }
        try {
            // Shutdown is swallowed because stop() is no failure. Other exceptions go to the log
            // and to the failures that the waiting driver throws.
            rt_->runAsPress(body);
        } catch (const Shutdown&) {
        } catch (const std::exception& e) {
            log.push_back(std::string("error: ") + e.what());
            st.fail(e.what());
        } catch (...) {
            log.push_back("error: unknown failure");
            st.fail("unknown failure");
        }
        // The end and the return of the turn are set under one lock, so the driver cannot wake to
        // an idle screen that still counts as running.
        std::lock_guard<std::mutex> l(st.m);
        st.ended = true;
        st.screenTurn = false;
        st.cv.notify_all();
    });
    s.handToScreen(lk);
    lk.unlock();
    // Commands are logged before failures are thrown, so the log has them even when start then
    // throws.
    syncCommands();
    lk.lock();
    s.throwFailures(lk);
}

bool HeadlessHost::running() const {
    std::lock_guard<std::mutex> lk(impl_->m);
    return impl_->thread.joinable() && !impl_->ended;
}

// Common path of the actions on forms: check that the screen can take one, store it, give the turn
// away and wait, then throw what failed.
void HeadlessHost::perform(std::function<void(Runtime&, Form&)> action) {
    Impl& s = *impl_;
    std::unique_lock<std::mutex> lk(s.m);
    if (!s.thread.joinable() || s.ended) throw std::runtime_error("no program is running");
    // The loop in message() looks only for an answer, so an action stored now would stay unused
    // until some form loop took it later.
    if (s.pending) throw std::runtime_error("a message box waits for its answer: " + s.pending->text);
    Form* f = rt_->top();
    if (!f) throw std::runtime_error("no form is open");
    s.failures.clear();
    // Errors are caught around the action, so they reach the driver without unwinding the form's
    // loop, and the form stays open. Shutdown is not a std::exception and passes through.
    s.action = [this, action = std::move(action), f] {
        try {
            action(*rt_, *f);
        } catch (const std::exception& e) {
            impl_->fail(e.what());
        }
    };
    s.handToScreen(lk);
    lk.unlock();
    syncCommands();
    lk.lock();
    s.throwFailures(lk);
}

void HeadlessHost::click(const std::string& name, int index) {
    perform([=](Runtime& rt, Form& f) {
        // Called for its check alone: an unknown name becomes an error that names the form.
        control(f, name, index);
        rt.click(f, name, index);
    });
}

void HeadlessHost::type(const std::string& name, const std::string& utf8Text) {
    perform([=](Runtime& rt, Form& f) {
        Control& c = control(f, name, 0);
        if (!c.canFocus() || !c.enabled || !c.visible)
            throw std::runtime_error(f.programName() + ": " + name + " cannot take the focus");
        rt.moveFocus(f, &c);
        // One key press per character of code page 1252: "ñ" is two bytes in UTF-8 but a single
        // press here.
        for (unsigned char ch : utf8ToCp1252(utf8Text)) {
            // A key procedure may move the focus or leave the form unable to take input; the
            // remaining characters are then dropped. If the "2" of "123" moves the focus, the "3"
            // is not sent.
            if (!rt.acceptsInput(f) || f.focus_ != &c) break;
            rt.keyPress(f, ch);
        }
    });
}

void HeadlessHost::clear(const std::string& name, int index) {
    perform([=](Runtime& rt, Form& f) {
        Control& c = control(f, name, index);
        rt.moveFocus(f, &c);
        // Checked after the focus move, which can change what the form accepts. Text that is
        // already empty raises no Change event.
        if (!rt.acceptsInput(f) || c.readOnly || c.text.empty()) return;
        c.text.clear();
        rt.dispatch(f, name, index, Event::Change);
    });
}

void HeadlessHost::key(int keyCode, bool ctrl) {
    perform([=](Runtime& rt, Form& f) { rt.keyPress(f, keyCode, ctrl); });
}

bool HeadlessHost::accessKey(char letter) {
    // The action may still be running (a form it opened waits for input)
    // when the driver goes on: what it reports is decided before it runs.
    auto pressed = std::make_shared<bool>(false);
    // The lambda holds its own copy of the shared pointer, so the flag outlives this call if the
    // action is still running when the driver returns.
    perform([=](Runtime& rt, Form& f) {
        const char key = upper1252(letter);
        for (Control* c : f.controls())
            if (c->enabled && c->visible && c->accessKey() == key &&
                (c->kind() == ControlKind::Button || c->kind() == ControlKind::Option ||
                 c->kind() == ControlKind::Check))
                *pressed = rt.acceptsInput(f);
        rt.accessKey(f, letter);
    });
    return *pressed;
}

void HeadlessHost::focus(const std::string& name, int index) {
    perform([=](Runtime& rt, Form& f) {
        Control& c = control(f, name, index);
        if (!c.canFocus() || !c.enabled || !c.visible)
            throw std::runtime_error(f.programName() + ": " + label(name, index) + " cannot take the focus");
        rt.moveFocus(f, &c);
    });
}

bool HeadlessHost::tick(const std::string& timer, int index) {
    Form* owner = nullptr;
    if (rt_) {
        const std::vector<Form*>& stack = rt_->stack();
        // Walked from the end of the stack, which is the top form, so the uppermost form with that
        // timer wins.
        for (auto it = stack.rbegin(); it != stack.rend() && !owner; ++it)
            if ((*it)->has(timer, index)) owner = *it;
    }
    if (!owner) throw std::runtime_error("no open form has a timer " + label(timer, index));
    // Returned here because perform would throw for an open box, while a timer held off is a
    // normal result.
    if (pendingMessage()) return false;          // a procedure waits for its answer
    auto ran = std::make_shared<bool>(false);
    perform([=](Runtime& rt, Form&) {
        // Worked out before the tick, since the timer's procedure may itself switch the timer off
        // or change its interval.
        const Control& c = owner->c(timer, index);
        *ran = rt.acceptsInput(*owner) && c.kind() == ControlKind::Timer && c.enabled && c.interval > 0 &&
               owner->handler(timer, Event::Timer);
        rt.tick(*owner, timer, index);
    });
    return *ran;
}

void HeadlessHost::rowClick(const std::string& list, int row) {
    perform([=](Runtime& rt, Form& f) {
        Control& c = control(f, list, 0);
        // Rows count from 1, so an empty list refuses every row.
        if (row < 1 || row > c.rowCount())
            throw std::runtime_error(list + " has no row " + std::to_string(row) + " (" +
                                     std::to_string(c.rowCount()) + " rows)");
        rt.rowClick(f, list, row);
    });
}

void HeadlessHost::doubleClick(const std::string& list, int row) {
    perform([=](Runtime& rt, Form& f) {
        Control& c = control(f, list, 0);
        if (row < 1 || row > c.rowCount())
            throw std::runtime_error(list + " has no row " + std::to_string(row) + " (" +
                                     std::to_string(c.rowCount()) + " rows)");
        rt.doubleClick(f, list, row);
    });
}

void HeadlessHost::headerClick(const std::string& list, int column) {
    perform([=](Runtime& rt, Form& f) {
        Control& c = control(f, list, 0);
        const int columns = int(c.def().columns.size());
        // A list that declares no columns has no upper limit here; just numbers below 1 are
        // refused.
        if (column < 1 || (columns && column > columns))
            throw std::runtime_error(list + " has no column " + std::to_string(column));
        rt.headerClick(f, list, column);
    });
}

void HeadlessHost::select(const std::string& name, int itemIndex) {
    perform([=](Runtime& rt, Form& f) {
        Control& c = control(f, name, 0);
        // Indexes count from 0 and -1 selects nothing, but the message counts from 1: index 5
        // among 5 items reads "has no item 6 (5 items)".
        if (itemIndex < -1 || itemIndex >= int(c.items.size()))
            throw std::runtime_error(name + " has no item " + std::to_string(itemIndex + 1) + " (" +
                                     std::to_string(c.items.size()) + " items)");
        rt.select(f, name, 0, itemIndex);
    });
}

void HeadlessHost::setDate(const std::string& calendar, int day, int month, int year) {
    perform([=](Runtime& rt, Form& f) {
        Control& c = control(f, calendar, 0);
        if (c.kind() != ControlKind::Calendar) throw std::runtime_error(calendar + " is not a calendar");
        rt.setDate(f, calendar, day, month, year);
    });
}

void HeadlessHost::closeWindow() {
    perform([=](Runtime& rt, Form& f) { rt.closeBox(f); });
}

void HeadlessHost::answerNext(MsgAnswer a) {
    std::lock_guard<std::mutex> lk(impl_->m);
    impl_->queued.push_back(a);
}

// The pointer leads into the host's own state and stops being valid once the box is answered or
// the host stops.
const Message* HeadlessHost::pendingMessage() const {
    std::lock_guard<std::mutex> lk(impl_->m);
    return impl_->pending ? &*impl_->pending : nullptr;
}

void HeadlessHost::answer(MsgAnswer a) {
    Impl& s = *impl_;
    std::unique_lock<std::mutex> lk(s.m);
    if (!s.pending) throw std::runtime_error("no message box waits for an answer");
    // Tested before the turn is given, so a wrong answer leaves the box waiting and another can be
    // tried.
    if (!fits(a, *s.pending))
        throw std::runtime_error(std::string("the message box has no button ") + answerName(a) + ": " +
                                 s.pending->text);
    s.failures.clear();
    s.given = a;
    s.handToScreen(lk);
    lk.unlock();
    syncCommands();
    lk.lock();
    s.throwFailures(lk);
}

Form* HeadlessHost::top() const { return rt_ ? rt_->top() : nullptr; }

Form* HeadlessHost::find(const std::string& programName) const {
    if (!rt_) return nullptr;
    // Only the name asked for is put in capitals. The search runs from the bottom of the stack, so
    // of two forms with one name the lower is returned.
    const std::string key = upper1252(programName);
    for (Form* f : rt_->stack())
        if (f->programName() == key) return f;
    return nullptr;
}

std::vector<std::string> HeadlessHost::openForms() const {
    std::vector<std::string> out;
    if (rt_)
        for (Form* f : rt_->stack()) out.push_back(f->programName());
    return out;
}

void HeadlessHost::syncCommands() {
    if (!rt_) return;
    const auto& history = rt_->commands().history();
    // The counter is advanced by reference: at 3 with 5 entries in the history, it logs entries 3
    // and 4 and stays at 5. The screen's callbacks call this before their own entry, which keeps
    // the log in order.
    for (size_t& i = impl_->commandsLogged; i < history.size(); ++i) log.push_back("run: " + history[i]);
}

void HeadlessHost::formOpened(Form& f) {
    syncCommands();
    log.push_back("open " + f.programName());
    impl_->sign(f.programName(), true);
}

void HeadlessHost::formClosed(Form& f) {
    syncCommands();
    log.push_back("close " + f.programName());
    impl_->sign(f.programName(), true);
}

void HeadlessHost::changed(Form& f) { impl_->sign(f.programName(), false); }

void HeadlessHost::waiting(Form& f, const std::string& what) {
    syncCommands();
    // Comes before the lock below, because sign locks m itself.
    impl_->sign(f.programName(), false);
    std::lock_guard<std::mutex> lk(impl_->m);
    // An empty text is a sign of life but does not release awaitWaitTold.
    if (!what.empty() && !impl_->waitTold) {
        impl_->waitTold = true;
        impl_->cv.notify_all();
    }
    if (what == impl_->lastWait) return;
    impl_->lastWait = what;
    log.push_back("wait: " + what);
}

bool HeadlessHost::awaitWaitTold(std::chrono::milliseconds bound) {
    std::unique_lock<std::mutex> lk(impl_->m);
    // A wait told before the call counts, so this can return true at once.
    return impl_->cv.wait_for(lk, bound, [this] { return impl_->waitTold; });
}

// Runs one form's input loop. A form opened by an action loops in a nested call here, so the outer
// action stays unfinished while the driver works on the inner form. When a form closes, its opener
// goes on with the turn still on the screen's side.
void HeadlessHost::runModal(Form& f) {
    Impl& s = *impl_;
    std::unique_lock<std::mutex> lk(s.m);
    while (!f.isClosed()) {
        s.yieldToDriver(lk);
        // Taken out and cleared before it runs; a nested loop reads the same field and would
        // otherwise find it again.
        std::function<void()> action = std::move(s.action);
        s.action = nullptr;
        if (!action) continue;
        // The action runs without m, because what it reports through sign, fail or message() locks
        // m.
        lk.unlock();
        action();
        lk.lock();
    }
}

MsgAnswer HeadlessHost::message(const Message& m) {
    syncCommands();
    log.push_back("message: " + m.text);
    messages.push_back(m);
    Impl& s = *impl_;
    std::unique_lock<std::mutex> lk(s.m);
    if (!s.queued.empty()) {
        const MsgAnswer a = s.queued.front();
        s.queued.pop_front();
        if (fits(a, m)) return a;
        // The box is not answered by this: it goes on to wait below, so the driver's step throws
        // and the box is still pending.
        s.failures.push_back(std::string("the queued answer ") + answerName(a) +
                             " does not fit the message box: " + m.text);
    }
    s.pending = m;
    s.given.reset();
    while (!s.given) s.yieldToDriver(lk);
    const MsgAnswer a = *s.given;
    s.pending.reset();
    s.given.reset();
    return a;
}

// Recorded twice: in the log for good, and in the failures so that the driver's current step
// throws it.
void HeadlessHost::procedureFailed(Form& f, const std::string& what) {
    const std::string text = f.programName() + ": " + what;
    log.push_back("error: " + text);
    impl_->fail(text);
}

} // namespace ludramek
