// The invoice button (F10) on the real order screen, both roads.
#include "forms/testing/invoice.h"
#include "app/calls/payment.h"
#include "forms/orders/testing/order_screen_fixture.h"

#include <gtest/gtest.h>

namespace ludramek {
namespace {

using namespace screentest;
namespace C = layout::CAJAS;
namespace U = layout::USUARIOS;


TEST(InvoiceOnTheOrderScreen, BothRoads) {
    for (int rapida : {0, 1}) {
        SCOPED_TRACE(rapida);
        ScreenFixture f({{"FRMCANCELACION", StandIns::answering<PaymentCall>([](PaymentCall::Answer& a) { a.paid = true; })},
                         {"FRMIMPRIMIRDOCUMENTO", nullptr}});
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
                EXPECT_TRUE(o.request<PaymentCall>().lockHeld);
            }
    }
}

} // namespace
} // namespace ludramek
