#include "forms/common/kitchen_step.h"
#include "app/runtime.h"
#include "app/session.h"
#include "app/session_codes.h"
#include "data/layouts/cajas.h"
#include "data/layouts/empresas.h"
#include "data/layouts/mesas.h"
#include "printing/kitchen/owed_tickets.h"

namespace ludramek {

namespace C = layout::CAJAS;
namespace E = layout::EMPRESAS;
namespace M = layout::MESAS;

void sendKitchenTickets(Runtime& rt) {
    Session& s = rt.session();
    if (s.reg08Par.sw(M::PARA_LLEVAR) != 0 && s.regEmpPar.sw(E::IMPRIME_COMANDAS) != 1) return;
    s.tipoFactura = tipo_factura::kOrderToKitchen;
    s.cajaLectura = s.reg07Par.text(C::CAJA);
    rt.openForm("FRMIMPRIMIRCOMANDA");
    if (!kitchen::secondTicketFormRuns(s.regEmpPar)) return;
    rt.openForm("FRMIMPRIMIRCOMANDA2");
}

} // namespace ludramek
