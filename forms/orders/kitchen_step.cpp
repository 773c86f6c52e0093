/*
 * Opens one or two ticket forms for the open order, after leaving the invoice type and cash box in
 * the session.
 */
#include "forms/orders/kitchen_step.h"
#include "app/runtime.h"
#include "app/session.h"
#include "data/layouts/cajas.h"
#include "data/layouts/empresas.h"
#include "data/layouts/mesas.h"
#include "data/text1252.h"

namespace ludramek {

namespace C = layout::CAJAS;
namespace E = layout::EMPRESAS;
namespace M = layout::MESAS;

void sendKitchenTickets(Runtime& rt) {
    Session& s = rt.session();
    if (s.reg08Par.sw(M::PARA_LLEVAR) != 0 && s.regEmpPar.sw(E::IMPRIME_COMANDAS) != 1) return;
    s.tipoFactura = "2";
    s.cajaLectura = s.reg07Par.text(C::CAJA);
    rt.openForm("FRMIMPRIMIRCOMANDA");
    // The stored name is compared at the field's full width, so the constant is padded to that
    // width first.
    const bool clientFirm =
        s.regEmpPar.text(E::NOMBRE) == padRight("LA VELA MORENA, C.A.", size_t(E::NOMBRE.length));
    if (clientFirm || s.regEmpPar.sw(E::COMANDA_CUATRO_IMPRESORAS) == 1) return;
    rt.openForm("FRMIMPRIMIRCOMANDA2");
}

} // namespace ludramek
