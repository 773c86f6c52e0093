/*
 * Builds a demonstration installation in a temporary folder, opens it and runs scripts against it
 * on the real display. makeInstallation lays out the folders and loads the JSON records through
 * makeStore, openInstallation opens the result, and the DemoRun constructor joins it to the Qt
 * host, the runtime and the script's driver. Failures these steps detect are thrown as
 * std::runtime_error, so a half-made installation never reaches a script. Members are built in the
 * order the class declares them and destroyed in reverse, and both orders matter.
 */
#include "app/qt/testing/demo_run.h"
#include "app/qt/testing/screens_dir.h"
#include "app/testing/demo_install.h"
#include "data/json_records.h"
#include "data/store_setting.h"
#include "demo/pictures/demo_pictures.h"
#include "forms/all_forms.h"
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

namespace ludramek::qt::real {

namespace fs = std::filesystem;

namespace {

// A store in `folder` with every record file, holding the records of `files`.
void makeStore(const fs::path& folder, const std::vector<fs::path>& files,
               const std::function<void(nlohmann::json&)>& adjust) {
    auto store = Store::createFolder(folder);
    // All record files are created before the first load, so those that get no records exist too.
    for (const FileDef* def : allFileDefs())
        if (!store->create(*def)) throw std::runtime_error("cannot create " + def->name + " in " + folder.string());
    for (const fs::path& file : files) {
        nlohmann::json doc = nlohmann::json::parse(std::ifstream(file));
        if (adjust) adjust(doc);
        if (auto err = loadRecordsJsonText(*store, doc.dump()))
            throw std::runtime_error(file.filename().string() + ": " + *err);
    }
}

// As demo/make-demo.sh makes it, loaded here rather than by the data tool.
fs::path makeInstallation(const std::string& name, const DemoRunOptions& o) {
    const fs::path demo = fs::path(LUDRAMEK_SOURCE) / "demo";
    // Process 4321 and the run "login" give "ludramek-real-4321-login". Whatever lies there
    // already is removed first, so no old records mix with the new ones.
    const fs::path dir = fs::temp_directory_path() / ("ludramek-real-" + std::to_string(::getpid()) + "-" + name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    if (!test_support::prepareDemoFolders(dir))
        throw std::runtime_error("the demonstration's templates and devices could not be put in " + dir.string());
    for (const char* sub : {"IMAGENES", "DOCUMENTOS", "COMANDAS", "REPORTES", "LOGS", "bin", "CNE", "BALANZA01",
                            "BALANZA02", "BALANZA03", "drives/C/CONFIGKOVRA", "drives/C/IntTFHKA", "SALIDA/CAJA1",
                            "SALIDA/CAJA2", "SALIDA/FISCAL", "SALIDA/COCINA", "SALIDA/BARRA", "SALIDA/PARRILLA"})
        fs::create_directories(dir / sub);
    std::vector<fs::path> records;
    for (const auto& e : fs::directory_iterator(demo / "data"))
        if (e.path().extension() == ".json") records.push_back(e.path());
    // directory_iterator promises no order; sorting makes the records load in the same order on
    // each run.
    std::sort(records.begin(), records.end());
    // The setting goes into DATA alone, and before makeStore works on that folder.
    if (!o.server.empty() && !writeStoreSetting(dir / "DATA", {StoreSetting::Backend::Server, o.server}))
        throw std::runtime_error("the store setting could not be written in " + dir.string());
    makeStore(dir / "DATA", records, o.adjust);
    // The customers of CNE are loaded as they stand: options.adjust is applied to the records of
    // DATA only.
    makeStore(dir / "CNE", {demo / "cne" / "clientes.json"}, nullptr);
    for (const auto& failed : demo::writeDemoPictures(dir / "IMAGENES"))
        throw std::runtime_error("the demonstration picture " + failed + " could not be made");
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

// The display comes first because its QApplication must exist before the host. removeAtEnd_ copies
// the folder as soon as that is made, so a later member that throws still gets the folder removed.
// The runtime works on through_ when there is one, otherwise on the installation's own store.
DemoRun::DemoRun(const std::string& name, const DemoRunOptions& options)
    : display(RealDisplay::open(options.screen)), folder(makeInstallation(name, options)),
      removeAtEnd_{folder}, inst(openInstallation(folder)),
      through_(options.through ? options.through(*inst->store) : nullptr),
      runner_(std::make_unique<WatchedRunner>(inst->commands)), host(hostOptions(options)),
      rt(host, through_ ? *through_ : *inst->store, inst->session, *inst->clock, inst->paths, *runner_),
      driver(display, host, rt, screensDir() / "real" / name) {
    registerAllForms();
    host.attach(rt);
    driver.setChecks(options.checks);
    // The screen is checked before beforeProgram is called, so the test's own hook cannot change
    // what the check sees.
    runner_->before = [this](const std::string& line) {
        driver.checkScreenNow("running " + line);
        if (beforeProgram) beforeProgram(line);
    };
}

// The hook reaches the driver and the test's beforeProgram, which end
// before the runner does: what the program runs while it ends goes without.
DemoRun::~DemoRun() { runner_->before = nullptr; }

DemoRun::RemoveAtEnd::~RemoveAtEnd() {
    // With an error code remove_all reports instead of throwing, which a destructor must not do.
    std::error_code ec;
    fs::remove_all(dir, ec);
}

void DemoRun::run(const std::function<void(WindowDriver&)>& script, const std::string& startForm) {
    driver.run([&] { rt.openForm(startForm); }, script);
}

} // namespace ludramek::qt::real
