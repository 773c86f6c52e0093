// A bill sent to credit after the cashier typed money on the payment screen:
// its header keeps the received total, change and tip that were typed, but
// no money moved, so the X and Z closes of its box, on the screen and in
// their reports, are those of the same bill sent to credit with nothing
// typed. On both stores.
#include "app/calls/close.h"
#include "app/calls/payment.h"
#include "data/layouts/bloqueo.h"
#include "data/layouts/cierres.h"
#include "data/layouts/cuentasporcobrar.h"
#include "data/layouts/historico_t.h"
#include "data/testing/golden.h"
#include "data/testing/pg_server.h"
#include "data/testing/store.h"
#include "forms/close/testing/close_day.h"
#include "forms/testing/calls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>

namespace ludramek {
namespace {

using namespace close_testing;
namespace fs = std::filesystem;
namespace CX = layout::CUENTASPORCOBRAR;
namespace U = layout::USUARIOS;

const fs::path kGolden = fs::path(LUDRAMEK_SOURCE) / "forms/close/golden";

Decimal m(const char* t) { return *Decimal::parse(t); }

// The fixture day at the close screen, with invoice 0100000007 of table 01
// (123,45) for a customer, unpaid, and the cashier's payment forms; the
// close supervisor may also send a bill to credit.
class CreditSaleClose : public ::testing::TestWithParam<store_testing::Backend> {
protected:
    void SetUp() override {
        if (!store()) GTEST_SKIP() << "no PostgreSQL server for the tests: " << why_;
    }

    // A fresh day on the store of the test ("" for the embedded store, else
    // a new schema of the test server); none when the server cannot run here.
    std::optional<std::string> store() {
        if (GetParam() == store_testing::Backend::Embedded) return std::string();
        return test_support::freshServerStore(why_);
    }
    void freshDay() {
        f.emplace(store().value());
        document(*f->store, ' ', "0100000007", 12345, 1);
        Record bill = *f->read(T::def, "0100000007");
        bill.setText(T::MESA, "01");
        bill.setText(T::RIF_CLIENTE, "J123456789");
        f->write(bill);
        f->load(R"json({
 "FORMASPAGO": [{"CODIGO": 1, "NOMBRE": "EFECTIVO Bs.", "TIPO-PAGO": 1, "CODIGO-FISCAL": "01"},
                {"CODIGO": 2, "NOMBRE": "TARJETA DE CRÉDITO", "TIPO-PAGO": 4, "CODIGO-FISCAL": "03"}],
 "CLIENTES": [{"RIF": "J123456789", "NOMBRE": "INVERSIONES EL SAMÁN, C.A."}],
 "BLOQUEO": [{"MESA": "01"}]})json");
        f->session.reg07Par.setNum(layout::CAJAS::CAJA, 1);
        f->session.reg07Par.setNum(layout::CAJAS::SERIE, 1);
        f->session.regUsrPar.setText(U::CLAVE, "3333");
        f->session.regUsrPar.setNum(U::CUENTAS_POR_COBRAR, 1);
    }

    std::vector<std::string> messages() const {
        std::vector<std::string> out;
        for (const Message& msg : f->host.messages) out.push_back(msg.text);
        return out;
    }

    // The close screen's labels, by name.
    std::map<std::string, std::string> closeScreen() {
        std::map<std::string, std::string> shown;
        for (const Control* c : f->host.top()->controls())
            if (c->name().rfind("lbl", 0) == 0) shown[c->name()] = c->text;
        return shown;
    }

    std::string report() { return testing::readBytes(f->dir / "REPORTES" / "CI-00000012.TXT"); }

