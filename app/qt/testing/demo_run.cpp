#include "app/qt/testing/demo_run.h"
#include "app/testing/demo_install.h"
#include "forms/all_forms.h"
#include <stdexcept>
#include <unistd.h>

namespace ludramek::qt::real {

namespace fs = std::filesystem;

// The installation's runner, with a look at the screen before each program.
class DemoRun::WatchedRunner : public CommandRunner {
public:
    explicit WatchedRunner(CommandRunner& inner) : inner_(inner) {}
    std::function<void(const std::string&)> before;

    CommandResult run(const CommandSpec& command, bool wait, std::chrono::milliseconds bound) override {
        if (before) before(describeCommand(command));
        return inner_.run(command, wait, bound);
    }
    CommandResult runLine(const std::string& line, bool wait, std::chrono::milliseconds bound) override {
        if (before) before(line);
        return inner_.runLine(line, wait, bound);
    }
    const std::vector<std::string>& history() const override { return inner_.history(); }

private:
    CommandRunner& inner_;
};

namespace {

fs::path makeInstallation(const std::string& name, const DemoRunOptions& o) {
    const fs::path dir = fs::temp_directory_path() / ("ludramek-real-" + std::to_string(::getpid()) + "-" + name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    if (!test_support::makeDemoInstallation(dir, {.adjust = o.adjust}))
        throw std::runtime_error("the demonstration installation could not be made in " + dir.string());
    return dir;
}

std::unique_ptr<Installation> openInstallation(const fs::path& dir) {
    std::string error;
    auto inst = Installation::open(dir, DateTime{2024, 3, 5, 12, 0, 0, 0}, error);
    if (!inst) throw std::runtime_error("cannot open " + dir.string() + ": " + error);
    return inst;
}

QtHostOptions hostOptions(const DemoRunOptions& o) {
    QtHostOptions h;
    h.fullScreen = o.fullScreen;
    return h;
}

} // namespace

DemoRun::DemoRun(const std::string& name, const DemoRunOptions& options)
    : display(RealDisplay::open(options.screen)), folder(makeInstallation(name, options)),
      removeAtEnd_{folder}, inst(openInstallation(folder)), runner_(std::make_unique<WatchedRunner>(inst->commands)),
      host(hostOptions(options)),
      rt(host, *inst->store, inst->session, *inst->clock, inst->paths, *runner_),
      driver(display, host, rt, fs::path(LUDRAMEK_SCREENS_DIR) / "real" / name) {
    registerAllForms();
    host.attach(rt);
    runner_->before = [this](const std::string& line) { driver.checkScreenNow("running " + line); };
}

DemoRun::~DemoRun() = default;

DemoRun::RemoveAtEnd::~RemoveAtEnd() {
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::remove_all(dir.parent_path() / (dir.filename().string() + "-records"), ec);
}

void DemoRun::run(const std::function<void(WindowDriver&)>& script, const std::string& startForm) {
    driver.run([&] { rt.openForm(startForm); }, script);
}

} // namespace ludramek::qt::real
