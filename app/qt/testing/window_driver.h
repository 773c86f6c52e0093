// Drives the Qt host on the real display as a person would. The script runs
// on a thread of its own and acts only through real input (RealInput: taps
// on where the controls are drawn, keys, typed text); the application's
// thread meanwhile runs the forms as it does for a cashier, nested modal
// loops and message boxes included. Every look at the forms is made on the
// application's thread between two of its events (onScreen).
//
// Once the application has taken an input and settled (a form takes input
// again, or a message box waits), the driver checks what a cashier would
// see: every window wholly on the screen, the top form's layout (nothing
// cut, nothing over anything else: layout_check.h), a message box showing
// its whole text, and the X screen showing what the windows hold (no window
// left undrawn, no trace of a closed one). Each problem found is a test
// failure naming the step; the script goes on.
#pragma once
#include "app/qt/testing/real_display.h"
#include "app/qt/testing/real_input.h"
#include "app/runtime.h"
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QMetaObject>
#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

class QWidget;

namespace ludramek::qt {
class QtHost;
class FormView;
}

namespace ludramek::qt::real {

// The script cannot go on: what it waited for did not come, a control it
// would touch is not there.
struct DriverFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// What the driver checks besides the message boxes. A test of one fault of
// the window may leave out what other tests watch over.
struct DriverChecks {
    bool layout = true;      // the top form's layout (layout_check.h)
    bool placement = true;   // every window wholly on the screen
    bool screen = true;      // the X screen shows what the windows hold
};

class WindowDriver {
public:
    // `pictures`: where snapshot() keeps its pictures (made when needed).
    WindowDriver(RealDisplay& display, QtHost& host, Runtime& rt, std::filesystem::path pictures);
    ~WindowDriver();
    WindowDriver(const WindowDriver&) = delete;
    WindowDriver& operator=(const WindowDriver&) = delete;

    // Runs `start` on this thread, the application's (it opens the first
    // form and returns when the run ends), and `script` on the driver's
    // thread meanwhile. A script that fails is reported as a test failure,
    // with a picture of the screen, and the run is ended (message boxes
    // closed, forms left); so is a run the script leaves open.
    void run(const std::function<void()>& start, const std::function<void(WindowDriver&)>& script);

    // Runs `f` on the application's thread between two of its events and
    // returns its result (or throws what it threw). Fails when the
    // application does not come to it within the bound.
    template <class F>
    auto onScreen(F&& f) -> decltype(f()) {
        using R = decltype(f());
        auto task = std::make_shared<std::packaged_task<R()>>(std::forward<F>(f));
        std::future<R> result = task->get_future();
        post([task] { (*task)(); });
        if (result.wait_for(bound_) != std::future_status::ready)
            throw DriverFailure("the application did not come to the driver within " +
                                std::to_string(bound_.count()) + " ms (" + step_ + ")");
        return result.get();
    }

    // Runs `f` on the application's thread without waiting for it: it may
    // wait for input itself (a message box shown through the runtime).
    void later(std::function<void()> f) { post(std::move(f)); }

    // ---- Waiting: each fails after the bound.
    // Until form `program` is on top, takes input, is drawn on the screen
    // and no message box is up.
    void waitForm(const std::string& program);
    // The text of the message box up now, once one is.
    std::string waitMessage();
    // Until the application took every input sent and settled.
    void settle();

    // ---- Acting: real input, then settle.
    // A tap on the centre of a control of the top form (it must be drawn,
    // enabled and not covered there).
    void click(const std::string& control, int index = 0);
    // A tap on the centre of a control of the top form drawn greyed
    // (disabled): it must be drawn there and not covered.
    void tapGreyed(const std::string& control, int index = 0);
    // A tap on row `row` (1..) of a list of the top form, scrolling it with
    // the wheel first when the row is out of sight; a double tap.
    void clickRow(const std::string& list, int row);
    void doubleClickRow(const std::string& list, int row);
    // A combo box of the top form opened with a tap and the first item
    // whose shown text begins with `item` tapped in the list that drops down.
    void choose(const std::string& combo, const std::string& item);
    // Keys by their X names ("Return", "Escape", "F10", "alt+m").
    void key(const std::string& keys);
    // Text typed into whatever has the keyboard focus.
    void type(const std::string& text);
    // The message box's button whose caption reads `button` ("Sí", "No",
    // "Aceptar"); `expected`, when not empty, is the text it must show.
    void answer(const std::string& button, const std::string& expected = {});

    // ---- Looking at the forms (on the application's thread).
    std::string topForm();                                      // program name, "" none
    std::string caption(const std::string& control, int index = 0);
    std::string text(const std::string& control, int index = 0);
    int rowCount(const std::string& list);
    std::string cell(const std::string& list, int row, int column);
    int selectedRow(const std::string& list);
    // Whether a message box is up now (after the input sent so far settled).
    bool messageUp();
    // Every message box shown so far, in order, as text.
    std::vector<std::string> messages();

    // A picture of the whole screen now, kept as <pictures>/<name>.png.
    void snapshot(const std::string& name);
    // What the step being run is called in failures ("paying table 1").
    void step(const std::string& what);

    // Problems found by the checks so far (each also a test failure).
    std::vector<std::string> problems();
    // Checks the screen against the windows now, from the application's
    // thread (also while it works: a command runner may call it before each
    // program it runs). Each problem is reported like the settle checks'.
    void checkScreenNow(const std::string& when);

    void setChecks(DriverChecks checks) { checks_ = checks; }

private:
    struct State;
    void post(std::function<void()> f);
    // Waits until `ready` (run on the application's thread) holds.
    void waitUntil(const std::string& what, const std::function<bool()>& ready);
    void delivered();                 // the input sent so far was taken
    void check();                     // the settle checks
    void report(const std::string& problem);
    QWidget* messageBox() const;      // the message box up, on the application's thread
    FormView* topView() const;
    QPoint rowPoint(const std::string& list, int row);
    enum class Drawn { Enabled, Greyed };
    // Where a tap on a control of the top form drawn as `drawnAs` lands.
    QPoint controlPoint(const std::string& control, int index, Drawn drawnAs);
    bool endRun();

    RealDisplay& display_;
    QtHost& host_;
    Runtime& rt_;
    std::filesystem::path pictures_;
    std::unique_ptr<RealInput> input_;
    std::unique_ptr<QObject> receiver_;   // lives on the application's thread
    std::chrono::milliseconds bound_{30000};
    DriverChecks checks_;
    std::string step_ = "start";
    std::mutex m_;
    std::set<std::string> reported_;
    std::vector<std::string> problems_;
    std::vector<std::string> messages_;
    std::unique_ptr<State> state_;
};

} // namespace ludramek::qt::real
