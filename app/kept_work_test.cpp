// What a press kept, told with a store fault: how the words cross screens,
// when they end, and a loss told once per press (app/kept_work.h), on small
// forms standing for the floor map, the order screen and the payment screen.
#include "app/testing/headless_driving.h"
#include "app/testing/headless_env.h"
#include "data/record_read.h"

#include <gtest/gtest.h>

using namespace ludramek;
using namespace ludramek::testenv;

namespace {

std::string lost(const std::string& file) {
    return storeFaultMessage(file, StoreFault::NoServer, kNothingChanged);
}

// FRMMAPA: a table chosen opens FRMVENTA, and the map drawn again after it
// meets a lost server. FRMVENTA: a sale keeps its invoice and opens FRMPAGO
// (btnVender), or does so and leaves (btnVenderYSalir); btnMesas leaves.
// FRMPAGO: its opening meets a lost server while `paymentLost`; Aceptar keeps
// the payment and closes.
struct Shift : Env {
    int invoices = 0;
    bool paymentLost = false;

    Shift() {
        FormRegistry& r = FormRegistry::instance();
        r.add("FRMVENTA", [this] {
            auto f = makeForm("frmVenta", {button("btnVender"), button("btnVenderYSalir"), button("btnMesas")});
            Form& sale = *f;
            const auto sell = [this, &sale] {
                sale.rt().keep("La factura " + std::to_string(++invoices) + " quedó grabada.");
                sale.rt().openForm("FRMPAGO");
            };
            f->on("btnVender", Event::Click, [sell](EventArgs&) { sell(); });
            f->on("btnVenderYSalir", Event::Click, [sell, &sale](EventArgs&) {
                sell();
                sale.close();
            });
            f->on("btnMesas", Event::Click, [&sale](EventArgs&) { sale.close(); });
            return f;
        });
        r.add("FRMPAGO", [this] {
            auto f = makeForm("frmPago", {button("btnAceptar")});
            Form& pay = *f;
            f->onForm(Event::Opened, [this, &pay] {
                if (paymentLost) pay.rt().message(lost("FORMASPAGO"));
            });
            f->on("btnAceptar", Event::Click, [&pay](EventArgs&) {
                pay.rt().keep("El pago quedó grabado.");
                pay.close();
            });
            return f;
        });
        auto map = makeForm("frmMapa", {button("btnMesa")});
        Form& m = *map;
        map->on("btnMesa", Event::Click, [&m](EventArgs&) {
            m.rt().openForm("FRMVENTA");
            m.rt().message(lost("MESAS"));
        });
        open(std::move(map));
    }
    // The text of the box waiting, answered.
    std::string told() {
        const Message* m = host.pendingMessage();
        if (!m) return "(none)";
        const std::string text = m->text;
        host.answer(MsgAnswer::Ok);
        return text;
    }
};

TEST(KeptWork, APressTellsWhatItAndThePressesUnderItKeptAndTheScreenClosedHandsBackOnlyItsLastPress) {
    Shift f;
    f.host.click("btnMesa");
    f.host.click("btnVender");
    f.host.click("btnAceptar");
    // The second sale starts afresh: its payment screen names its own
    // invoice, which the press that opened it kept, and not the first sale's.
    f.paymentLost = true;
    f.host.click("btnVender");
    EXPECT_EQ(f.told(), "Problemas con FORMASPAGO: sin conexión con el servidor de datos! La factura 2 quedó grabada.");
    f.paymentLost = false;
    f.host.click("btnAceptar");
    // Back to the map with a press that kept nothing: the map says so.
    f.host.click("btnMesas");
    EXPECT_EQ(f.told(), lost("MESAS"));

    // A sale whose press leaves the screen hands the map its words, the
    // payment's among them, each once, in the order kept.
    f.host.click("btnMesa");
    f.host.click("btnVenderYSalir");
    f.host.click("btnAceptar");
    EXPECT_EQ(f.told(), "Problemas con MESAS: sin conexión con el servidor de datos! La factura 3 quedó grabada. El "
                        "pago quedó grabado.");
    // The press ended, and its words with it.
    f.host.click("btnMesa");
    f.host.click("btnMesas");
    EXPECT_EQ(f.told(), lost("MESAS"));
}

TEST(KeptWork, ALossIsToldOncePerPressAndAgainByTheNextPress) {
    Env env;
    FormRegistry::instance().add("FRMLISTA", [] {
        auto f = makeForm("frmLista", {});
        Form& list = *f;
        f->onForm(Event::Opened, [&list] {
            list.rt().message(lost("FACTURAS-T"));
            list.close();
        });
        return f;
    });
    auto f = makeForm("frmUno", {button("btnAnular")});
    Form& one = *f;
    f->on("btnAnular", Event::Click, [&one](EventArgs&) {
        Runtime& rt = one.rt();
        rt.message(lost("IMPRESORAS"));
        rt.message(lost("FACTURAS-T"));   // the list drawn again: not told again
        rt.openForm("FRMLISTA");          // nor by a screen the press opens
        rt.message(storeFaultMessage("CAJAS", StoreFault::DiskFull, kNothingChanged));   // another loss is told
        rt.message("Documento anulado!");
    });
    env.open(std::move(f));
    for (int press = 0; press < 2; ++press) {
        const size_t shown = env.host.messages.size();
        env.host.answerNext(MsgAnswer::Ok);
        env.host.answerNext(MsgAnswer::Ok);
        env.host.answerNext(MsgAnswer::Ok);
        env.host.click("btnAnular");
        EXPECT_EQ(test_support::messagesFrom(env.host, shown), (std::vector<std::string>{lost("IMPRESORAS"),
                                                   "Problemas con CAJAS: el disco está lleno! No se cambió nada.",
                                                   "Documento anulado!"}))
            << "press " << press + 1;
    }
}

// The invoice's print has told the lost server; the kitchen tickets that
// meet it next do not tell the cause again, but still say that they are
// owed, once.
TEST(KeptWork, ALaterMessageOfALossToldStillSaysWhatItAloneHasToSay) {
    Env env;
    auto f = makeForm("frmPedido", {button("btnFacturar")});
    Form& order = *f;
    f->on("btnFacturar", Event::Click, [&order](EventArgs&) {
        Runtime& rt = order.rt();
        rt.keep("La factura 0100000001 quedó grabada.");
        const std::string owed = nothingKept("Sus comandas se enviarán al entrar de nuevo.");
        rt.message(storeFaultMessage("IMPRESORAS", StoreFault::NoServer, nothingKept("No se imprimió la factura.")));
        rt.message(storeFaultMessage("PEDIDOS-R", StoreFault::NoServer, owed));
        rt.message(storeFaultMessage("COMANDAS", StoreFault::NoServer, owed));
        rt.message(lost("MESAS"));
    });
    env.open(std::move(f));
    for (int i = 0; i < 2; ++i) env.host.answerNext(MsgAnswer::Ok);
    env.host.click("btnFacturar");
    EXPECT_EQ(test_support::messagesFrom(env.host, 0),
              (std::vector<std::string>{"Problemas con IMPRESORAS: sin conexión con el servidor de datos! La factura "
                                        "0100000001 quedó grabada. No se imprimió la factura.",
                                        "Sus comandas se enviarán al entrar de nuevo."}));
}

} // namespace
