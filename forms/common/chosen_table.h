// What choosing a table moves at its steps, on the floor map and at a
// quick-sale cash box's log-in: the screen that chooses keeps these shared
// items as its own, so that each holds from its step on, also when the
// choice is then refused or the screen it asks for is not opened.
#pragma once
#include "app/calls/call_items.h"
#include "app/calls/payment.h"
#include "app/calls/table_in_use.h"
#include <vector>

namespace ludramek {

// The table (MESA-LECTURA; REG-08-PAR once the table's record was read),
// its document (DOCUMENTO-A-CANCELAR: "0000000000", or the table's unpaid
// document) and where its payment comes from (ORIGEN-CANCELACION): the
// payment the choice may ask for.
using ChosenTableItems = PaymentCall::Request;

// Their bindings in the screen `Owner` that keeps them at `at`; the screen
// holds at its opening what they held.
template <class Owner>
std::vector<ItemBinding> chosenTableItems(At<Owner, ChosenTableItems> at) {
    return carried(withItems(
        tableItems(At<Owner, TableInUse>([at](Owner& o) -> TableInUse& { return at(o).table; })),
        paymentAskedItems(at)));
}
template <class Owner>
std::vector<ItemBinding> chosenTableItems(ChosenTableItems Owner::*member) {
    return chosenTableItems(At<Owner, ChosenTableItems>([member](Owner& o) -> ChosenTableItems& { return o.*member; }));
}

} // namespace ludramek
