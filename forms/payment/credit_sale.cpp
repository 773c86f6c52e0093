#include "forms/payment/credit_sale.h"

#include "app/runtime.h"
#include "app/session.h"
#include "data/clock.h"
#include "data/layouts/cajas.h"
#include "data/layouts/cuentasporcobrar.h"
#include "data/layouts/facturas_t.h"
#include "data/layouts/mesas.h"
#include "data/layouts/usuarios.h"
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

namespace {

void putZoned(Record& r, int offset, int width, bool isSigned, const Decimal& v) {
    std::string digits(size_t(width), '0');
    writeZoned(digits.data(), width, 2, isSigned, v);
    r.put(offset, digits);
}

} // namespace

Record receivableDebt(const Record& invoice, const std::string& hhmmsscc) {
    Record r(CXC::def);
    const std::string_view cliente = invoice.text(FT::RIF_CLIENTE);
    const std::string_view documento = invoice.text(FT::DOCUMENTO);
    const std::string_view number = documento.substr(2, 8);
    const std::string_view fecha = invoice.text(FT::FECHA);
    for (int offset : {1, 29, 57, 77}) r.put(offset, cliente);
    r.put(13, number);
    r.put(21, hhmmsscc);
    r.put(41, number);
    for (int offset : {49, 69, 89, 99, 117}) r.put(offset, fecha);
    r.put(97, "FA");
    r.put(107, "00");
    r.put(109, "00000000");
    r.put(125, padRight("FACTURACION...", 80));
    putZoned(r, 205, 14, true, invoice.num(FT::TOTAL));
    putZoned(r, 219, 14, true, invoice.num(FT::MONTO_PORCENTAJE));
    r.put(671, documento.substr(0, 2));
    return r;
}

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
    return rewriteLoadedHeader(store, loaded, credited, "Problemas al actualizar facturas titulos!", [&] {
        std::unique_ptr<RecordFile> cxc = store.connect(CXC::def);
        cxc->open(OpenMode::InputOutput);
        if (cxc->status() == fs_status::FILE_MISSING) {
            if (!store.create(CXC::def)) return std::string("Problemas al actualizar cuentas por cobrar!");
            cxc->open(OpenMode::InputOutput);
        }
        cxc->write(debt);
        return cxc->ok() ? std::string() : std::string("Problemas al actualizar cuentas por cobrar!");
    });
}

bool sendToReceivables(Runtime& rt, CreditSale sale) {
    Session& s = rt.session();
    if (sale.orderRoad || s.reg07Par.sw(C::CAJA_RAPIDA) == 1 || s.reg08Par.sw(M::PARA_LLEVAR) == 1) {
        rt.message("No se puede mandar mesa para llevar a cuentas por cobrar!");
        return false;
    }
    if (trimRight(sale.invoice.text(FT::RIF_CLIENTE)).empty()) {
        rt.message("Documento sin cliente: indique los datos del cliente!");
        return false;
    }
    if (!rightOrAuthorization(rt, U::CUENTAS_POR_COBRAR, "CUENTAS POR COBRAR")) return false;
    if (!rt.ask("Desea enviar documento a cuentas por cobrar?")) return false;

    const Record credited = creditedHeader(sale.invoice);
    const Record debt = receivableDebt(credited, rt.clock().timeHHMMSSCC());
    const std::string problem = postCreditSale(rt.store(), sale.loadedBytes, credited, debt);
    if (!problem.empty()) {
        rt.message(problem);
        return false;
    }
    sale.invoice = credited;
    sale.loadedBytes = std::string(credited.bytes());

    const std::string number(credited.text(FT::DOCUMENTO));
    if (s.reg07Par.num(C::SERIE) != s.reg07Par.num(C::CAJA) && isDocumentNumber(number) &&
        rt.ask("Desea Continuar?")) {
        s.referencia07 = number;
        rt.openForm("FRMGENERARFACTURA");
    }
    return true;
}

} // namespace ludramek
