// The headless host: tests and scripts drive forms without a display. Form
// code runs on its own thread (the "screen"), one step at a time: every
// action of the driver (click, type, key, tick, answer) is handed to the
// screen and the driver waits until the screen is idle again (waiting for
// input, waiting for a message-box answer, or the program has ended). Only
// one side runs at a time, so form code stays single-threaded: the driver
// never goes on while a procedure runs, however long it takes (every wait of
// the system ends), so nothing the screen uses goes away under it.
#pragma once
#include "app/runtime.h"
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace ludramek {

class HeadlessHost : public Host {
public:
    HeadlessHost();
    // Ends a running program: every wait of the screen (input, message box)
    // is left by unwinding, its forms are taken off the stack without their
    // events. The host stops itself when it is destroyed and when the
    // runtime it drives goes (runtimeGoing), whichever comes first.
    ~HeadlessHost() override;
    void stop();

    void attach(Runtime& rt) { rt_ = &rt; }

    // Starts the program on the screen thread with the form `programName`
    // and returns when the screen is idle or the program has ended.
    void start(const std::string& programName);
    // Runs any code on the screen thread (a procedure of a form under test,
    // openForm of a made form), as one press of the person at the screen
    // (Runtime::runAsPress), and returns when the screen is idle.
    void start(std::function<void()> body);
    bool running() const;       // the screen thread has not finished its body

    // Actions on the top form; each returns when the screen is idle again.
    // A failed action (no such control, no form open, a message box waiting
    // for its answer, a row outside the list) throws std::runtime_error, and
    // so does a procedure that failed with an exception during the action
    // (it is also in the log as "error: ..."). What the rules refuse (a click
    // on a disabled or hidden control, a key of a disabled button) is no
    // failure: nothing happens.
    void click(const std::string& control, int index = 0);
    // Gives the control the focus, then types the text character by
    // character as key presses (key-press procedure, the text, change).
    void type(const std::string& control, const std::string& utf8Text);
    // Gives the control the focus and empties its text (change event).
    void clear(const std::string& control, int index = 0);
    void key(int keyCode, bool ctrl = false);        // into the focused control; keys::F1.. press shortcuts
    bool accessKey(char letter);                     // Alt+letter
    void focus(const std::string& control, int index = 0);
    // A timer's interval has passed: the timer is looked up in the top form
    // first, then in the forms below. Returns whether its procedure ran
    // (false when the rules hold it off: its form is not on top, a procedure
    // or a message box is open, the timer is off).
    bool tick(const std::string& timer, int index = 0);
    void rowClick(const std::string& list, int row);
    void doubleClick(const std::string& list, int row);
    void headerClick(const std::string& list, int column);
    void select(const std::string& comboOrList, int itemIndex);  // combo/list box, 0.. (-1 none)
    void setDate(const std::string& calendar, int day, int month, int year);
    void closeWindow();          // the window's close box

    // Message boxes. A box shown while an answer is queued takes it at once;
    // otherwise the screen waits and pendingMessage() shows it.
    void answerNext(MsgAnswer a);
    const Message* pendingMessage() const;
    void answer(MsgAnswer a);

    // What a person would have seen.
    std::vector<Message> messages;          // every box shown, in order
    std::vector<std::string> log;           // "open FRMX", "close FRMX", "message: ...", "run: ...", "wait: ...", "error: ..."
    Form* top() const;
    Form* find(const std::string& programName) const;  // an open form
    std::vector<std::string> openForms() const;        // program names, bottom first

    // How long the screen may stay busy without a sign of life (a form
    // opened or closed, a program started or ended, a redraw, a wait told)
    // before its step counts as a silent stall: the driver still waits for
    // the screen, then fails the step with std::runtime_error naming the
    // form. 90 s unless set: longer than a program's 60 s bound, so a
    // program run to its bound is no silent stall.
    void setIdleBound(std::chrono::milliseconds bound);
    // While the screen waits for the driver (a form, a message box), the
    // runtime looks at the store every Runtime::kWaitingLookEvery, as on a
    // real screen (Runtime::whileWaiting), on the screen thread. Off unless
    // set: a driver that reads this workstation's store itself while the
    // screen waits would share it between threads. The same holds while a
    // step waits for a program.
    void lookWhileWaiting(bool on);
    // Runs `fn` on the driver's thread while the screen does not look: a
    // driver that reads this workstation's store itself while the screen
    // looks while waiting goes through it.
    void betweenLooks(const std::function<void()>& fn);
    // From a thread beside the driver's, while the screen is busy in a step:
    // waits until the screen has told a wait (waiting(), any words) since
    // the host began, to let go of what the step waits for only once it is
    // seen waiting, however slowly it gets there. False when none was told
    // within `bound`.
    bool awaitWaitTold(std::chrono::milliseconds bound);

    // Host interface (screen thread).
    bool looksWhileWaiting() const override;
    void formOpened(Form& f) override;
    void formClosed(Form& f) override;
    void runModal(Form& f) override;
    MsgAnswer message(const Message& m) override;
    // Logged as "wait: WHAT" (once while the same wait goes on); a sign of life.
    void waiting(Form& f, const std::string& what) override;
    // A sign of life (a program run, a control redrawn).
    void changed(Form& f) override;
    void procedureFailed(Form& f, const std::string& what) override;
    void runtimeGoing(Runtime& rt) override;

private:
    struct Impl;
    void perform(std::function<void(Runtime&, Form&)> action);
    void syncCommands();
    std::unique_ptr<Impl> impl_;
    Runtime* rt_ = nullptr;
};

} // namespace ludramek
