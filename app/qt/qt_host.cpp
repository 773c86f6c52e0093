#include "app/qt/qt_host.h"
#include "app/installation.h"
#include "app/qt/qt_form_host.h"
#include "app/runtime.h"
#include <QApplication>
#include <QFont>
#include <cstdlib>
#include <memory>

namespace ludramek {

namespace {

// The program's application, made when there is none yet.
std::unique_ptr<QApplication> application() {
    std::unique_ptr<QApplication> own;
    if (!QApplication::instance()) {
        static int argc = 1;
        static char name[] = "ludramek";
        static char* argv[] = {name, nullptr};
        own = std::make_unique<QApplication>(argc, argv);
    }
    QApplication::setApplicationName(QStringLiteral("Ludramek"));
    return own;
}

// The workstation's screen as its environment sets it.
qt::QtHostOptions workstationOptions() {
    qt::QtHostOptions options;
    if (const char* s = std::getenv("LUDRAMEK_SCALE")) options.scale = std::atof(s);
    if (const char* s = std::getenv("LUDRAMEK_FULLSCREEN")) options.fullScreen = std::string(s) == "1";
    return options;
}

} // namespace

int runQtHost(Installation& inst, const std::string& startForm) {
    const std::unique_ptr<QApplication> own = application();
    int exitCode = 0;
    {
        qt::QtHost host(workstationOptions());
        Runtime rt(host, *inst.store, inst.session, *inst.clock, inst.paths, inst.commands);
        host.attach(rt);
        if (!rt.openForm(startForm)) exitCode = 2;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return exitCode;
}

void tellUnstarted(const std::string& why) {
    // Without a display named there is no screen to tell it on (and Qt
    // would end the program): the standard error has it.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("QT_QPA_PLATFORM")) return;
    const std::unique_ptr<QApplication> own = application();
    qt::QtHost host(workstationOptions());
    host.message({.text = why, .title = "Ludramek", .icon = MsgIcon::Stop});
}

} // namespace ludramek
