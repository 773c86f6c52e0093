// The items several call kinds, and the screens that keep them, bind alike:
// the table in use, the price level, where the payment screen and the
// options menu were opened from, the decree's form of payment, the close
// asked for and what the document query does.
// For app/calls/*.cpp and the screens with items of their own only: the call
// headers stay plain requests and answers.
#pragma once
#include "app/calls/close.h"
#include "app/calls/customers.h"
#include "app/calls/lines.h"
#include "app/calls/options.h"
#include "app/calls/payment.h"
#include "app/calls/queries.h"
#include "app/calls/table_in_use.h"
#include "app/item_builders.h"

#include <optional>
#include <vector>

namespace ludramek {

// The items of a TableInUse member of a request (`&Request::table`), or of
// a screen (`At`): its code MESA-LECTURA and its record REG-08-PAR.
template <class Owner>
std::vector<ItemBinding> tableItems(At<Owner, TableInUse> table) {
    return {text("MESA-LECTURA", At<Owner, Shared<Item<20>>>([table](Owner& o) -> auto& { return table(o).code; })),
            area("REG-08-PAR", At<Owner, Shared<Record>>([table](Owner& o) -> auto& { return table(o).table; }))};
}
template <class Owner>
std::vector<ItemBinding> tableItems(TableInUse Owner::*table) {
    return tableItems(At<Owner, TableInUse>([table](Owner& o) -> TableInUse& { return o.*table; }));
}

// NRO-PRECIO-DEFECTO over an int, "1" to "3": any other value is
// `otherwise`, when given, else refused.
template <class P>
ItemBinding priceLevelItem(P place, std::optional<int> otherwise = std::nullopt) {
    return code("NRO-PRECIO-DEFECTO", place, {{1, "1"}, {2, "2"}, {3, "3"}}, otherwise);
}

// ORIGEN-CANCELACION: where the payment screen was opened from; any other
// value is neither.
template <class P>
ItemBinding paymentOriginItem(P place) {
    using O = PaymentCall::Origin;
    return code("ORIGEN-CANCELACION", place, {{O::ChooseTable, "ESCOGER MESA"}, {O::Order, "PEDIDO"}, {O::None, ""}},
                std::optional(O::None));
}

// ORIGEN-CANCELACION and DOCUMENTO-A-CANCELAR of the payment asked for, in
// a request or kept by a screen (`At`).
template <class Owner>
std::vector<ItemBinding> paymentAskedItems(At<Owner, PaymentCall::Request> at) {
    using O = PaymentCall::Origin;
    return {paymentOriginItem(At<Owner, Shared<O>>([at](Owner& o) -> auto& { return at(o).origin; })),
            text("DOCUMENTO-A-CANCELAR", At<Owner, Shared<Item<10>>>([at](Owner& o) -> auto& { return at(o).document; }))};
}

// FORMA-PAGO-2602: how the customer pays, for the decree; any other value
// is none ("0").
template <class P>
ItemBinding decreePaymentItem(P place) {
    using D = CustomerDialogCall::DecreePayment;
    return code("FORMA-PAGO-2602", place, {{D::None, "0"}, {D::Electronic, "1"}, {D::Cash, "2"}},
                std::optional(D::None));
}

// TIPO-CIERRE: the close asked for; any other value is none.
template <class P>
ItemBinding closeKindItem(P place) {
    using K = CloseCall::Kind;
    return code("TIPO-CIERRE", place,
                {{K::X, CloseCall::kindName(K::X)}, {K::Z, CloseCall::kindName(K::Z)},
                 {K::Unset, CloseCall::kindName(K::Unset)}},
                std::optional(K::Unset));
}

// TIPO-CONSULTA: what the document query does; any other value is either.
template <class P>
ItemBinding queryModeItem(P place) {
    using M = DocumentQueryCall::Mode;
    return code("TIPO-CONSULTA", place, {{M::Annul, "ANULAR DOCUMENTO"}, {M::Reprint, "REIMPRIMIR DOCUMENTO"}, {M::Both, ""}},
                std::optional(M::Both));
}

// ORIGEN-OPCIONES: where the options menu was opened from, as the menu and
// the waiter change it opens read it; any other value is neither.
template <class P>
ItemBinding optionsOriginItem(P place) {
    using O = OptionsCall::Origin;
    return code("ORIGEN-OPCIONES", place, {{O::Tables, "DESDE MESAS"}, {O::Order, "DESDE PEDIDOS"}, {O::None, ""}},
                std::optional(O::None));
}

// VIENE-CON-ENTER and PRODUCTO-CON-ENTER, the product look-up's mode and
// filter, kept by a screen (`At`) that opens the look-up as they stand.
template <class Owner>
std::vector<ItemBinding> productLookupItems(At<Owner, ProductLookupCall::Request> at) {
    return carried(std::vector<ItemBinding>{
        flag("VIENE-CON-ENTER", At<Owner, Shared<bool>>([at](Owner& o) -> auto& { return at(o).typed; }), "1", "0"),
        text("PRODUCTO-CON-ENTER", At<Owner, Shared<Item<30>>>([at](Owner& o) -> auto& { return at(o).text; }))});
}
template <class Owner>
std::vector<ItemBinding> productLookupItems(ProductLookupCall::Request Owner::*member) {
    return productLookupItems(
        At<Owner, ProductLookupCall::Request>([member](Owner& o) -> ProductLookupCall::Request& { return o.*member; }));
}

} // namespace ludramek
