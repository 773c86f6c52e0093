// A runtime driven by the headless host for the app tests: no data folder
// (the store refuses every use), a fixed clock, a runner that records
// command lines, and helpers to define small forms.
#pragma once
#include "app/headless.h"
#include "app/testing/recording_runner.h"
#include "app/runtime.h"
#include "app/session.h"
#include "data/clock.h"
#include "data/paths.h"
#include "data/store.h"
#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace ludramek::testenv {

// Opening, creating, dropping or beginning a unit of work throws, so a test that reaches for
// stored records fails at that call. exists() and folder() do answer: code that only asks whether
// a file is there goes on as if it were not.
class NoStore : public Store {
public:
    std::unique_ptr<RecordFile> connect(const FileDef&) override { throw std::logic_error("no store"); }
    std::unique_ptr<RecordFile> connect(const FileDef&, const std::string&) override {
        throw std::logic_error("no store");
    }
    bool exists(const std::string&) override { return false; }
    bool create(const FileDef&) override { throw std::logic_error("no store"); }
    std::optional<StoreFault> createIfMissing(const FileDef&) override { throw std::logic_error("no store"); }
    bool drop(const std::string&) override { throw std::logic_error("no store"); }
    std::unique_ptr<UnitOfWork> begin(Durability, Answers) override { throw std::logic_error("no store"); }
    const std::filesystem::path& folder() const override { return folder_; }
private:
    // Stays an empty path; it is a member because folder() returns a reference, which needs an
    // object that outlives the call.
    std::filesystem::path folder_;
};

// Members are built in the order they are declared, and rt is handed the others, so it stands
// after them: moved higher, it would be given objects not yet constructed.
struct Env {
    NoStore store;
    FixedClock clock{DateTime{2024, 3, 5, 12, 0, 0, 0}};
    PathResolver paths{"/nonexistent-installation"};
    Session session;
    RecordingRunner commands;
    HeadlessHost host;
    Runtime rt{host, store, session, clock, paths, commands};
    std::vector<std::string> trace;   // what the test forms' procedures saw

    Env() { host.attach(rt); }
    // This runs before the members are destroyed, so the host is stopped while rt and the trace
    // still exist.
    ~Env() { host.stop(); }
    // Opens a made form on the screen thread and returns when it is idle.
    void open(std::unique_ptr<Form> f) {
        // A lambda that captured the unique_ptr itself could not be copied; one that shares a
        // pointer to it can. The form is moved out when the lambda runs, so it serves for one run
        // only.
        auto shared = std::make_shared<std::unique_ptr<Form>>(std::move(f));
        host.start([this, shared] { rt.openForm(std::move(*shared)); });
    }
};

inline ControlDef ctl(ControlKind kind, std::string name, int index = 0) {
    ControlDef d;
    d.kind = kind;
    d.name = std::move(name);
    d.index = index;
    return d;
}
inline ControlDef button(std::string name, int index = 0, std::string shortcut = "") {
    ControlDef d = ctl(ControlKind::Button, std::move(name), index);
    d.shortcut = std::move(shortcut);
    return d;
}
inline ControlDef textBox(std::string name, int tabIndex = -1) {
    ControlDef d = ctl(ControlKind::TextBox, std::move(name));
    d.tabIndex = tabIndex;
    return d;
}
inline ControlDef timer(std::string name, int interval, bool enabled = true) {
    ControlDef d = ctl(ControlKind::Timer, std::move(name));
    d.interval = interval;
    d.enabled = enabled;
    return d;
}

inline std::unique_ptr<Form> makeForm(std::string name, std::vector<ControlDef> controls) {
    FormDef def;
    def.name = std::move(name);
    // Copied from def.name because name has just been moved from.
    def.title = def.name;
    def.controls = std::move(controls);
    return std::make_unique<Form>(std::move(def));
}

// Binds a procedure that writes "<control>[(index)] <label>" to the trace for
// each listed event of each control, and "form <label>" for the form events.
inline void traceAll(Form& f, std::vector<std::string>& trace) {
    const std::pair<Event, const char*> events[] = {
        {Event::Click, "Click"}, {Event::GotFocus, "GotFocus"}, {Event::LostFocus, "LostFocus"},
        {Event::Change, "Change"}, {Event::KeyPress, "KeyPress"}, {Event::Timer, "Timer"},
        {Event::RowClick, "RowClick"}, {Event::DoubleClick, "DoubleClick"},
        {Event::Selection, "Selection"}, {Event::HeaderClick, "HeaderClick"}};
    // Procedures are bound by control name, and the elements of a control array share one, so each
    // name is listed once.
    std::vector<std::string> names;
    for (Control* c : f.controls())
        if (std::find(names.begin(), names.end(), c->name()) == names.end()) names.push_back(c->name());
    // A procedure already bound is kept and its event is not traced, so a test's own procedures
    // survive when they are bound before this call.
    for (const std::string& n : names)
        for (auto [ev, label] : events)
            if (!f.handler(n, ev))
                f.on(n, ev, [&trace, n, label = std::string(label)](EventArgs& a) {
                    // Index 0 is left out: element 2 of cmd gives "cmd(2) Click", while element 0
                    // gives "cmd Click", the same as a control outside an array. The trace is held
                    // by reference and must be there whenever the procedure runs.
                    trace.push_back(n + (a.index ? "(" + std::to_string(a.index) + ")" : "") + " " + label);
                });
    const std::pair<Event, const char*> formEvents[] = {
        {Event::Opened, "Opened"}, {Event::CloseRequest, "CloseRequest"}, {Event::Closed, "Closed"}};
    for (auto [ev, label] : formEvents)
        if (!f.handler("", ev))
            f.on("", ev, [&trace, label = std::string(label)](EventArgs&) { trace.push_back("form " + label); });
}

} // namespace ludramek::testenv
