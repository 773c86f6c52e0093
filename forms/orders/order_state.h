// The order screen's own data: what its procedures share while the screen is
// open (the order-header area, the table lock's outcome, line entry's working
// items, the touch panel ...). One struct for the screen and
// the line entry, display and invoicing procedures that run on it.
#pragma once
#include "app/calls/customers.h"
#include "app/calls/payment.h"
#include "app/calls/table_in_use.h"
#include "data/layouts/pedidos_t.h"
#include "forms/orders/order_entry.h"
#include "forms/orders/touch_panel_state.h"
#include "data/record.h"
#include "data/store.h"
#include "sales/table_lock.h"
#include <memory>
#include <string>

namespace ludramek {

struct OrderScreenState {
    // What the screen was called for: the order's table (its MESAS record
    // read afresh by the quick-sale reload), its waiter (changed through the
    // options menu) and the floor map's dining area.
    TableInUse table;
    Shared<Item<3>> waiter;
    int area = 1;
    // The change of the last payment (MONTO-VUELTO-LEC), which a payment
    // made from the screen writes and every listing clears; and the dining
    // area a table operation left shown (0: unchanged), which the screen
    // answers its caller.
    Shared<Decimal> change{0, 2};
    int areaShown = 0;

    // What the screen sets as it asks for the payment screen, before the
    // right to take payment is tested: the document and where the payment
    // comes from, and the document not paid yet.
    PaymentCall::Request paymentAsked;
    // What the screen's steps set before a dialog they may ask for, which
    // may then be refused or not be needed: the product is added, the open
    // price typed, the code typed with Enter, the cash box of the
    // voided-line tickets.
    struct Asked {
        Shared<bool> addProduct = true;   // AGREGAR-PRODUCTO: every product choice starts with "SI"
        Shared<Decimal> price{0, 2};      // PRECIO-LECTURA: 0 before an open price is asked for
        Shared<Item<30>> typedCode;       // PRODUCTO-CON-ENTER: the product box's text as Enter took it
        Shared<Item<2>> ticketsBox;       // CAJA-LECTURA: the cash box, before a line is deleted or a level chosen
    } asked;

    // Decree 2602 for the order: its lines take the decree rates, and how
    // its customer pays (the header's FORMA-PAGO-2602, for the customer dialog).
    Shared<bool> decreeActive = false;
    Shared<CustomerDialogCall::DecreePayment> decreePayment = CustomerDialogCall::DecreePayment::None;

    // The order-header area (PEDIDOS-T), shared by every procedure of the
    // screen and never cleared as a whole.
    Record header{layout::PEDIDOS_T::def};

    // The table's hold: the screen's own connection to BLOQUEO, open with
    // the table's record held from the opening until the screen has closed,
    // and the stand every change of the screen lands on; and the status its
    // read left (ESTADO-ARCHIVO: "99" refused, "35" no file).
    TableHold hold;
    std::string lockStatus = "00";
    // True once the opening found the table held elsewhere or the lock file
    // missing: the screen is closing and must not touch the table's order.
    bool refused = false;
    // True once an invoice of this screen took the whole order and the
    // screen closes on it: no order is left whose tickets the close sends.
    bool invoicedAway = false;

    // The picture of the order list's quantity column: "ZZZ9,999", or the
    // whole-number "ZZZ.ZZZ" at a cash box without decimal quantities.
    std::string quantityPicture = "ZZZ9,999";

    // The next document number last found in CONSECUTIVOS (kept while the
    // program runs; 0 until one was found).
    long long nextNumber = 0;

    // Line entry and the order listing (forms/orders/order_entry.h).
    OrderEntry entry;
    // The touch panel of groups, products and side dishes.
    TouchPanel panel;
};

} // namespace ludramek
