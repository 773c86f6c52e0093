// The data server restarts (an update, a backup) between two touches of a
// step, while the workstation waits for the cashier: the first touch after
// it works as on any other day, and an open screen keeps its table. The demonstration's
// records on a fresh schema of the throwaway server, the real screens
// driven headless, each row a workstation of its own.
#include "app/headless.h"
#include "app/installation.h"
#include "app/record_key.h"
#include "app/runtime.h"
#include "app/testing/demo_install.h"
#include "app/testing/headless_driving.h"
#include "data/layouts/bloqueo.h"
#include "data/layouts/cierres.h"
#include "data/layouts/conteodinero.h"
#include "data/layouts/facturas_t.h"
#include "data/layouts/pedidos_t.h"
#include "data/testing/pg_server.h"
#include "data/testing/scratch_store.h"
#include "data/testing/store.h"
#include "forms/all_forms.h"
#include "forms/testing/table_lock_elsewhere.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ludramek {
namespace {

using floortest::tableLockElsewhere;

// The cashier's touches on the screens.
using Touches = std::function<void(HeadlessHost&)>;

std::string topOf(const HeadlessHost& host) { return host.top() ? host.top()->programName() : ""; }

void logIn(HeadlessHost& host, const std::string& key) {
    host.start("FRMACCESO");
    host.type("txtClave", key);
    host.key(keys::Enter);
}

// From the map: table `code` opened for waiter 2, `products` taken by code.
void orderAt(HeadlessHost& host, const std::string& code, const std::vector<std::string>& products) {
    host.type("txtMesa", code);
    host.key(keys::Enter);
    if (topOf(host) == "FRMESCOGERMESONERO") host.click("mesonero", 2);
    for (const std::string& product : products) {
        host.type("txtProducto", product);
        host.key(keys::Enter);
    }
}

// On the order screen of cash box 01: the invoice asked for, the
// demonstration's customer typed and looked up.
void customerOfInvoice(HeadlessHost& host) {
    host.key(keys::functionKey(10));
    test_support::typeInto(host, "txtDatosCliente", 1, "J298765432");
    host.key(keys::Enter);
}

// From the map: table `code`'s order of one product invoiced, up to the
// payment screen.
void invoicedAt(HeadlessHost& host, const std::string& code) {
    orderAt(host, code, {"E01"});
    customerOfInvoice(host);
    host.click("btnAceptar");
}

// One step: from the log-in, the touches before the restart, and those
// after it from the touch that sets the step's work on the store going.
struct Row {
    const char* name;
    std::string key;      // who logs in
    Touches before;       // after the log-in, up to the restart
    std::string waiting;  // the question on the screen while the server restarts ("" none)
    Touches after;        // from the first touch after the restart to the step's end
    std::vector<std::string> told;   // every box the screens showed after the restart
    std::string endsOn;   // the form on top once the step ended
    std::function<void(Store&)> landed;   // what the step wrote, checked
};

// The record of `def` with the primary key `key` (blank-padded), nullopt when none.
std::optional<Record> recordOf(Store& store, const FileDef& def, const std::string& key) {
    Record rec(def);
    placeKey(rec, def.keys.at(0), key);
    return store_testing::readKeyed(store, std::move(rec));
}

// The invoice of table `table`, nullopt when it has none.
std::optional<Record> invoiceOf(Store& store, const std::string& table) {
    for (Record& r : store_testing::allRecords(store, layout::FACTURAS_T::def))
        if (r.trimmed(layout::FACTURAS_T::MESA) == table) return std::move(r);
    return std::nullopt;
}

TEST(ServerRestart, TheFirstTouchAfterARestartWorks) {
    namespace B = layout::BLOQUEO;
    namespace P = layout::PEDIDOS_T;
    namespace F = layout::FACTURAS_T;
    const auto answer = [](MsgAnswer a) { return [a](HeadlessHost& host) { host.answer(a); }; };
    store_testing::TempFolder root;
    const auto install = root.path / "CAJA";
    // The rows share one installation: the Z close, which wants no table
    // open and no invoice unpaid, comes first.
    const std::vector<Row> rows = {
        {"the Z close", "3333",
         [](HeadlessHost& host) {
             host.click("btnOpciones");
             host.click("btnCorteTotal");
             host.select("cmbCaja", 1);
             host.click("btnAceptar");
             host.answer(MsgAnswer::Yes);   // the report ...
             while (host.pendingMessage() && host.pendingMessage()->text.rfind("Espere", 0) == 0)
                 host.answer(MsgAnswer::Ok);   // ... and the further ones printed
         },
         "Desea Borrar Ventas e Inicializar la Caja?",
         [](HeadlessHost& host) {
             host.answer(MsgAnswer::Yes);
             host.answer(MsgAnswer::Ok);
             host.answer(MsgAnswer::No);
         },
         {"Ventas Borradas y Caja Inicializada con Exito!", "Está Seguro de realizar el CORTE Z de la Impresora?"},
         "FRMOPCIONESADICIONALES",
         [](Store& store) { EXPECT_TRUE(recordOf(store, layout::CIERRES::def, "012024030500000001")); }},
        {"opening a table", "1111", [](HeadlessHost&) {}, "",
         [](HeadlessHost& host) {
             host.click("mesa", 1);
             host.click("mesonero", 2);
         },
         {}, "FRMPEDIDOS", [](Store& store) { EXPECT_TRUE(recordOf(store, B::def, "S01")); }},
        // The order screen holds its table throughout, the restart too.
        {"a line on the open order screen", "1111", [](HeadlessHost& host) { orderAt(host, "S07", {}); }, "",
         [](HeadlessHost& host) {
             host.type("txtProducto", "E01");
             host.key(keys::Enter);
         },
         {}, "FRMPEDIDOS",
         [&](Store& store) {
             EXPECT_TRUE(recordOf(store, P::def, "S07"));
             EXPECT_EQ(tableLockElsewhere(install, "S07"), "99");
         }},
        {"moving the order", "1111",
         [](HeadlessHost& host) {
             orderAt(host, "S02", {"E01"});
             host.click("BtnMudarMesa");
             host.type("txtMesa", "S03");
             host.key(keys::Enter);
         },
         "Desea mudar la mesa?", answer(MsgAnswer::Yes), {}, "FRMESCOGERMESA",
         [](Store& store) {
             EXPECT_TRUE(recordOf(store, P::def, "S03"));
             EXPECT_FALSE(recordOf(store, P::def, "S02"));
         }},
        {"reopening an invoice", "1111",
         [](HeadlessHost& host) {
             invoicedAt(host, "B08");
             host.click("btnSalir");
             host.click("btnReabrirMesa");
             host.type("txtClave", "3333");
             host.key(keys::Enter);
             host.click("Ambiente", 3);
             host.click("mesa", 8);
         },
         "Desea reabrir la mesa?",
         answer(MsgAnswer::Yes), {}, "FRMESCOGERMESA",
         [](Store& store) { EXPECT_TRUE(recordOf(store, P::def, "B08")); }},
        {"the invoice", "1111",
         [](HeadlessHost& host) {
             orderAt(host, "S05", {"E01"});
             customerOfInvoice(host);
         },
         "", [](HeadlessHost& host) { host.click("btnAceptar"); }, {}, "FRMCANCELACION",
         [](Store& store) {
             EXPECT_TRUE(invoiceOf(store, "S05"));
             EXPECT_FALSE(recordOf(store, P::def, "S05"));
         }},
        {"the payment", "1111",
         [](HeadlessHost& host) {
             invoicedAt(host, "S06");
             test_support::typeInto(host, "txtMonto", 1, host.top()->c("lblTotalFactura").caption);
             host.click("btnAceptar");
         },
         "Desea cancelar el documento?",
         answer(MsgAnswer::Yes), {}, "FRMESCOGERMESA",
         [](Store& store) {
             const auto invoice = invoiceOf(store, "S06");
             ASSERT_TRUE(invoice);
             EXPECT_EQ(invoice->num(F::TOTAL_PAGOS), invoice->num(F::TOTAL));
         }},
        // The count reads its close printer's record before it saves.
        {"the cash count", "1111",
         [](HeadlessHost& host) {
             host.click("btnOpciones");
             host.click("btnContarDinero");
             host.select("cmbCaja", 1);
             test_support::typeInto(host, "txtCantidad", 1, "3");
             host.key(keys::Enter);
         },
         "",
         [](HeadlessHost& host) {
             host.click("btnAceptar");
             host.answer(MsgAnswer::Ok);
             host.answer(MsgAnswer::No);
         },
         {"Conteo actualizado correctamente!", "Desea Imprimir el Conteo de Dinero?"}, "FRMCONTARDINERO",
         [](Store& store) { EXPECT_TRUE(recordOf(store, layout::CONTEODINERO::def, "01")); }},
    };

    std::string why;
    const auto server = test_support::freshServerStore(why);
    if (!server) GTEST_SKIP() << "no PostgreSQL server for the tests: " << why;
    ASSERT_TRUE(test_support::makeDemoInstallation(install, {.server = *server}));
    registerAllForms();
    int minute = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::string error;
        // A minute apart: a log-in's journal record at the moment of another is refused.
        auto inst = Installation::open(install, DateTime{2024, 3, 5, 22, minute++, 0, 0}, error);
        ASSERT_TRUE(inst) << error;
        HeadlessHost host;
        Runtime rt(host, *inst->store, inst->session, *inst->clock, inst->paths, inst->commands);
        host.attach(rt);
        try {
            logIn(host, row.key);
            row.before(host);
        } catch (const std::runtime_error& e) {
            ADD_FAILURE() << "before the restart: " << e.what() << " (" << topOf(host) << ")";
            continue;
        }
        const Message* waiting = host.pendingMessage();
        ASSERT_EQ(waiting ? waiting->text : "", row.waiting);
        const size_t shown = host.messages.size();
        if (!test_support::restartServer(why)) GTEST_SKIP() << "the server cannot be restarted here: " << why;
        try {
            row.after(host);
        } catch (const std::runtime_error& e) {
            ADD_FAILURE() << e.what() << " (" << topOf(host) << ")";   // a box the step did not expect waits
        }
        EXPECT_EQ(test_support::messagesFrom(host, shown), row.told);
        EXPECT_EQ(topOf(host), row.endsOn);
        if (row.landed) row.landed(*inst->store);
        host.stop();
    }
}

} // namespace
} // namespace ludramek
