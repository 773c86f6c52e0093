/*
 * Keeps the open forms on a stack and drives them: opening one attaches its slot and shared items,
 * runs its opened procedure and then stays in the host's modal loop until the form is closed. User
 * actions come in through calls such as click and keyPress, which test acceptsInput, move the
 * focus where needed and end in run, where the bound procedure is executed. A close asked for
 * meanwhile waits until no procedure of that form is under way; finishClose then pops it. Since a
 * procedure may close forms or disable controls, state is tested again after it.
 */
#include "app/runtime.h"

#include "app/session.h"
#include "data/record.h"
#include "data/record_read.h"
#include "data/store.h"
#include "data/text1252.h"

#include <algorithm>
#include <future>
#include <cctype>
#include <stdexcept>

namespace ludramek {

namespace {

std::string trimmed(std::string_view s) { return std::string(trim(s)); }

const char* eventName(Event ev) {
    switch (ev) {
    case Event::Opened: return "Opened";
    case Event::CloseRequest: return "CloseRequest";
    case Event::Closed: return "Closed";
    case Event::Click: return "Click";
    case Event::KeyPress: return "KeyPress";
    case Event::Change: return "Change";
    case Event::GotFocus: return "GotFocus";
    case Event::LostFocus: return "LostFocus";
    case Event::Timer: return "Timer";
    case Event::RowClick: return "RowClick";
    case Event::DoubleClick: return "DoubleClick";
    case Event::Selection: return "Selection";
    case Event::HeaderClick: return "HeaderClick";
    }
    return "?";
}

bool isFormEvent(Event ev) {
    return ev == Event::Opened || ev == Event::CloseRequest || ev == Event::Closed;
}

// Counts a procedure of a form as running for its whole extent, also when it
// is left by an exception.
struct Running {
    Form& f;
    int& depth;
    // While running_ is above zero acceptsInput refuses the form, and a close asked for is put
    // off.
    Running(Form& form, int& d) : f(form), depth(d) { ++f.running_; ++depth; }
    ~Running() { --f.running_; --depth; }
};

// A press of the person at the screen, for its whole extent (the close it
// asked for included), when the procedure begins one (app/kept_work.h).
struct Press {
    KeptWork& kept;
    bool began;
    // Taken once at the start: a procedure run inside another one's press finds none to begin, so
    // its end leaves the outer press going.
    explicit Press(KeptWork& k) : kept(k), began(k.procedureRuns()) {}
    ~Press() {
        if (began) kept.pressEnds();
    }
};

// A screen waiting for input over the ones below it, until it has closed.
struct ScreenWaits {
    KeptWork& kept;
    explicit ScreenWaits(KeptWork& k) : kept(k) { kept.screenWaits(); }
    ~ScreenWaits() { kept.screenClosed(); }
};

// Number of characters of UTF-8 text.
size_t characters(const std::string& utf8) {
    size_t n = 0;
    // Bytes of the form 10xxxxxx continue a character and are not counted: "ñ" is C3 B1, two bytes
    // but one character.
    for (unsigned char ch : utf8) if ((ch & 0xC0) != 0x80) ++n;
    return n;
}

void dropLastCharacter(std::string& utf8) {
    while (!utf8.empty()) {
        unsigned char ch = static_cast<unsigned char>(utf8.back());
        utf8.pop_back();
        // Continuation bytes are removed until the character's first byte has gone too: for "ñ" B1
        // goes, the loop runs on, C3 goes and it stops.
        if ((ch & 0xC0) != 0x80) break;
    }
}

} // namespace

void Host::procedureFailed(Form& f, const std::string& what) {
    Message m;
    m.text = "Error interno en " + f.programName() + ": " + what;
    m.title = "Ludramek";
    m.icon = MsgIcon::Stop;
    // This is the host's own message, not Runtime::message, so no words about kept work are put
    // into it.
    message(m);
}

// ---------------------------------------------------------------- registry

FormRegistry& FormRegistry::instance() {
    // Built at the first call, so forms may register at any point of the start-up.
    static FormRegistry registry;
    return registry;
}

void FormRegistry::add(const std::string& programName, FormFactory f) {
    std::string key = upper1252(trimmed(programName));
    for (auto& entry : forms_) {
        // A name registered twice keeps one entry, with the later factory; keys are trimmed and
        // upper case, as make looks them up.
        if (entry.first == key) { entry.second = std::move(f); return; }
    }
    forms_.emplace_back(std::move(key), std::move(f));
}

std::unique_ptr<Form> FormRegistry::make(const std::string& programName) const {
    std::string key = upper1252(trimmed(programName));
    for (const auto& entry : forms_)
        if (entry.first == key) return entry.second();
    return nullptr;
}

std::vector<std::string> FormRegistry::names() const {
    std::vector<std::string> out;
    for (const auto& entry : forms_) out.push_back(entry.first);
    std::sort(out.begin(), out.end());
    return out;
}

// ---------------------------------------------------------------- runtime

Runtime::Runtime(Host& host, Store& store, Session& session, const Clock& clock,
                 const PathResolver& paths, CommandRunner& commands)
    : host_(host), store_(store), session_(session), clock_(clock), paths_(paths),
      commands_(commands) {}

// The body runs before any member is destroyed, so the host can still end its forms while the
// stack and the bound items exist.
Runtime::~Runtime() { host_.runtimeGoing(*this); }

void Runtime::Programs::tell() {
    if (Form* f = rt_.top()) rt_.host_.runsProgram(*f);
}

// The notice left in the store shares this pointer's holder, not the runtime itself; the
// destructor sets the pointer to null, and a notice called later finds no runtime and does
// nothing.
Runtime::StoreWaits::StoreWaits(Runtime& rt) : runtime_(std::make_shared<Runtime*>(&rt)) {
    rt.store_.setWaitNotice([runtime = runtime_](const std::string& what) {
        Runtime* rt = *runtime;
        // An empty text only asks for a redraw; any other is passed on as what the top form waits
        // for.
        if (Form* f = rt ? rt->top() : nullptr) what.empty() ? rt->host_.changed(*f) : rt->host_.waiting(*f, what);
    });
}

CommandResult Runtime::Programs::run(const CommandSpec& command, bool wait, std::chrono::milliseconds bound) {
    tell();
    // A program not waited for is told once, at its start, since its end is not seen here.
    if (!wait) return rt_.commands_.run(command, false, bound);
    CommandResult r = looking([&] { return rt_.commands_.run(command, true, bound); });
    tell();
    return r;
}

CommandResult Runtime::Programs::runLine(const std::string& line, bool wait, std::chrono::milliseconds bound) {
    tell();
    if (!wait) return rt_.commands_.runLine(line, false, bound);
    CommandResult r = looking([&] { return rt_.commands_.runLine(line, true, bound); });
    tell();
    return r;
}

// A program waited for runs beside the screen's thread, which looks at the
// store's holds meanwhile as it does while a screen waits for its person: a
// slow kitchen printer or fiscal program keeps no hold lapsed longer than a
// look's interval.
CommandResult Runtime::Programs::looking(const std::function<CommandResult()>& run) {
    // Without looks there is nothing to do meanwhile, so the program is run on the calling thread.
    if (!rt_.host_.looksWhileWaiting()) return run();
    // The callable refers to the caller's command and line, which stay alive because this function
    // does not return before the program has ended; even on an exception the future's destructor
    // waits for it.
    std::future<CommandResult> ended = std::async(std::launch::async, run);
    while (ended.wait_for(kWaitingLookEvery) != std::future_status::ready) rt_.whileWaiting();
    // An exception thrown by the runner on the other thread is thrown again here, and so reaches
    // the procedure that asked for the program.
    return ended.get();
}

bool Runtime::openForm(const std::string& name) {
    std::unique_ptr<Form> form = FormRegistry::instance().make(name);
    if (!form) {
        message("Pantalla no disponible: " + upper1252(trimmed(name)), "Ludramek", MsgIcon::Exclamation);
        return false;
    }
    openForm(std::move(form));
    return true;
}

void Runtime::openForm(std::unique_ptr<Form> owned) {
    const CallKind* kind = owned->callKind();
    // A form of no call kind runs without a slot. For the others a fresh slot is made, which must
    // outlive runCall because the form keeps using it until it has closed.
    if (!kind) return runCall(*owned, nullptr, OpenedBy::Name);
    std::unique_ptr<CallSlot> slot = kind->fresh();
    runCall(*owned, slot.get(), OpenedBy::Name);
}

bool Runtime::callForm(std::string_view programName, CallSlot& slot) {
    const std::string name(programName);
    std::unique_ptr<Form> form = FormRegistry::instance().make(name);
    if (!form) {
        message("Pantalla no disponible: " + upper1252(trimmed(name)), "Ludramek", MsgIcon::Exclamation);
        return false;
    }
    // Kinds are compared by address, so each kind must be one single object. The check comes
    // before the form is shown, leaving nothing to undo when it throws.
    if (const CallKind* kind = form->callKind(); kind && kind != &slot.kind())
        throw std::logic_error(form->programName() + " answers " + std::string(kind->name) + ", not " +
                               std::string(slot.kind().name));
    runCall(*form, &slot, OpenedBy::Call);
    return true;
}

// The form runs with its slot attached (none: a form of no call kind), and
// the members it binds to shared items attached to their one value while
// it is open (app/shared_items.h).
void Runtime::runCall(Form& f, CallSlot* slot, OpenedBy opened) {
    if (slot) f.attachCall(slot);
    // Bound before show, so that the opened procedure already finds its members attached. The
    // items go in the order of the stack, one entry for each form run here.
    bound_.push_back({&f, boundItems(session_, f, slot, opened)});
    // Closed, or left by an exception: each member keeps what it reads now.
    struct Detach {
        std::vector<BoundForm>& bound;
        ~Detach() {
            // Forms opened from this one have pushed and popped their own entries by now, so the
            // last entry is this form's.
            for (const BoundItem& b : bound.back().items) b.binding->detach(b.owner);
            bound.pop_back();
        }
    } detach{bound_};
    show(f);
}

std::string Runtime::item(const SessionItem& item) { return item.get(session_); }

std::optional<std::string> Runtime::setItem(const SessionItem& item, std::string_view value) {
    return item.set(session_, value, stack_);
}

std::optional<std::string> Runtime::incoherence() const {
    for (const BoundForm& f : bound_)
        if (auto why = disagreement(session_, f.items)) return f.form->programName() + ": " + *why;
    return std::nullopt;
}

void Runtime::show(Form& f) {
    f.attach(this);
    // The form below loses its focus before the new one is pushed, so its lost focus procedure
    // still runs with it on top.
    if (Form* below = top()) leaveFocus(*below);
    stack_.push_back(&f);
    // A form left by an exception (or by a host that gave up on it) is taken
    // off the stack without further events.
    struct Abandon {
        Runtime& rt;
        Form& f;
        ~Abandon() { if (!f.isClosed()) rt.abandon(f); }
    } guard{*this, f};

    host_.formOpened(f);
    // Set only after the host has been told of the form, so acceptsInput refuses any action that
    // arrives before that.
    f.opened_ = true;
    EventArgs args;
    run(f, "", 0, Event::Opened, args);
    // The opened procedure may have asked to close; run has then finished the close already, and
    // the modal loop must not start.
    if (f.isClosed()) return;
    // A focus chosen by the opened procedure stands; the first tab stop is only taken when there
    // is none.
    if (!f.focus_ && !f.closing_) focusFirst(f);
    if (f.isClosed()) return;
    // Declared after the opened procedure, so only the modal loop counts as waiting for input.
    const ScreenWaits waits(kept_);
    host_.runModal(f);
}

void Runtime::abandon(Form& f) {
    f.markClosed();
    f.focus_ = nullptr;
    stack_.erase(std::remove(stack_.begin(), stack_.end(), &f), stack_.end());
    host_.formClosed(f);
}

void Runtime::finishClose(Form& f) {
    // Only the top form can close, and only once: closing_ turns away a second close asked for by
    // the close procedures themselves.
    if (f.isClosed() || f.closing_ || top() != &f) return;
    f.closing_ = true;
    EventArgs request;
    run(f, "", 0, Event::CloseRequest, request);
    if (request.cancel && !f.isClosed()) {
        f.closing_ = false;
        // The wish to close is dropped with the refusal; left standing, the next procedure of the
        // form to end would raise the close request again.
        f.clearCloseAsked();
        return;
    }
    if (f.isClosed()) return;
    EventArgs closed;
    // The form is still on the stack here, so a form or message opened by its closed procedure
    // appears above it.
    run(f, "", 0, Event::Closed, closed);
    if (f.isClosed()) return;
    f.markClosed();
    f.focus_ = nullptr;
    f.closing_ = false;
    stack_.erase(std::remove(stack_.begin(), stack_.end(), &f), stack_.end());
    host_.formClosed(f);
    if (Form* t = top()) {
        restoreFocus(*t);
        // The form below may have been asked to close while it was covered. If one of its
        // procedures still runs, such as the one that opened this form, run closes it when that
        // procedure returns.
        if (t->closeAsked() && t->running_ == 0) finishClose(*t);
    }
}

void Runtime::whileWaiting() { store_.renewLapsedHolds(); }

void Runtime::runAsPress(const std::function<void()>& body) {
    const Press press(kept_);
    body();
}

MsgAnswer Runtime::message(const Message& m) {
    // A message that tells a store fault takes one of three ways: not shown, when the cause and
    // its own words were told before; shown with only its own words, when just the cause was;
    // otherwise recorded as told and shown below, with any kept work.
    if (const std::optional<StoreFault> fault = storeFaultTold(m.text)) {
        const std::string own = storeFaultOwnWords(m.text);
        const bool toldBefore = kept_.toldAlready(*fault);
        if (toldBefore && (own.empty() || kept_.saidAlready(own)))
            return m.buttons == MsgButtons::Ok ? MsgAnswer::Ok : m.defaultAnswer;
        kept_.told(*fault, own);
        if (toldBefore) {
            // The cause was told: only what this message alone has to say.
            Message rest = m;
            rest.text = own;
            rest.given = m.text;
            return host_.message(rest);
        }
    }
    // Reached by messages without a fault and by the first telling of one.
    const std::string words = kept_.words();
    if (words.empty()) return host_.message(m);
    Message told = m;
    told.text = toldWithKept(m.text, words);
    return host_.message(told);
}

MsgAnswer Runtime::message(const std::string& text, const std::string& title, MsgIcon icon) {
    Message m;
    m.text = text;
    m.title = title;
    m.icon = icon;
    return message(m);
}

bool Runtime::ask(const std::string& text, const std::string& title, bool defaultYes) {
    Message m;
    m.text = text;
    m.title = title;
    m.icon = MsgIcon::Question;
    m.buttons = MsgButtons::YesNo;
    m.defaultAnswer = defaultYes ? MsgAnswer::Yes : MsgAnswer::No;
    // Any answer but Yes counts as no.
    return message(m) == MsgAnswer::Yes;
}

// Runs the procedure bound to (control, event), if any, with no rule but
// that the form is not closed; afterwards a close asked for while it ran
// takes effect, once no procedure of the form runs any more.
bool Runtime::run(Form& f, const std::string& control, int index, Event ev, EventArgs& args) {
    if (f.isClosed()) return false;
    // No bound procedure means false and no redraw; callers that return this result report whether
    // a procedure ran, not whether the action was accepted.
    const Procedure* bound = f.handler(control, ev);
    if (!bound) return false;
    // Declared ahead of the inner block so that it outlives the close at the end of this function.
    const Press press(kept_);
    // Run from a copy, so the function object stays whole if the form's handlers are changed while
    // it runs.
    Procedure procedure = *bound;
    args.index = index;
    {
        Running running(f, depth_);
        try {
            procedure(args);
        } catch (const FieldOverflow& e) {
            // A value too large for its field stops the step before it is
            // stored (its unit of work undone as it unwinds); the user hears
            // which field.
            message(e.what(), "Ludramek", MsgIcon::Stop);
        } catch (const std::exception& e) {
            // Names the place for the report: control CMD with index 2 gives "CMD(2) Click: " and
            // the reason, while an event of the form itself gives "form Opened: ".
            std::string where = control.empty() ? std::string("form") : control;
            if (index) where += "(" + std::to_string(index) + ")";
            host_.procedureFailed(f, where + " " + eventName(ev) + ": " + e.what());
        }
    }
    host_.changed(f);
    // The block above has ended, so this procedure is no longer counted. In a procedure run from
    // inside another of the same form the count is still 1 or more, and the close is left to the
    // outer one.
    if (f.running_ == 0 && f.closeAsked() && !f.closing_ && !f.isClosed()) finishClose(f);
    return true;
}

bool Runtime::acceptsInput(const Form& f) const {
    return f.opened_ && !f.isClosed() && !f.closing_ && top() == &f && f.running_ == 0;
}

bool Runtime::deliver(Form& f, Control& c, Event ev, EventArgs& args) {
    return run(f, c.name(), c.index(), ev, args);
}

bool Runtime::dispatch(Form& f, const std::string& control, int index, Event ev, EventArgs& args) {
    // The form's own events are refused here, since raising them from outside would run the close
    // procedures without closing anything.
    if (isFormEvent(ev) || !acceptsInput(f)) return false;
    if (!control.empty()) {
        if (!f.has(control, index)) return false;
        Control& c = f.c(control, index);
        // Lost focus is let through because a control can be disabled or hidden while it holds the
        // focus.
        if (ev != Event::LostFocus && (!c.enabled || !c.visible)) return false;
        if (ev == Event::Timer && (c.kind() != ControlKind::Timer || c.interval <= 0)) return false;
    }
    return run(f, control, index, ev, args);
}

bool Runtime::dispatch(Form& f, const std::string& control, int index, Event ev) {
    EventArgs args;
    return dispatch(f, control, index, ev, args);
}

// ---------------------------------------------------------------- focus

void Runtime::moveFocus(Form& f, Control* to) {
    if (!to || f.isClosed() || f.closing_) return;
    if (!to->canFocus() || !to->enabled || !to->visible) return;
    if (top() != &f) {           // back when the forms above it have closed
        // Only remembered: restoreFocus gives the control the focus once this form is on top
        // again.
        f.restoreFocus_ = to;
        return;
    }
    if (f.changingFocus_) {      // asked for by a focus procedure: after it
        // The last request wins; the loop below, already running further up the call stack, takes
        // it up after the current procedures.
        f.pendingFocus_ = to;
        return;
    }
    f.changingFocus_ = true;
    struct Reset {
        Form& f;
        // Also cleared when an exception leaves the loop; otherwise each later move would be
        // queued as pending and never made.
        ~Reset() { f.changingFocus_ = false; f.pendingFocus_ = nullptr; }
    } reset{f};
    Control* target = to;
    // Follows requests made by the focus procedures. Moving from A to B while A's lost focus sends
    // the focus back to A runs lost A, got B, lost B, got A. The bound of 8 rounds ends two
    // controls that keep sending the focus to each other.
    for (int round = 0; target && round < 8; ++round) {
        f.pendingFocus_ = nullptr;
        if (target == f.focus_) break;
        Control* old = f.focus_;
        // Set before the lost focus runs, so that procedure already sees the new control as the
        // focused one.
        f.focus_ = target;
        EventArgs lost;
        if (old) run(f, old->name(), old->index(), Event::LostFocus, lost);
        if (f.isClosed() || f.closing_ || top() != &f) break;
        // The lost focus procedure may have opened a form, which took the focus off the target.
        // Its return left the target pending, so got focus is skipped here and runs in the next
        // round.
        if (f.focus_ == target && target->enabled && target->visible) {
            EventArgs got;
            run(f, target->name(), target->index(), Event::GotFocus, got);
        }
        if (f.isClosed() || f.closing_ || top() != &f) break;
        target = f.pendingFocus_;
        if (target && (!target->enabled || !target->visible)) break;
    }
}

// The focus leaves a form when another form opens above it: its control's
// lost focus runs, and the control gets the focus back (with its got focus)
// when the form is on top again.
void Runtime::leaveFocus(Form& f) {
    Control* c = f.focus_;
    if (!c) return;
    f.focus_ = nullptr;
    // Remembered before the lost focus procedure runs, which may itself choose another control.
    f.restoreFocus_ = c;
    if (f.closing_ || f.isClosed()) return;
    EventArgs lost;
    run(f, c->name(), c->index(), Event::LostFocus, lost);
}

void Runtime::restoreFocus(Form& f) {
    Control* c = f.restoreFocus_;
    f.restoreFocus_ = nullptr;
    // A form that already has a focus keeps it, and the remembered control is dropped.
    if (c && !f.focus_ && !f.closing_) moveFocus(f, c);
}

namespace {
bool tabStop(const Control* c) {
    // A negative tabIndex keeps a control out of the tab order.
    return c->canFocus() && c->enabled && c->visible && c->def().tabIndex >= 0;
}
} // namespace

void Runtime::focusFirst(Form& f) {
    Control* best = nullptr;
    for (Control* c : f.controls())
        if (tabStop(c) && (!best || c->def().tabIndex < best->def().tabIndex)) best = c;
    // On equal tabIndex the control listed first wins, as in nextTabStop.
    if (best) moveFocus(f, best);
}

void Runtime::nextTabStop(Form& f) {
    std::vector<Control*> stops;
    for (Control* c : f.controls()) if (tabStop(c)) stops.push_back(c);
    if (stops.empty()) return;
    // Stable, so controls of equal tabIndex keep the form's own order.
    std::stable_sort(stops.begin(), stops.end(), [](const Control* a, const Control* b) {
        return a->def().tabIndex < b->def().tabIndex;
    });
    auto at = std::find(stops.begin(), stops.end(), f.focus_);
    // Past the last stop it wraps to the first: with stops 0, 1 and 2, Tab on 2 goes to 0. A focus
    // that is on no stop, or none at all, also leads to the first.
    Control* next = (at == stops.end() || at + 1 == stops.end()) ? stops.front() : *(at + 1);
    moveFocus(f, next);
}

// ---------------------------------------------------------------- actions

bool Runtime::press(Form& f, Control& button) {
    if (!acceptsInput(f) || !button.enabled || !button.visible) return false;
    EventArgs args;
    return deliver(f, button, Event::Click, args);
}

bool Runtime::click(Form& f, const std::string& control, int index) {
    if (!acceptsInput(f) || !f.has(control, index)) return false;
    Control& c = f.c(control, index);
    if (!c.enabled || !c.visible) return false;
    if (c.canFocus()) {
        moveFocus(f, &c);     // the lost focus of the box runs before the click
        // The lost focus procedure may have closed the form or disabled this very control, and
        // then the click is lost.
        if (!acceptsInput(f) || !c.enabled || !c.visible) return false;
    }
    if (c.kind() == ControlKind::Check) {
        // The new value is in place before the click runs, so the procedure reads the state after
        // the press.
        c.value = !c.value;
    } else if (c.kind() == ControlKind::Option) {
        // Option buttons of one array form a group; single ones share the form's group.
        for (Control* other : f.controls())
            if (other->kind() == ControlKind::Option &&
                (c.index() ? other->name() == c.name() && other->index() : other->index() == 0))
                other->value = false;
        // Set last, because the loop clears the clicked button along with its group.
        c.value = true;
    }
    EventArgs args;
    return deliver(f, c, Event::Click, args);
}

void Runtime::keyPress(Form& f, int keyCode, bool ctrl) {
    if (!acceptsInput(f)) return;
    if (keys::isFunctionKey(keyCode)) {
        // F1 plus 4 gives "F5", and with ctrl "Ctrl+F5", the form in which shortcuts are written.
        const std::string name = std::string(ctrl ? "Ctrl+" : "") + "F" +
                                 std::to_string(keyCode - keys::F1 + 1);
        for (Control* c : f.controls()) {
            if (c->kind() != ControlKind::Button) continue;
            const std::string& sc = c->def().shortcut;
            if (sc.size() == name.size() && upper1252(sc) == upper1252(name)) {
                press(f, *c);   // a disabled or hidden button's key does nothing
                return;
            }
        }
        // A function key that matches no button ends here and reaches no key-press procedure.
        return;
    }
    Control* c = f.focus_;
    // A focused control that is disabled or hidden gets no key, though Enter, Escape and Tab still
    // work for the form.
    if (c && (!c->enabled || !c->visible)) c = nullptr;
    EventArgs args;
    args.keyCode = keyCode;
    if (c) {
        deliver(f, *c, Event::KeyPress, args);
        if (!acceptsInput(f) || args.keyCode == 0) return;
        // The key belongs to the control it was typed in: a key-press
        // procedure that moved the focus has used it, so that an Enter which
        // took the focus on to a button (or to the next box) does not press
        // that button, or the default button, as well.
        if (f.focus_ != c) return;
        // From here on the code the procedure left in place counts, so it can turn one key into
        // another.
        keyCode = args.keyCode;
        if (!c->enabled || !c->visible) c = nullptr;
    }
    auto findFlag = [&](bool ControlDef::*flag) -> Control* {
        // The first flagged button is taken; if it is disabled, press refuses and no other is
        // looked for.
        for (Control* b : f.controls())
            if (b->kind() == ControlKind::Button && b->def().*flag) return b;
        return nullptr;
    };
    if (keyCode == keys::Enter) {
        // A focused button goes before the default one.
        if (c && c->kind() == ControlKind::Button) press(f, *c);
        else if (Control* d = findFlag(&ControlDef::isDefault)) press(f, *d);
        return;
    }
    if (keyCode == keys::Escape) {
        if (Control* d = findFlag(&ControlDef::isCancel)) press(f, *d);
        return;
    }
    if (keyCode == keys::Tab) {
        nextTabStop(f);
        return;
    }
    if (!c) return;
    if (c->kind() == ControlKind::Button && keyCode == ' ') {
        press(f, *c);
        return;
    }
    if ((c->kind() != ControlKind::TextBox && c->kind() != ControlKind::Combo) || c->readOnly) return;
    if (keyCode == keys::Backspace) {
        if (c->text.empty()) return;
        dropLastCharacter(c->text);
    } else if (keyCode >= 32 && keyCode <= 255 && keyCode != 127) {
        const int max = c->def().maxLength;
        // Counted in characters, as the text is UTF-8: with a maximum of 3, "añ" is 3 bytes but 2
        // characters and still takes one more. A maximum of 0 or less sets no limit.
        if (max > 0 && characters(c->text) >= size_t(max)) return;
        std::string ch(1, char(keyCode));
        // Done while the character is still one Windows-1252 byte, before it is converted.
        if (c->def().upperCase) ch = upper1252(ch);
        c->text += cp1252ToUtf8(ch);
    } else {
        return;
    }
    // Reached only when the text did change; refused keys have returned before.
    EventArgs change;
    deliver(f, *c, Event::Change, change);
}

bool Runtime::accessKey(Form& f, char letter) {
    if (!acceptsInput(f) || !letter) return false;
    const char key = upper1252(letter);
    for (Control* c : f.controls()) {
        const bool pressable = c->kind() == ControlKind::Button || c->kind() == ControlKind::Option ||
                               c->kind() == ControlKind::Check;
        // The first match decides, and click gives the result, so options and check boxes change
        // their value too.
        if (pressable && c->enabled && c->visible && c->accessKey() == key)
            return click(f, c->name(), c->index());
    }
    return false;
}

bool Runtime::tick(Form& f, const std::string& timer, int index) {
    if (!acceptsInput(f) || !f.has(timer, index)) return false;
    Control& c = f.c(timer, index);
    if (c.kind() != ControlKind::Timer || !c.enabled || c.interval <= 0) return false;
    EventArgs args;
    return deliver(f, c, Event::Timer, args);
}

bool Runtime::rowClick(Form& f, const std::string& list, int row) {
    if (!acceptsInput(f) || !f.has(list)) return false;
    Control& c = f.c(list);
    if (c.kind() != ControlKind::ListView || !c.enabled || !c.visible) return false;
    if (row < 1 || row > c.rowCount()) return false;
    moveFocus(f, &c);
    // The focus procedures may have refilled the list, so the row is checked against the new
    // count, and once more after the selection event.
    if (!acceptsInput(f) || row > c.rowCount()) return false;
    if (c.selectedRow != row) {
        // Stored before the event, so the selection procedure finds the new row; a click on the
        // row already selected skips that event.
        c.selectedRow = row;
        EventArgs sel;
        sel.row = row;
        deliver(f, c, Event::Selection, sel);
        if (!acceptsInput(f) || row > c.rowCount()) return false;
    }
    EventArgs args;
    args.row = row;
    deliver(f, c, Event::RowClick, args);
    return true;
}

bool Runtime::doubleClick(Form& f, const std::string& list, int row) {
    if (!rowClick(f, list, row)) return false;
    // The row click was delivered, so the answer is true even when its procedure closed the form
    // and no double click follows.
    if (!acceptsInput(f)) return true;
    Control& c = f.c(list);
    if (!c.enabled || !c.visible) return true;
    EventArgs args;
    args.row = row;
    deliver(f, c, Event::DoubleClick, args);
    return true;
}

bool Runtime::headerClick(Form& f, const std::string& list, int column) {
    if (!acceptsInput(f) || !f.has(list)) return false;
    Control& c = f.c(list);
    if (c.kind() != ControlKind::ListView || !c.enabled || !c.visible || column < 1) return false;
    // A list that defines no columns takes any column from 1 up.
    if (!c.def().columns.empty() && column > int(c.def().columns.size())) return false;
    EventArgs args;
    args.column = column;
    deliver(f, c, Event::HeaderClick, args);
    return true;
}

bool Runtime::select(Form& f, const std::string& control, int index, int item) {
    if (!acceptsInput(f) || !f.has(control, index)) return false;
    Control& c = f.c(control, index);
    if (c.kind() != ControlKind::Combo && c.kind() != ControlKind::ListBox) return false;
    if (!c.enabled || !c.visible || item < -1 || item >= int(c.items.size())) return false;
    moveFocus(f, &c);
    if (!acceptsInput(f)) return false;
    c.listIndex = item;
    // Choosing nothing (-1) empties a combo's text; a list box has only its listIndex changed.
    if (c.kind() == ControlKind::Combo) c.text = item >= 0 ? c.items[size_t(item)] : "";
    EventArgs args;
    // Rows count from 1: item 0 gives row 1, and -1 gives row 0.
    args.row = item + 1;
    deliver(f, c, Event::Click, args);
    return true;
}

bool Runtime::setDate(Form& f, const std::string& calendar, int day, int month, int year) {
    if (!acceptsInput(f) || !f.has(calendar)) return false;
    Control& c = f.c(calendar);
    if (c.kind() != ControlKind::Calendar || !c.enabled || !c.visible) return false;
    moveFocus(f, &c);
    if (!acceptsInput(f)) return false;
    // The whole date is stored before the click runs, so its procedure reads the new day, month
    // and year together.
    c.day = day;
    c.month = month;
    c.year = year;
    EventArgs args;
    deliver(f, c, Event::Click, args);
    return true;
}

bool Runtime::closeBox(Form& f) {
    if (!acceptsInput(f)) return false;
    finishClose(f);
    // True says the close was put to the form, also when its close request procedure cancelled it.
    return true;
}

} // namespace ludramek
