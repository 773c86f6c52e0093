// The order screen's procedures that line entry, the order display and
// invoicing provide, as the screen's events call them: each takes the
// runtime, the screen and the screen's own data.
#pragma once
#include "app/form.h"

namespace ludramek {

class Runtime;
struct OrderScreenState;

// Adds the touch panel's controls (`Pedido` 1..20, `btnPantallaProducto`
// 1..2) to the screen's definition, from (left, top) in pixels, inside a
// panel of kPanelWidth x kPanelHeight.
inline constexpr int kPanelWidth = 500, kPanelHeight = 424;
void addPanelControls(FormDef& def, int left, int top);
// The product groups on the touch panel (the opening and BtnGrupos).
void showPanelGroups(Runtime& rt, Form& screen, OrderScreenState& st);
void panelButton(Runtime& rt, Form& screen, OrderScreenState& st, int index);
void panelPage(Runtime& rt, Form& screen, OrderScreenState& st, int index);

// SELECCIONARPRODUCTO for st.productCode (quantity CANTIDAD-DEFECTO).
void selectProduct(Runtime& rt, Form& screen, OrderScreenState& st);
// Enter in the product box: bar codes, the product, the look-up.
void productBoxEnter(Runtime& rt, Form& screen, OrderScreenState& st);
// Splits a keypad or scanned code: sets st.productCode (and, for a bar code
// with a weight, CANTIDAD-DEFECTO) and returns the text the box shows.
std::string splitProductCode(Runtime& rt, OrderScreenState& st, std::string_view code);

// MOSTRARPEDIDO: lists the order and its totals, writes the header.
void showOrder(Runtime& rt, Form& screen, OrderScreenState& st);

// The kitchen-ticket step (unsent lines of the open order).
void sendKitchenTickets(Runtime& rt, OrderScreenState& st);
// The buttons of the order display: send tickets, pre-bill, decree 2602.
void sendTicketsButton(Runtime& rt, Form& screen, OrderScreenState& st);
void preBillButton(Runtime& rt, Form& screen, OrderScreenState& st);
void ivaButton(Runtime& rt, Form& screen, OrderScreenState& st);
// DECRETO2602 after the customer's data.
void applyDecree2602(Runtime& rt, Form& screen, OrderScreenState& st);

// The invoice button: what the screen does afterwards.
enum class InvoiceOutcome { Stay, Close, NextSale };
InvoiceOutcome invoiceOrder(Runtime& rt, Form& screen, OrderScreenState& st);

} // namespace ludramek
