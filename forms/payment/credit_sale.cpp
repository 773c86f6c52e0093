/*
 * Moves an issued invoice to the customer's receivables. sendToReceivables makes the checks and
 * asks the questions, then builds the emptied header and the debt movement in memory and hands
 * both to postCreditSale, which stores them through rewriteLoadedHeader. The screen's own invoice
 * area and loaded bytes change only after that succeeds.
 */
#include "forms/payment/credit_sale.h"

#include "app/calls/fiscal.h"
#include "app/runtime.h"
#include "app/session.h"
#include "data/clock.h"
#include "data/layouts/cajas.h"
#include "data/layouts/cuentasporcobrar.h"
#include "data/layouts/facturas_t.h"
#include "data/layouts/mesas.h"
#include "data/layouts/usuarios.h"
#include "data/record_read.h"
#include "data/store.h"
#include "data/text1252.h"
#include "forms/common/authorization.h"
#include "forms/payment/document_number.h"
#include "forms/payment/header_rewrite.h"

namespace ludramek {

namespace C = layout::CAJAS;
namespace CXC = layout::CUENTASPORCOBRAR;
namespace FT = layout::FACTURAS_T;
namespace M = layout::MESAS;
namespace U = layout::USUARIOS;

Record receivableDebt(const Record& invoice, const std::string& hhmmsscc) {
    Record r = CXC::emptyMovement();
    const std::string_view documento = invoice.text(FT::DOCUMENTO);
    CXC::setCliente(r, invoice.text(FT::RIF_CLIENTE));
    // Document "0100000123" splits into cash box "01", stored below, and number 123.
    CXC::setDocumento(r, readZoned(documento.substr(2, 8), 0, false).toInt());
    r.setText(CXC::HORA, hhmmsscc);
    CXC::setFecha(r, invoice.num(FT::FECHA).toInt());
    r.setText(CXC::TIPO, "FA");
    r.setText(CXC::DESCRIPCION, "FACTURACION...");
    r.setNum(CXC::MONTO, invoice.num(FT::TOTAL));
    r.setNum(CXC::MONTO_PORCENTAJE, invoice.num(FT::MONTO_PORCENTAJE));
    r.setText(CXC::CAJA_DOCUMENTO, documento.substr(0, 2));
    return r;
}

// Works on a copy, so the caller's invoice keeps its payments if storing fails. The total is kept,
// which lets receivableDebt take its amount from the result.
Record creditedHeader(const Record& invoice) {
    Record h = invoice;
    h.setText(FT::ESTADO, "P");
    const layout::PaymentEntries& pe = FT::PAGO;
    for (size_t e = 0; e < size_t(layout::kPaymentEntries); ++e) {
        for (const auto* f : {&pe.TIPO, &pe.FORMA, &pe.APLICA_IGTF, &pe.PORCENTAJE_IGTF, &pe.MONTO_IGTF, &pe.MONTO})
            h.setNum((*f)[e], 0);
        h.setText(pe.CODIGO_FISCAL[e], "");
    }
    return h;
}

std::string postCreditSale(Store& store, const std::string& loaded, const Record& credited, const Record& debt) {
    // The lambda runs after the header is rewritten but before the commit, so a message returned
    // from it keeps the header from being stored as well.
    return rewriteLoadedHeader(store, loaded, credited, "Problemas al actualizar facturas titulos!", [&] {
        const std::string problem = "Problemas al actualizar cuentas por cobrar!";
        std::unique_ptr<RecordFile> cxc = store.connect(CXC::def);
        cxc->open(OpenMode::InputOutput);
        // The first credit sale may find no receivables file: it is made and opened again.
        if (cxc->status() == fs_status::FILE_MISSING) {
            if (makeFile(store, CXC::def).failed()) return problem;
            cxc->open(OpenMode::InputOutput);
        }
        // A write, not a rewrite: an existing movement with the same key makes it fail, and the
        // whole sale with it.
        cxc->write(debt);
        return cxc->ok() ? std::string() : failureMessage(*cxc, problem);
    });
}

bool sendToReceivables(Runtime& rt, CreditSale sale) {
    Session& s = rt.session();
    if (sale.orderRoad || s.reg07Par.sw(C::CAJA_RAPIDA) == 1 || sale.table.table->sw(M::PARA_LLEVAR) == 1) {
        rt.message("No se puede mandar mesa para llevar a cuentas por cobrar!");
        return false;
    }
    if (trimRight(sale.invoice.text(FT::RIF_CLIENTE)).empty()) {
        rt.message("Documento sin cliente: indique los datos del cliente!");
        return false;
    }
    // A table another workstation took meanwhile is told before any question.
    if (sale.tableStillOurs && !sale.tableStillOurs()) return false;
    if (!rightOrAuthorization(rt, U::CUENTAS_POR_COBRAR, "CUENTAS POR COBRAR")) return false;
    if (!rt.ask("Desea enviar documento a cuentas por cobrar?")) return false;
    // Asked again because the authorization and the question can take any length of time, during
    // which the table may be lost.
    if (sale.tableStillOurs && !sale.tableStillOurs()) return false;

    const Record credited = creditedHeader(sale.invoice);
    const Record debt = receivableDebt(credited, rt.clock().timeHHMMSSCC());
    const std::string problem = postCreditSale(rt.store(), sale.loadedBytes, credited, debt);
    if (!problem.empty()) {
        rt.message(problem);
        return false;
    }
    // CreditSale holds references, so these two lines update the screen's own data. They go
    // together: loadedBytes must match the stored header or a later rewrite would be refused as
    // changed.
    sale.invoice = credited;
    sale.loadedBytes = std::string(credited.bytes());

    const std::string number(credited.text(FT::DOCUMENTO));
    // The credit is already stored here, so declining the fiscal invoice still returns true.
    if (s.reg07Par.num(C::SERIE) != s.reg07Par.num(C::CAJA) && isDocumentNumber(number) &&
        rt.ask("Desea Continuar?")) {
        s.referencia07 = number;
        rt.call<GenerateInvoiceCall>({.document = number, .table = sale.table});
    }
    return true;
}

} // namespace ludramek
