// The payment and the credit sale with each of their store operations
// failing in turn (forms/testing/operation_faults.h).
#include "app/calls/payment.h"
#include "data/layouts/cajas.h"
#include "data/layouts/consecutivos.h"
#include "data/layouts/cuentasporcobrar.h"
#include "data/layouts/facturas_r.h"
#include "data/layouts/facturas_t.h"
#include "data/layouts/usuarios.h"
#include "forms/payment/testing/unpaid_invoice.h"
#include "data/layouts/mesas.h"
#include "forms/testing/calls.h"
#include "forms/testing/floor_records.h"
#include "forms/testing/operation_faults.h"
#include "printing/fiscal/testing/sample_document.h"

#include <gtest/gtest.h>

namespace ludramek {
namespace {

namespace C = layout::CAJAS;
using documents::testing::PrintingInstallation;
using testing::FaultSweepStep;

// The unpaid invoice (forms/payment/testing/unpaid_invoice.h), paid in cash;
// series 03's cash box prints the fiscal invoice made from it.
struct UnpaidInvoice : PrintingInstallation {
    // `designer`: the payment document goes through the designer's export.
    UnpaidInvoice(const std::string& server, bool designer) : PrintingInstallation(server) {
        paymenttest::unpaidInvoice(*this);
        fx.load(R"json({"FORMASPAGO": [{"CODIGO": 1, "NOMBRE": "EFECTIVO Bs.", "TIPO-PAGO": 1, "CODIGO-FISCAL": "01"}],
                        "CONSECUTIVOS": [{"CLAVE": "01", "CONTADOR-DOCUMENTOS-3": 50}]})json");
        if (!fx.store->create(layout::CUENTASPORCOBRAR::def)) throw std::runtime_error("create");
        Session& s = fx.session;
        s.reg07Par.setNum(C::IMPRESION_DISENADOR, designer ? 1 : 0);
        s.reg07Par.setNum(C::IMPRESORA, 1);
        s.regUsrPar.setText(layout::USUARIOS::CLAVE, "1111");
        s.regUsrPar.setNum(layout::USUARIOS::CUENTAS_POR_COBRAR, 1);
        box(3, 3);
        printer(3, "", "EPSON");
        namespace PF = printing::fiscal;
        for (const auto& [name, text] : PF::testing::sampleTemplateFiles(PF::Family::Epson, "03"))
            fx.writeFile(name, text);
    }
    // The payment screen on the invoice, 100,00 typed in cash.
    void open(Runtime& rt) {
        call.emplace(fx.host, rt,
                     PaymentCall::Request{.origin = PaymentCall::Origin::Order, .document = "0100000007",
                                          .table = {.code = "M1"}});
        typeCash();
    }
    // The floor map of the first dining area, where M1 is red; its payment
    // screen opened from there, 100,00 typed in cash.
    void openFromTheMap() {
        floortest::addArea(*fx.store, "1", "SALON");
        fx.load(R"json({"BLOQUEO": [{"MESA": "M1"}]})json");
        Record table = *fx.read(layout::MESAS::def, "M1");
        table.setText(layout::MESAS::AMBIENTE, "1");
        fx.write(table);
        fx.session.regUsrPar.setNum(layout::USUARIOS::CANCELAR_DOCUMENTOS, 1);
        fx.session.regUsrPar.setNum(layout::USUARIOS::CAJA, 1);   // the cash box that issued it
        fx.host.start("FRMESCOGERMESA");
        fx.host.click("mesa", 1);
        if (!fx.host.find("FRMCANCELACION")) throw std::runtime_error("the payment screen did not open");
        typeCash();
    }
    void typeCash() {
        fx.host.focus("txtMonto", 1);
        for (char ch : std::string("100")) fx.host.key(static_cast<unsigned char>(ch));
    }
    std::optional<testing::CallUnderTest<PaymentCall>> call;
};

// A row of the payment screen: `button` pressed with the amount typed,
// its questions answered, what its words say was kept.
FaultSweepStep<UnpaidInvoice> row(const char* name, const char* button, std::map<std::string, MsgAnswer> answers,
                                  std::vector<std::string> kept, bool designer = false,
                                  std::vector<std::string> keptAfterUnit = {}) {
    return {.name = name,
            .make = [designer](const std::string& server) { return std::make_unique<UnpaidInvoice>(server, designer); },
            .files = {&layout::FACTURAS_T::def, &layout::FACTURAS_R::def, &layout::CUENTASPORCOBRAR::def,
                      &layout::CONSECUTIVOS::def},
            .step = [button](Runtime&, UnpaidInvoice& f) { f.fx.host.click(button); },
            .kept = std::move(kept),
            .answers = std::move(answers),
            .before = [](Runtime& rt, UnpaidInvoice& f) { f.open(rt); },
            .keptAfterUnit = std::move(keptAfterUnit)};
}

std::vector<FaultSweepStep<UnpaidInvoice>> steps() {
    const std::pair<const std::string, MsgAnswer> pay{"Desea cancelar el documento?", MsgAnswer::Yes};
    const std::pair<const std::string, MsgAnswer> noFiscal{"Desea Continuar?", MsgAnswer::No};
    const std::pair<const std::string, MsgAnswer> fiscal{"Desea Continuar?", MsgAnswer::Yes};
    const std::string paid = "El pago del documento 0100000007 quedó grabado.";
    return {
        row("payment", "btnAceptar", {pay, noFiscal}, {paid}),
        row("payment, its document through the designer", "btnAceptar", {pay, noFiscal}, {paid}, true),
        // Two units: the payment, then the fiscal invoice made from it.
        row("payment, the fiscal invoice made from it", "btnAceptar", {pay, fiscal}, {paid}, false, {paid}),
        row("credit sale", "btnCuentasPorCobrar",
            {{"Desea enviar documento a cuentas por cobrar?", MsgAnswer::Yes}, noFiscal}, {"cuentas por cobrar"}),
        // The floor map drawn again after the payment made from it.
        {.name = "payment from the floor map, then the map",
         .make = [](const std::string& server) { return std::make_unique<UnpaidInvoice>(server, false); },
         .files = {&layout::FACTURAS_T::def, &layout::FACTURAS_R::def, &layout::CUENTASPORCOBRAR::def,
                   &layout::CONSECUTIVOS::def},
         .step = [](Runtime&, UnpaidInvoice& f) { f.fx.host.click("btnAceptar"); },
         .kept = {paid},
         .answers = {pay, noFiscal},
         .before = [](Runtime&, UnpaidInvoice& f) { f.openFromTheMap(); }},
    };
}

TEST(EveryOperationFault, PaymentAndCreditSale) { testing::expectEveryOperationFault(steps()); }

TEST(EveryOperationFaultFromThenOn, PaymentAndCreditSale) {
    testing::expectEveryOperationFault(steps(), testing::Failing::FromThenOn);
}

TEST(EveryOperationFaultOnTheServer, PaymentAndCreditSale) { testing::expectSampledOperationFaults(steps()); }

} // namespace
} // namespace ludramek
