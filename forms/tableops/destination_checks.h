// The checks of a destination table on the move screens, in this order: not
// the origin ("Mesa origen es la misma mesa destino!"), existing and active
// ("Mesa no existe o está desactivada!"), not in one of the user's restricted
// areas ("Mesa está en un ambienre restringido!"), without an unpaid document
// ("Mesa tiene una factura pendiente!").
#pragma once
#include "app/items.h"
#include "data/record.h"
#include "forms/tableops/table_choice_screen.h"
#include <optional>
#include <string>

namespace ludramek {

class Runtime;

// The destination's MESAS record when `destination` passes as a destination
// for the order of `origin` (table codes, 20 characters); nullopt after the
// refusal's message (or a failed read's). Once its invoices were read,
// `unpaid` holds its unpaid document ("0000000000": none), whatever follows.
std::optional<Record> checkDestination(Runtime& rt, const std::string& origin, const std::string& destination,
                                       Shared<Item<10>>& unpaid);

// A move screen's map of destinations: it checks a destination as
// checkDestination does and keeps the destination's unpaid document, as its
// check read it, as its own DOCUMENTO-A-CANCELAR.
class DestinationChoiceScreen : public TableChoiceScreen {
public:
    DestinationChoiceScreen(const std::string& name, const std::string& title, Color back)
        : TableChoiceScreen(name, title, back, MapKind::Destination) {}
    KeptItems keptItems() override;

protected:
    std::optional<Record> checkDestination(const std::string& origin, const std::string& destination);

private:
    Shared<Item<10>> unpaid_;
};

} // namespace ludramek
