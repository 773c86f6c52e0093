#include "forms/orders/kitchen_send.h"
#include "app/runtime.h"
#include "app/session.h"
#include "data/layouts/cajas.h"
#include "data/layouts/empresas.h"
#include "data/layouts/mesas.h"
#include "data/text1252.h"
#include "forms/orders/order_display.h"
#include "forms/orders/order_state.h"

namespace ludramek {

namespace C = layout::CAJAS;
namespace E = layout::EMPRESAS;

namespace {

void focusProductBox(Form& screen) {
    if (screen.has("txtProducto")) screen.setFocus("txtProducto");
}

void mergeWhenAsked(Runtime& rt, OrderScreenState& st) {
    if (rt.session().reg07Par.sw(C::OPCION_228) == 1 && st.entry.hooks.groupLines) st.entry.hooks.groupLines();
}

} // namespace

void envioComandas(Runtime& rt) {
    Session& s = rt.session();
    if (s.reg08Par.sw(layout::MESAS::PARA_LLEVAR) != 0 && s.regEmpPar.sw(E::IMPRIME_COMANDAS) != 1) return;
    s.tipoFactura = "2";
    s.cajaLectura = s.reg07Par.text(C::CAJA);
    rt.openForm("FRMIMPRIMIRCOMANDA");
    if (s.regEmpPar.text(E::NOMBRE) == padRight("LA VELA MORENA, C.A.", 120)) return;
    if (s.regEmpPar.sw(E::COMANDA_CUATRO_IMPRESORAS) == 1) return;
    rt.openForm("FRMIMPRIMIRCOMANDA2");
}

void btnEnviarComandasClick(Runtime& rt, Form& screen, OrderScreenState& st) {
    if (rt.session().reg07Par.sw(C::OPCION_228) == 1 && st.entry.hooks.groupLines) {
        st.entry.hooks.groupLines();
        mostrarPedido(rt, screen, st);
    }
    envioComandas(rt);
    focusProductBox(screen);
}

void btnPrecuentaClick(Runtime& rt, Form& screen, OrderScreenState&) {
    envioComandas(rt);
    rt.openForm("FRMIMPRIMIRPRECUENTA");
    focusProductBox(screen);
}

void leaveOrderScreen(Runtime& rt, Form& screen, OrderScreenState& st, bool salirButton) {
    mergeWhenAsked(rt, st);
    if (salirButton && rt.session().reg07Par.sw(C::CAJA_RAPIDA) == 1) {
        if (st.entry.hooks.salir) st.entry.hooks.salir();
        return;
    }
    screen.close();
}

} // namespace ludramek