    std::string why_;
    std::optional<CloseScreenDay> f;
};

TEST_P(CreditSaleClose, TheClosesCountTheBillAsIfNothingHadBeenTyped) {
    struct Case {
        const char* name;
        int slot;              // the payment form's box (0: nothing typed)
        const char* amount;
        const char* change;    // what the payment screen shows
        const char* tip;
        const char* keptChange;   // what the header keeps
        const char* keptTip;
    } cases[] = {
        {"nothing typed", 0, "", "0,00", "0,00", "0.00", "0.00"},
        {"cash above the bill", 1, "150,00", "26,55", "0,00", "26.55", "0.00"},
        {"a card above the bill", 2, "130,00", "0,00", "6,55", "0.00", "6.55"},
    };
    std::optional<std::map<std::string, std::string>> untypedScreen;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        freshDay();

        // The payment screen: the money typed, then Crédito.
        testing::CallUnderTest<PaymentCall> pay(
            *f, {.origin = PaymentCall::Origin::ChooseTable, .document = "0100000007", .table = {.code = "01"}});
        ASSERT_NE(f->host.find("FRMCANCELACION"), nullptr);
        if (k.slot) {
            f->host.focus("txtMonto", k.slot);
            for (char ch : std::string(k.amount)) f->host.key(static_cast<unsigned char>(ch));
            f->host.focus("txtMonto", k.slot == 1 ? 2 : 1);   // the box's lost focus counts it
        }
        EXPECT_EQ(f->host.top()->c("lblVuelto").caption, k.change);
        EXPECT_EQ(f->host.top()->c("lblPropina").caption, k.tip);
        f->host.answerNext(MsgAnswer::Yes);   // Desea enviar documento a cuentas por cobrar?
        f->host.click("btnCuentasPorCobrar");
        ASSERT_TRUE(pay.done());
        EXPECT_EQ(messages(), std::vector<std::string>{"Desea enviar documento a cuentas por cobrar?"});

        // The header keeps what was typed; the whole bill is owed.
        const Record credited = *f->read(T::def, "0100000007");
        EXPECT_EQ(credited.text(T::ESTADO), "P");
        EXPECT_EQ(credited.num(T::VUELTO), m(k.keptChange));
        EXPECT_EQ(credited.num(T::PROPINA), m(k.keptTip));
        const auto debts = f->all(CX::def);
        const auto debt = std::find_if(debts.begin(), debts.end(), [](const Record& r) { return r.text(CX::TIPO) == "FA"; });
        ASSERT_NE(debt, debts.end());
        EXPECT_EQ(debt->num(CX::MONTO), m("123.45"));

        // The X close: the cash of the day's paid bill and receivable, no
        // tip, the bill among those owed.
        f->host.messages.clear();
        {
            testing::CallUnderTest<CloseCall> x(*f, {.kind = CloseCall::Kind::X});
            f->host.select("cmbCaja", 1);
            const auto screen = closeScreen();
            EXPECT_EQ(screen.at("lblEfectivo"), "156,00");
            EXPECT_EQ(screen.at("lblPropinas"), "0,00");
            EXPECT_EQ(screen.at("lblTotal"), "143,00");
            EXPECT_EQ(screen.at("lblNroPorCobrar"), "002");
            EXPECT_EQ(screen.at("lblPorCobrar"), "181,45");   // 58,00 and the bill
            if (!untypedScreen) untypedScreen = screen;
            EXPECT_EQ(screen, *untypedScreen);
            f->host.answerNext(MsgAnswer::Yes);
            f->host.click("btnAceptar");
            EXPECT_TRUE(x.done());
        }
        EXPECT_EQ(messages(), std::vector<std::string>{"Está Seguro de Imprimir el CORTE X del Sistema?"});
        EXPECT_TRUE(testing::matchesGolden(kGolden / "CI-CREDITO-X.TXT", report()));

        // The Z close: the same figures; the bill goes to history as it was
        // stored, and the close's amount counts only the paid bill.
        f->host.messages.clear();
        {
            testing::CallUnderTest<CloseCall> z(*f, {.kind = CloseCall::Kind::Z});
            f->host.select("cmbCaja", 1);
            for (MsgAnswer a : {MsgAnswer::Yes, MsgAnswer::Yes, MsgAnswer::Ok, MsgAnswer::Yes}) f->host.answerNext(a);
            f->host.click("btnAceptar");
            EXPECT_TRUE(z.done());
        }
        EXPECT_EQ(messages(), (std::vector<std::string>{"Está Seguro de Imprimir el CORTE Z del Sistema?",
                                                        "Desea Borrar Ventas e Inicializar la Caja?",
                                                        "Ventas Borradas y Caja Inicializada con Exito!",
                                                        "Está Seguro de realizar el CORTE Z de la Impresora?"}));
        EXPECT_TRUE(testing::matchesGolden(kGolden / "CI-CREDITO-Z.TXT", report()));
        const std::optional<Record> history = f->read(layout::HISTORICO_T::def, "0100000007");
        ASSERT_TRUE(history);
        EXPECT_EQ(history->num(T::VUELTO), m(k.keptChange));
        EXPECT_EQ(history->num(T::PROPINA), m(k.keptTip));
        EXPECT_EQ(f->all(layout::CIERRES::def).at(0).num(layout::CIERRES::MONTO), m("116.00"));
    }
}

INSTANTIATE_TEST_SUITE_P(Stores, CreditSaleClose,
                         ::testing::Values(store_testing::Backend::Embedded, store_testing::Backend::Server),
                         store_testing::backendName);

} // namespace
} // namespace ludramek
