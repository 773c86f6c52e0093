// The call of the options menu (forms/options).
#pragma once
#include "app/call.h"
#include "app/calls/table_in_use.h"
#include <string_view>
#include <vector>

namespace ludramek {

struct TableHold;

// FRMOPCIONESADICIONALES: the options menu, over the floor map or an order.
struct OptionsCall {
    static constexpr std::string_view kForm = "FRMOPCIONESADICIONALES";
    // Where the menu was opened from.
    enum class Origin { None, Tables, Order };
    struct Request {
        Shared<Origin> origin = Origin::None;           // ORIGEN-OPCIONES "DESDE MESAS"/"DESDE PEDIDOS"
        TableInUse table;                       // the order's table (from an order)
        // The order screen's hold on its table (sales/table_lock.h): the
        // menu's steps on the order go on only while it stands; nullptr
        // over the floor map.
        TableHold* hold = nullptr;
        Shared<Item<3>> waiter;                 // MESONERO-LECTURA (in-out): the order's waiter
        Shared<int> area = 1;                           // AMBIENTE-TRABAJO: the floor map's dining area
        // In-out, "0", "NO", "NO" as the order screen presets them: only the
        // button concerned answers its own.
        Shared<bool> orderCancelled = false;    // PEDIDO-ELIMINADO
        Shared<bool> waiterChanged = false;     // MESONERO-CAMBIADO
        Shared<bool> discountApplied = false;   // DESCUENTO-APLICADO
    };
    struct Answer {
        Shared<bool> orderCancelled = false;    // PEDIDO-ELIMINADO "1"/"0"
        Shared<bool> waiterChanged = false;     // MESONERO-CAMBIADO "SI"/"NO"
        Shared<Item<3>> waiter;                 // the waiter now: the request's unless changed
        Shared<bool> discountApplied = false;   // DESCUENTO-APLICADO: the total discount changed lines
        int area = 0;                           // the dining area now (0: unchanged)
        // The hold on the table lapsed and another workstation took the
        // table: the menu told it before asking anything and changed
        // nothing, and the order screen, whose table it is no longer,
        // closes without a word.
        bool tableTaken = false;
    };
    static const CallKind& kind();
};

std::vector<const CallKind*> optionsCallKinds();

} // namespace ludramek
