// The invoice button (F10) on the real order screen, both roads.
#include "forms/testing/invoice.h"
#include "app/calls/payment.h"
#include "data/testing/store.h"
#include "forms/orders/testing/order_screen_fixture.h"

#include <gtest/gtest.h>

namespace ludramek {
namespace {

using namespace screentest;
namespace C = layout::CAJAS;
namespace U = layout::USUARIOS;


// Both roads on both stores: the quick-sale cash box takes its table again
// for the next sale under its own hold, on a server too.
class InvoiceRoads : public ::testing::TestWithParam<store_testing::Backend> {};

TEST_P(InvoiceRoads, BothRoads) {
    for (int rapida : {0, 1}) {
        SCOPED_TRACE(rapida);
        std::string why;
        const auto server = store_testing::serverFor(GetParam(), why);
        if (!server) GTEST_SKIP() << "no PostgreSQL server for the tests: " << why;
        ScreenFixture f({{"FRMCANCELACION", StandIns::answering<PaymentCall>([](PaymentCall::Answer& a) { a.paid = true; })},
                         {"FRMIMPRIMIRDOCUMENTO", nullptr}},
                        *server);
        invoice_testing::createFiles(*f.store);
        addMenu(f);
        f.session.regUsrPar.setNum(U::IMPRIMIR_DOCUMENTO, 1);
        f.session.regUsrPar.setNum(U::CANCELAR_DOCUMENTOS, 1);
        f.session.reg07Par.setNum(C::CAJA_RAPIDA, rapida);
        f.session.reg07Par.setNum(C::SERIE, f.session.reg07Par.num(C::CAJA));
        ASSERT_NE(f.open(), nullptr);
        enter(f, "CAFE");
        enter(f, "123");
        ASSERT_EQ(f.all(layout::PEDIDOS_R::def).size(), 2u);
        f.host.key(keys::functionKey(10));
        while (f.host.pendingMessage()) f.host.answer(MsgAnswer::Ok);
        const auto invoices = f.all(invoice_testing::FT::def);
        ASSERT_EQ(invoices.size(), 1u);
        EXPECT_EQ(invoices[0].text(invoice_testing::FT::DOCUMENTO), "0100000120");
        EXPECT_EQ(invoices[0].text(invoice_testing::FT::ESTADO), rapida ? "C" : " ");
        EXPECT_EQ(f.all(invoice_testing::FR::def).size(), 2u);
        EXPECT_TRUE(f.all(layout::PEDIDOS_R::def).empty());
        // Quick sale: the same table again on the open screen; elsewhere the screen closes.
        EXPECT_EQ(f.host.find("FRMPEDIDOS") != nullptr, rapida == 1);
        // The payment works under the screen's hold on the table.
        for (const auto& o : f.standIns->opened)
            if (o.form == "FRMCANCELACION") {
                EXPECT_NE(o.request<PaymentCall>().hold, nullptr);
            }
        // Nothing told: the next sale's table is the screen's own again.
        EXPECT_TRUE(f.host.messages.empty()) << f.host.messages.front().text;
    }
}

INSTANTIATE_TEST_SUITE_P(Stores, InvoiceRoads,
                         ::testing::Values(store_testing::Backend::Embedded, store_testing::Backend::Server),
                         store_testing::backendName);

// A payment that found the screen's hold on its table lost to another
// workstation told so and answers it: the quick-sale cash box's order
// screen closes, writing and telling nothing more, whether the order's own
// payment found it, or that of the table's unpaid document its next sale
// found.
TEST(InvoiceOnTheOrderScreen, APaymentThatFoundTheTableTakenClosesTheScreen) {
    using Origin = PaymentCall::Origin;
    struct Case {
        const char* name;
        Origin takenAt;    // the payment that finds the table taken
        size_t invoices;   // the invoices then written
    };
    const Case cases[] = {
        {"the order's payment, before its invoice", Origin::Order, 0},
        {"the payment of the unpaid document the next sale finds", Origin::ChooseTable, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScreenFixture f({{"FRMCANCELACION", [&c](Form& payment) {
                              PaymentCall::Answer& a = payment.answer<PaymentCall>();
                              if (payment.request<PaymentCall>().origin == c.takenAt) a.tableTaken = true;
                              else a.paid = true;
                          }},
                         {"FRMIMPRIMIRDOCUMENTO", nullptr}});
        invoice_testing::createFiles(*f.store);
        addMenu(f);
        f.session.regUsrPar.setNum(U::IMPRIMIR_DOCUMENTO, 1);
        f.session.regUsrPar.setNum(U::CANCELAR_DOCUMENTOS, 1);
        f.session.reg07Par.setNum(C::CAJA_RAPIDA, 1);
        f.session.reg07Par.setNum(C::SERIE, f.session.reg07Par.num(C::CAJA));
        // An invoice of the table left unpaid, for the next sale to find.
        Record unpaid(invoice_testing::FT::def);
        unpaid.setText(invoice_testing::FT::DOCUMENTO, "0100000100");
        unpaid.setText(invoice_testing::FT::MESA, "01");
        unpaid.setNum(invoice_testing::FT::FECHA_MESA, 20240305);
        unpaid.setText(invoice_testing::FT::ESTADO, " ");
        invoice_testing::put(*f.store, unpaid);
        ASSERT_NE(f.open(), nullptr);
        enter(f, "CAFE");
        const size_t shown = f.host.messages.size();
        f.host.key(keys::functionKey(10));
        EXPECT_EQ(f.host.pendingMessage(), nullptr);
        EXPECT_EQ(f.host.messages.size(), shown);
        EXPECT_EQ(f.host.find("FRMPEDIDOS"), nullptr);
        EXPECT_EQ(f.all(invoice_testing::FT::def).size(), 1 + c.invoices);
    }
}

} // namespace
} // namespace ludramek
