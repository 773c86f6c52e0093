#include "app/qt/qt_host.h"
#include "app/installation.h"
#include "app/qt/qt_form_host.h"
#include "app/runtime.h"
#include <QApplication>
#include <QFont>
#include <cstdlib>
#include <memory>

namespace ludramek {

int runQtHost(Installation& inst, const std::string& startForm) {
    std::unique_ptr<QApplication> own;
    if (!QApplication::instance()) {
        static int argc = 1;
        static char name[] = "ludramek";
        static char* argv[] = {name, nullptr};
        own = std::make_unique<QApplication>(argc, argv);
    }
    QApplication::setApplicationName(QStringLiteral("Ludramek"));

    qt::QtHostOptions options;
    if (const char* s = std::getenv("LUDRAMEK_SCALE")) options.scale = std::atof(s);
    if (const char* s = std::getenv("LUDRAMEK_FULLSCREEN")) options.fullScreen = std::string(s) == "1";
    int exitCode = 0;
    {
        qt::QtHost host(options);
        Runtime rt(host, *inst.store, inst.session, *inst.clock, inst.paths, inst.commands);
        host.attach(rt);
        if (!rt.openForm(startForm)) exitCode = 2;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return exitCode;
}

} // namespace ludramek
