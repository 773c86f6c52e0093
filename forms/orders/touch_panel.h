// The order screen's touch panel: 20 buttons `Pedido` that show the product
// groups, the products of a group or the side dishes offered after a product,
// and the two page buttons `btnPantallaProducto` that turn the pages of a
// list of up to 100 products (20 to a page). A product or side-dish press
// adds the product through SELECCIONARPRODUCTO; the panel itself shows no
// message. Its state lives in OrderScreenState::panel.
//
// The screen adds the controls to its definition, binds `Pedido` Click to
// pressPanelButton and `btnPantallaProducto` Click to pressPageButton, and
// calls showGroups when it opens and from its groups button (BtnGrupos).
// Every procedure here ends with the focus in `txtProducto` when the screen
// has one.
#pragma once
#include "app/form.h"
#include <string>
#include <string_view>

namespace ludramek {

class Runtime;
struct OrderScreenState;

// `Pedido` 1..20 in four columns from (left, top), and `btnPantallaProducto`
// 1..2 below them; positions in pixels.
void addTouchPanelControls(FormDef& def, int left, int top);

// The group view (MOSTRAR-GRUPOS): the first 20 active groups of this cash
// box in code order; a half-finished choice of side dishes is dropped.
void showGroups(Runtime& rt, Form& screen, OrderScreenState& st);
// A press on panel button `index` (1..20).
void pressPanelButton(Runtime& rt, Form& screen, OrderScreenState& st, int index);
// A press on page button `index` (1 previous, 2 next).
void pressPageButton(Runtime& rt, Form& screen, OrderScreenState& st, int index);

} // namespace ludramek
