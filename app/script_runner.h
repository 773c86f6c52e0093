// The script runner's inside: the workstations it drives, the command
// table's entries and the procedures they run (script_actions.cpp,
// script_expect.cpp). The table itself and the line loop: script.cpp.
#pragma once
#include "app/headless.h"
#include "app/installation.h"
#include "app/runtime.h"
#include "app/script_syntax.h"

#include <filesystem>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace ludramek::script {

class Runner;

enum class Needs {
    Nothing,   // runs before the program starts, and while a message box waits
    Screen,    // the program started (it starts now when it has not)
    Input,     // the program started and no message box waits for its answer
};

// One line of the command table.
struct Command {
    Syntax syntax;
    const char* help;     // lines of at most 48 characters, "\n" between them
    Needs needs;
    void (Runner::*run)(const Line&);
    // The values of the line that are access keys: printed masked.
    std::vector<std::string> (Runner::*secrets)(const Line&) const = nullptr;

    bool isExpectation() const { return std::string_view(syntax.text()).rfind("expect ", 0) == 0; }
};

const std::vector<Command>& commands();

// Access keys are printed as this.
inline constexpr const char* kMask = "****";

// The session item so named; fails naming the kinds of names.
SessionItem sessionItem(const std::string& name);
// Script text (UTF-8) as record bytes; fails on characters a record cannot hold.
std::string recordText(const std::string& utf8, const std::string& what);

// One session on the installation: its connections, record locks, clock,
// command runner and screen. The first works on the installation it is
// given; the others open the same folder again.
struct Workstation {
    Workstation(Installation& given, std::unique_ptr<Installation> own = nullptr)
        : owned(std::move(own)), inst(owned ? *owned : given),
          rt(host, *inst.store, inst.session, *inst.clock, inst.paths, inst.commands) {
        host.attach(rt);
        // As a window does: a hold the server ended, the session's own
        // connection too, comes back within a look while the screen waits
        // for the script or for a program (the runner's own reads of the
        // store go between the looks).
        host.lookWhileWaiting(true);
    }
    ~Workstation() { host.stop(); }

    std::unique_ptr<Installation> owned;
    Installation& inst;
    HeadlessHost host;
    Runtime rt;
    bool started = false;
    size_t printedLog = 0, checkedMessages = 0, checkedCommands = 0;
};

class Runner {
public:
    Runner(Installation& inst, std::ostream& out, std::string startForm, std::filesystem::path scriptFolder)
        : out_(out), startForm_(std::move(startForm)), scriptFolder_(std::move(scriptFolder)) {
        ws_ = stations_.emplace("A", std::make_unique<Workstation>(inst)).first->second.get();
    }

    // The line as the transcript shows it: access keys masked.
    std::string shown(const Command& c, const Line& line) const;
    void run(const Command& c, const Line& line);
    void printLog();

    // The command procedures (one per line of the table).
    void start(const Line&);
    void click(const Line&);
    void type(const Line&);
    void clear(const Line&);
    void key(const Line&);
    void focus(const Line&);
    void tick(const Line&);
    void rowAction(const Line&);
    void select(const Line&);
    void date(const Line&);
    void close(const Line&);
    void answer(const Line&);
    void advance(const Line&);
    void show(const Line&);
    void setItem(const Line&);
    void workstation(const Line&);
    void expectMessage(const Line&);
    void expectNoMessage(const Line&);
    void expectCommand(const Line&);
    void expectNoCommand(const Line&);
    void expectForm(const Line&);
    void expectForms(const Line&);
    void expectEnded(const Line&);
    void expectTitle(const Line&);
    void expectCaption(const Line&);
    void expectText(const Line&);
    void expectColor(const Line&);
    void expectState(const Line&);
    void expectFocus(const Line&);
    void expectPicture(const Line&);
    void expectCount(const Line&);
    void expectRow(const Line&);
    void expectCell(const Line&);
    void expectSelected(const Line&);
    void expectListItem(const Line&);
    void expectInterval(const Line&);
    void expectMonth(const Line&);
    void expectItem(const Line&);
    void expectFileContains(const Line&);
    void expectFileExists(const Line&);
    void expectFileEquals(const Line&);
    void expectFileLine(const Line&);
    void expectRecord(const Line&);
    void expectNoRecord(const Line&);

    // Which values of a line are access keys.
    std::vector<std::string> typedSecret(const Line&) const;
    std::vector<std::string> textSecret(const Line&) const;
    std::vector<std::string> itemSecret(const Line&) const;
    std::vector<std::string> recordSecret(const Line&) const;

private:
    HeadlessHost& host() { return ws_->host; }
    Installation& inst() { return ws_->inst; }
    void ensureStarted() {
        if (ws_->started) return;
        ws_->started = true;
        guard([&] { host().start(startForm_); });
    }
    template <class F> void guard(F&& f) {
        try {
            f();
        } catch (const std::runtime_error& e) {
            printLog();
            fail(e.what());
        }
    }
    Form& top();
    Control& control(const std::string& s);
    // A control the user can act on: visible and enabled.
    Control& usable(const std::string& s);
    // A control of the top form, else of the forms below it (timers).
    Control& anyControl(const std::string& s);
    // The top form's password box `s`; nullptr when there is none or the
    // program has not started.
    const Control* passwordBox(const std::string& s) const;
    void expectEqual(const std::string& what, const std::string& expected, const std::string& got) {
        if (expected != got) fail("expected " + what + showText(expected) + ", got " + showText(got));
    }
    // A file of the installation; fails when the name leads out of it.
    std::filesystem::path installationFile(const std::string& name);
    std::string fileBytes(const std::string& name);
    Record readRecord(const FileDef& def, const std::string& key, bool& found);

    std::ostream& out_;
    std::string startForm_;
    std::filesystem::path scriptFolder_;
    std::map<std::string, std::unique_ptr<Workstation>> stations_;
    Workstation* ws_ = nullptr;
    std::string current_ = "A";
};

} // namespace ludramek::script
