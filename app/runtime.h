// The forms runtime: calls forms with typed requests and opens them by
// program name, and waits for them (a modal stack of any depth), dispatches
// events under the runtime's rules, shows message boxes, runs command lines,
// and hands every form the session context and the store.
#pragma once
#include "app/call.h"
#include "app/form.h"
#include "app/command.h"
#include "app/shared_items.h"
#include "app/kept_work.h"
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ludramek {

class Store;
class Clock;
class PathResolver;
struct Session;
class SessionItem;

// Makes a fresh form; registered under the form's program name.
using FormFactory = std::function<std::unique_ptr<Form>()>;

// Every form of the system is registered here (by program name, matched
// without regard to case); each forms area has a register function that the
// programs call at start-up (forms/all_forms.h).
class FormRegistry {
public:
    static FormRegistry& instance();
    void add(const std::string& programName, FormFactory f);
    std::unique_ptr<Form> make(const std::string& programName) const;
    std::vector<std::string> names() const;
private:
    std::vector<std::pair<std::string, FormFactory>> forms_;
};


// What a host does: draw and drive forms. The runtime calls it; the host
// delivers user actions back through Runtime::dispatch().
class Host {
public:
    virtual ~Host() = default;
    // A form was opened on top of the stack / closed.
    virtual void formOpened(Form& f) = 0;
    virtual void formClosed(Form& f) = 0;
    // Runs user input for `f` (the top form) until it is closed: the nested
    // modal loop. Returns when f.isClosed().
    virtual void runModal(Form& f) = 0;
    // Shows a message box and returns the answer.
    virtual MsgAnswer message(const Message& m) = 0;
    // A control's state may have changed (redraw hint).
    virtual void changed(Form&) {}
    // A procedure of `f` runs one of the installation's programs: told
    // before every program starts, and again when one waited for has ended.
    // By default a redraw hint.
    virtual void runsProgram(Form& f) { changed(f); }
    // A procedure of `f` waits for something outside the workstation (a
    // printer another workstation holds) and says what, in words for the
    // person at the screen; it tells again while it waits, so a host knows
    // the screen is alive. By default a redraw hint.
    virtual void waiting(Form& f, const std::string& /*what*/) { changed(f); }
    // Whether the runtime looks at the store (Runtime::whileWaiting) while a
    // procedure waits for a program, as the host does while a screen waits
    // for its person. By default it does.
    virtual bool looksWhileWaiting() const { return true; }
    // A procedure of `f` failed with an exception; the procedure is left and
    // the form goes on. By default a message box tells the user.
    virtual void procedureFailed(Form& f, const std::string& what);
    // The runtime `rt` is going, and with it what its forms use: a host
    // that runs them on a thread of its own ends them here, while all of it
    // is still there, whatever order its owner declared them in.
    virtual void runtimeGoing(Runtime& /*rt*/) {}
};

class Runtime {
public:
    Runtime(Host& host, Store& store, Session& session, const Clock& clock,
            const PathResolver& paths, CommandRunner& commands);
    ~Runtime();

    Host& host() { return host_; }
    Store& store() { return store_; }
    Session& session() { return session_; }
    const Clock& clock() const { return clock_; }
    const PathResolver& paths() const { return paths_; }
    // The installation's programs. The host hears of every program run, for
    // the top form (Host::runsProgram), before it starts and, when it is
    // waited for, after it: the screen is busy with it, its working form
    // saying what it does.
    CommandRunner& commands() { return programs_; }

    // Calls the form of kind C (its program name C::kForm, or `programName`
    // for a kind whose forms have several names) with `request`, waits until
    // it closes and gives its answer. nullopt when no form has that name (the
    // user was told "Pantalla no disponible: ..."). A form registered under
    // the name that answers another kind is a programming error
    // (std::logic_error); a form of no kind (a test stand-in) gets the call
    // all the same and answers through Form::answer<C>().
    template <Call C>
        requires requires { C::kForm; }
    std::optional<typename C::Answer> call(typename C::Request request = {}) {
        return call<C>(C::kForm, std::move(request));
    }
    template <Call C>
    std::optional<typename C::Answer> call(std::string_view programName, typename C::Request request) {
        Slot<C> slot(std::move(request));
        if (!callForm(programName, slot)) return std::nullopt;
        return std::move(slot.answer_);
    }

    // Opens the form whose program name is `name` (any case) and waits until
    // it closes (scripts, menus, forms that take no request). A form that
    // answers a call kind takes its request from the shared items the kind
    // reads and writes its answer back into them (app/session.h). An unknown
    // name shows a message and returns false.
    bool openForm(const std::string& name);
    // Opens an already made form and waits (tests, the start form); as above.
    void openForm(std::unique_ptr<Form> form);

    // The forms open now, bottom first.
    const std::vector<Form*>& stack() const { return stack_; }
    // A shared item by name (scripts): its one value.
    std::string item(const SessionItem& item);
    // Sets a shared item by name (scripts; SessionItem::set says how and
    // what it refuses): every open form sees it at once. The reason when
    // refused.
    std::optional<std::string> setItem(const SessionItem& item, std::string_view value);
    // Where an open form's bound member does not show its item's one value
    // ("FRMX: MESA-LECTURA ..."); nullopt when every one does (the script
    // runner checks it after each action).
    std::optional<std::string> incoherence() const;
    Form* top() const { return stack_.empty() ? nullptr : stack_.back(); }

    // Message box (the answer comes back to the procedure). While the
    // presses under way have kept work (app/kept_work.h), a message saying
    // "No se cambió nada." says what was kept in its place (toldWithKept);
    // a store fault the press under way has told already is not shown again
    // (the answer is the box's default), but for what the message alone has
    // to say after its cause, shown once (app/kept_work.h).
    MsgAnswer message(const Message& m);
    MsgAnswer message(const std::string& text, const std::string& title = "Ludramek",
                      MsgIcon icon = MsgIcon::Exclamation);
    bool ask(const std::string& text, const std::string& title = "Ludramek", bool defaultYes = false);

    // The press under way has kept `words` in the records ("La factura
    // 0100000120 quedó grabada."): a store fault told before the press ends,
    // or by the press that opened its screen once the screen has closed,
    // says so (app/kept_work.h).
    void keep(const std::string& words) { kept_.keep(words); }
    // Runs `body` as one press (app/kept_work.h), unless it runs inside one:
    // what a host runs by itself, outside any procedure (the program's
    // start, a test driving a procedure's code).
    void runAsPress(const std::function<void()>& body);

    // A host calls this every kWaitingLookEvery while a screen or a message
    // box waits for the person at it, and the runtime while a step waits for
    // a program: the store takes back the record holds a server ended
    // meanwhile (Store::renewLapsedHolds), so that a hold, such as the order
    // screen's on its table, lapses no longer than that while its
    // workstation waits.
    static constexpr std::chrono::milliseconds kWaitingLookEvery{1000};
    void whileWaiting();

    // Delivers one event to `f` under the runtime's rules: nothing reaches a
    // form that is not on top (timers included), that is closed or closing,
    // or while a procedure of the form runs (it runs to completion first); a
    // disabled or hidden control gets no event but its lost focus; a close
    // asked for inside the procedure takes effect when it returns (close
    // request, then closed). The form's own events (opened, close request,
    // closed) come only from openForm and finishClose. Returns true when a
    // procedure ran.
    bool dispatch(Form& f, const std::string& control, int index, Event ev, EventArgs& args);
    bool dispatch(Form& f, const std::string& control, int index, Event ev);
    // True when `f` takes a person's action now: it is the top form, open
    // (its host has shown it: the opened event is under way or done), not
    // closing, and none of its procedures runs.
    bool acceptsInput(const Form& f) const;

    // Moves the focus to a control, running lost focus on the old one and got
    // focus on the new one (a focus set inside got focus does not raise it again).
    void moveFocus(Form& f, Control* to);
    // A person's click: focus moves to the button first (lost focus of the
    // box runs before the click), then the click runs.
    bool click(Form& f, const std::string& control, int index = 0);
    // A key pressed in the focused control. A function key (keys::F1..) only
    // presses the enabled, visible button whose shortcut it is ("F5",
    // "Ctrl+F7"). Any other key goes to the focused control's key-press
    // procedure first (it may change the code; 0 swallows it; a procedure
    // that moves the focus uses the key up); then Enter
    // presses the focused button, or else the default button; Escape the
    // cancel button; Tab moves to the next tab stop; Space presses a focused
    // button; in a text or combo box that is not read-only a character
    // (Windows-1252 code) is added to the text (upper case, maximum length)
    // and Backspace removes the last one, each followed by the change event.
    void keyPress(Form& f, int keyCode, bool ctrl = false);
    // Alt+letter: clicks the enabled, visible button, option or check box
    // whose caption marks that letter with "&". True when one was clicked.
    bool accessKey(Form& f, char letter);
    // Timer tick: only for the top form when none of its procedures runs, a
    // live enabled timer with an interval above 0.
    bool tick(Form& f, const std::string& timer, int index = 0);

    // List views: a click on row `row` (1..) selects it (selection event
    // when it changed) and raises the row click; a double click does the same
    // and then raises the double click; a click on column heading `column`
    // (1..) raises the header click (the form sorts with Control::sortBy).
    bool rowClick(Form& f, const std::string& list, int row);
    bool doubleClick(Form& f, const std::string& list, int row);
    bool headerClick(Form& f, const std::string& list, int column);
    // Combo and list boxes: chooses item `item` (0.., -1 none): listIndex,
    // the combo's text, then the click event (args.row = item + 1).
    bool select(Form& f, const std::string& control, int index, int item);
    // Calendars: shows the date and raises the click event.
    bool setDate(Form& f, const std::string& calendar, int day, int month, int year);
    // The window's close box: close request (may cancel), then closed.
    bool closeBox(Form& f);

    // Closes `f`: close request (may cancel), closed; pops it.
    void finishClose(Form& f);

private:
    bool callForm(std::string_view programName, CallSlot& slot);
    void runCall(Form& f, CallSlot* slot, OpenedBy opened);
    void show(Form& f);
    bool run(Form& f, const std::string& control, int index, Event ev, EventArgs& args);
    bool deliver(Form& f, Control& c, Event ev, EventArgs& args);
    bool press(Form& f, Control& button);
    void leaveFocus(Form& f);
    void restoreFocus(Form& f);
    void focusFirst(Form& f);
    void nextTabStop(Form& f);
    void abandon(Form& f);
    Host& host_;
    Store& store_;
    Session& session_;
    const Clock& clock_;
    const PathResolver& paths_;
    CommandRunner& commands_;
    // commands_, telling the host of each program run.
    class Programs : public CommandRunner {
    public:
        explicit Programs(Runtime& rt) : rt_(rt) {}
        CommandResult run(const CommandSpec& command, bool wait, std::chrono::milliseconds bound) override;
        CommandResult runLine(const std::string& line, bool wait, std::chrono::milliseconds bound) override;
        const std::vector<std::string>& history() const override { return rt_.commands_.history(); }

    private:
        void tell();
        CommandResult looking(const std::function<CommandResult()>& run);
        Runtime& rt_;
    };
    Programs programs_{*this};
    std::vector<Form*> stack_;
    // The members each form opened here binds, attached while it is open,
    // bottom first.
    struct BoundForm {
        const Form* form;
        std::vector<BoundItem> items;
    };
    std::vector<BoundForm> bound_;
    int depth_ = 0;
    KeptWork kept_;
    // While the runtime lives, the store's waits for a busy data folder
    // (Store::setWaitNotice) are told to the host for the form on top, as
    // the waits for a kitchen printer are. The store may go first: the
    // notice it keeps outlives the runtime and then tells nobody.
    class StoreWaits {
    public:
        explicit StoreWaits(Runtime& rt);
        ~StoreWaits() { *runtime_ = nullptr; }
        StoreWaits(const StoreWaits&) = delete;
        StoreWaits& operator=(const StoreWaits&) = delete;

    private:
        std::shared_ptr<Runtime*> runtime_;
    };
    StoreWaits storeWaits_{*this};
};

} // namespace ludramek
