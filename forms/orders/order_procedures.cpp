// The procedures of line entry, the order display and invoicing as the order
// screen calls them.
#include "forms/orders/order_procedures.h"
#include "app/runtime.h"
#include "app/session.h"
#include "data/layouts/cajas.h"
#include "data/layouts/empresas.h"
#include "data/layouts/mesas.h"
#include "forms/orders/order_state.h"
#include "forms/tables/screen_units.h"

namespace ludramek {

namespace C = layout::CAJAS;
namespace E = layout::EMPRESAS;
namespace M = layout::MESAS;

// Lays the panel out in rows of four, numbered from 1. Steps of 104 by 84 leave 4 pixels between
// buttons of 100 by 80: button 6 has column 5 % 4 = 1 and row 5 / 4 = 1, so it stands at left +
// 104, top + 84. All start hidden.
void addPanelControls(FormDef& def, int left, int top) {
    for (int i = 1; i <= OrderScreenState::kPanelButtons; ++i)
        def.controls.push_back({.name = "Pedido", .index = i, .kind = ControlKind::Button,
                                .left = px(left + ((i - 1) % 4) * 104), .top = px(top + ((i - 1) / 4) * 84),
                                .width = px(100), .height = px(80), .fontSize = 9, .bold = true,
                                .visible = false});
    // Four columns end at 3 * 104 + 100 = 412, so an offset of 420 keeps the page buttons clear of
    // the panel.
    for (int i = 1; i <= 2; ++i)
        def.controls.push_back({.name = "btnPantallaProducto", .index = i, .kind = ControlKind::Button,
                                .left = px(left + 420), .top = px(top + (i - 1) * 212),
                                .width = px(76), .height = px(208),
                                .caption = i == 1 ? "RE\nPAG\n<<" : "AV\nPAG\n>>",
                                .tooltip = i == 1 ? "Presione para página anterior" : "Presione para próxima página",
                                .fontSize = 11, .bold = true});
}

void showPanelGroups(Runtime&, Form&, OrderScreenState& st) {
    st.modoPanel = "GRUPO";
    st.retornoPanel = "SALIR";
}
void panelButton(Runtime&, Form&, OrderScreenState&, int) {}
void panelPage(Runtime&, Form&, OrderScreenState&, int) {}

void selectProduct(Runtime&, Form&, OrderScreenState&) {}
void productBoxEnter(Runtime&, Form& screen, OrderScreenState&) { screen.c("txtProducto").text.clear(); }
std::string splitProductCode(Runtime&, OrderScreenState& st, std::string_view code) {
    st.productCode = std::string(code.substr(0, 20));
    // The kept code is exactly 20 characters: CAFE gets 16 blanks and a longer code is cut, while
    // the returned one keeps its full length.
    st.productCode.resize(20, ' ');
    return std::string(code);
}

void showOrder(Runtime&, Form&, OrderScreenState&) {}

void sendKitchenTickets(Runtime& rt, OrderScreenState&) {
    Session& s = rt.session();
    // A take-away table sends nothing unless the company prints tickets; other tables go on
    // whatever that option says.
    if (s.reg08Par.sw(M::PARA_LLEVAR) != 0 && s.regEmpPar.sw(E::IMPRIME_COMANDAS) != 1) return;
    // Both session items are set before the screen opens, because openForm passes nothing but the
    // name.
    s.tipoFactura = "2";
    s.cajaLectura = s.reg07Par.text(C::CAJA);
    rt.openForm("FRMIMPRIMIRCOMANDA");
    // The comparison counts trailing blanks: it holds only for a text of 120 characters, the 20 of
    // the name and 100 blanks.
    const bool clientFirm = s.regEmpPar.text(E::NOMBRE) == std::string("LA VELA MORENA, C.A.") + std::string(100, ' ');
    // Either condition stops after the first ticket screen.
    if (clientFirm || s.regEmpPar.sw(E::COMANDA_CUATRO_IMPRESORAS) == 1) return;
    rt.openForm("FRMIMPRIMIRCOMANDA2");
}

void sendTicketsButton(Runtime& rt, Form&, OrderScreenState& st) { sendKitchenTickets(rt, st); }
void preBillButton(Runtime&, Form&, OrderScreenState&) {}
void ivaButton(Runtime&, Form&, OrderScreenState&) {}
void applyDecree2602(Runtime&, Form&, OrderScreenState&) {}

InvoiceOutcome invoiceOrder(Runtime&, Form&, OrderScreenState&) { return InvoiceOutcome::Stay; }

} // namespace ludramek
