// The items several call kinds, and the screens that keep them, bind alike:
// the table in use, the price level, where the options menu was opened from.
// For app/calls/*.cpp and the screens with items of their own only: the call
// headers stay plain requests and answers.
#pragma once
#include "app/calls/options.h"
#include "app/calls/table_in_use.h"
#include "app/item_builders.h"

#include <optional>
#include <vector>

namespace ludramek {

// The items of a TableInUse member of a request (`&Request::table`): its
// code MESA-LECTURA and its record REG-08-PAR.
template <class Owner>
std::vector<ItemBinding> tableItems(TableInUse Owner::*table) {
    return {text("MESA-LECTURA", member(table, &TableInUse::code)),
            area("REG-08-PAR", member(table, &TableInUse::table))};
}

// NRO-PRECIO-DEFECTO over an int, "1" to "3": any other value is
// `otherwise`, when given, else refused.
template <class P>
ItemBinding priceLevelItem(P place, std::optional<int> otherwise = std::nullopt) {
    return code("NRO-PRECIO-DEFECTO", place, {{1, "1"}, {2, "2"}, {3, "3"}}, otherwise);
}

// ORIGEN-OPCIONES: where the options menu was opened from, as the menu and
// the waiter change it opens read it; any other value is neither.
template <class P>
ItemBinding optionsOriginItem(P place) {
    using O = OptionsCall::Origin;
    return code("ORIGEN-OPCIONES", place, {{O::Tables, "DESDE MESAS"}, {O::Order, "DESDE PEDIDOS"}, {O::None, ""}},
                std::optional(O::None));
}

} // namespace ludramek
