// The point of sale run on the real display as on a workstation: a fresh
// demonstration installation (the demo's records, templates and device
// stand-ins, as demo/make-demo.sh makes it), its clock standing at
// 05/03/2024 12:00, the Qt host as the program starts it (full screen, or
// windowed) and a driver for the script. Before each program the
// installation runs (printing, the cash drawer, the fiscal printer) the
// screen is checked as it is at that moment: the work must not start
// before the windows are drawn.
#pragma once
#include "app/installation.h"
#include "app/qt/qt_form_host.h"
#include "app/qt/testing/real_display.h"
#include "app/qt/testing/window_driver.h"
#include "app/runtime.h"
#include "app/testing/watched_runner.h"
#include <QSize>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace ludramek::qt::real {

struct DemoRunOptions {
    QSize screen{1024, 768};
    bool fullScreen = true;                          // LUDRAMEK_FULLSCREEN=1
    std::function<void(nlohmann::json&)> adjust;     // each record file before it is loaded
    DriverChecks checks;
    // The records on this PostgreSQL server (a connection string, on a
    // fresh schema) instead of the embedded store.
    std::string server;
    // The store the point of sale works through, given the installation's:
    // a test's stand-in over it (empty: the installation's own).
    std::function<std::unique_ptr<Store>(Store&)> through;
};

class DemoRun {
public:
    // `name`: the run's pictures go to <build>/screens/real/<name>/.
    explicit DemoRun(const std::string& name, const DemoRunOptions& options = {});
    ~DemoRun();

    // Starts the program at `startForm` and runs `script` meanwhile; returns
    // when both have ended.
    void run(const std::function<void(WindowDriver&)>& script, const std::string& startForm = "FRMACCESO");

    RealDisplay& display;
    std::filesystem::path folder;   // the installation
    // When set, called on the application's thread before each program the
    // installation runs, after the screen is checked.
    std::function<void(const std::string&)> beforeProgram;

private:
    // Removes the installation once everything after it has gone.
    struct RemoveAtEnd {
        std::filesystem::path dir;
        ~RemoveAtEnd();
    } removeAtEnd_;

public:
    std::unique_ptr<Installation> inst;

private:
    // The stand-in the point of sale works through (DemoRunOptions::through), or none.
    std::unique_ptr<Store> through_;
    // The installation's runner, with a look at the screen before each program.
    std::unique_ptr<WatchedRunner> runner_;

public:
    QtHost host;
    Runtime rt;
    WindowDriver driver;
};

} // namespace ludramek::qt::real
