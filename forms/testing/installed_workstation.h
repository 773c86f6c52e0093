// A workstation of a demonstration installation for tests that drive the
// real screens headless: its installation opened (its store as its DATA
// folder names it), its programs watched, its user logged in on the table
// map.
#pragma once
#include "app/headless.h"
#include "app/installation.h"
#include "app/runtime.h"
#include "app/testing/headless_driving.h"
#include "app/testing/watched_runner.h"
#include "data/layouts/pedidos_r.h"
#include "data/testing/store.h"

#include <atomic>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace ludramek::test_support {

inline std::string topOf(const HeadlessHost& host) { return host.top() ? host.top()->programName() : ""; }

// The headless screen, telling (to any thread) that a step waited for
// something another workstation holds.
class WatchedHost : public HeadlessHost {
public:
    void waiting(Form& f, const std::string& what) override {
        HeadlessHost::waiting(f, what);
        if (!what.empty()) waited = true;
    }
    std::atomic<bool> waited{false};
};

struct InstalledWorkstation {
    // Logged in with `key` at 20:`minute` of 2024-03-05 (a log-in journal
    // record at the same moment as another is refused).
    InstalledWorkstation(const std::filesystem::path& install, int minute, const std::string& key) {
        std::string error;
        inst = Installation::open(install, DateTime{2024, 3, 5, 20, minute, 0, 0}, error);
        if (!inst) throw std::runtime_error(error);
        programs = std::make_unique<WatchedRunner>(inst->commands);
        rt = std::make_unique<Runtime>(host, *inst->store, inst->session, *inst->clock, inst->paths, *programs);
        host.attach(*rt);
        host.start("FRMACCESO");
        host.type("txtClave", key);
        host.key(keys::Enter);
    }
    // A test's hook on the programs captures the test's locals, which end
    // before the workstation: its screens close without it.
    ~InstalledWorkstation() {
        programs->before = nullptr;
        host.stop();
    }
    // From the map: table `code` opened for waiter 2.
    void open(const std::string& code) {
        host.type("txtMesa", code);
        host.key(keys::Enter);
        if (topOf(host) == "FRMESCOGERMESONERO") host.click("mesonero", 2);
    }
    void line(const std::string& product) {
        host.type("txtProducto", product);
        host.key(keys::Enter);
    }
    // On the order screen of cash box 01: the invoice asked for and the
    // demonstration's customer given, up to what follows the customer.
    void invoice() {
        host.key(keys::functionKey(10));
        if (host.pendingMessage()) return;
        typeInto(host, "txtDatosCliente", 1, "J298765432");
        host.key(keys::Enter);
        host.click("btnAceptar");
    }
    // On the payment screen: the whole amount in the first form, accepted
    // ("Desea cancelar el documento?" answered when asked).
    void pay() {
        typeInto(host, "txtMonto", 1, host.top()->c("lblTotalFactura").caption);
        host.click("btnAceptar");
        if (host.pendingMessage() && host.pendingMessage()->text == "Desea cancelar el documento?")
            host.answer(MsgAnswer::Yes);
    }
    // A supervisor's key where one is asked for.
    void authorize() {
        if (topOf(host) != "FRMAUTORIZACION") return;
        host.type("txtClave", "3333");
        host.key(keys::Enter);
    }
    // The kitchen tickets it printed: their printer and number
    // ("02-00000001"), from the commands that printed them
    // (COMANDAS\cc-pp-nnnnnnnn.TXT).
    std::vector<std::string> kitchenTickets() const {
        std::vector<std::string> out;
        for (const std::string& line : programs->history()) {
            const size_t at = line.find("COMANDAS\\");
            if (at != std::string::npos) out.push_back(line.substr(at + 12, 11));
        }
        return out;
    }
    std::unique_ptr<Installation> inst;
    std::unique_ptr<WatchedRunner> programs;
    WatchedHost host;
    std::unique_ptr<Runtime> rt;
};

// The lines of `table`'s open order, by product, as another workstation
// of `install` reads them.
inline std::vector<std::string> orderLines(const std::filesystem::path& install, const std::string& table) {
    std::vector<std::string> out;
    auto store = Store::openFolder(install / "DATA");
    for (const Record& r : store_testing::allRecords(*store, layout::PEDIDOS_R::def))
        if (r.trimmed(layout::PEDIDOS_R::MESA) == table) out.emplace_back(r.trimmed(layout::PEDIDOS_R::PRODUCTO));
    return out;
}

} // namespace ludramek::test_support
