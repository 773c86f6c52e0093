// Invoice 0100000007 of table M1, unpaid (100,00), in the printing forms'
// installation, at a cash box whose fiscal invoices series 03 prints: once
// paid, its payment document prints in format 11 and the drawer opens.
#pragma once
#include "app/session.h"
#include "data/layouts/cajas.h"
#include "forms/testing/documents.h"

namespace ludramek::paymenttest {

inline void unpaidInvoice(documents::testing::PrintingInstallation& in) {
    namespace C = layout::CAJAS;
    in.fx.load(R"json({
 "FACTURAS-T": [
  {"DOCUMENTO": "0100000007", "DOCUMENTO-2": "0100000007", "FECHA": 20241231, "HORA": 20153099, "MESA": "M1",
   "MESONERO": 2, "RIF-CLIENTE": "V-11111111", "SUBTOTAL": "86.21", "MONTO-IVA": "13.79", "TOTAL": "100.00"}
 ],
 "FACTURAS-R": [
  {"DOCUMENTO": "0100000007", "RENGLON": 1, "PRODUCTO": "PABELLON", "DESCRIPCION": "PABELLÓN", "CANTIDAD": "1.000",
   "PRECIO": "86.21", "SUBTOTAL": "86.21", "PRECIO-IVA": "100.00", "TASA-IVA": "16.00", "NUMERO-PRECIO": 1}
 ]
})json");
    Session& s = in.fx.session;
    s.reg07Par.setNum(C::SERIE, 3);
    s.reg07Par.setNum(C::IMPRIME_DOCUMENTO_PAGO, 1);
    s.reg07Par.setNum(C::CAJA_FORMATO_9, 11);
    s.reg07Par.setNum(C::ABRE_GAVETA, 1);
    s.reg07Par.setText(C::PUERTO_GAVETA, "LPT1");
}

} // namespace ludramek::paymenttest
