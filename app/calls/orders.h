// The calls of the order screen and the customer display (forms/orders).
#pragma once
#include "app/call.h"
#include "app/calls/table_in_use.h"
#include <string_view>
#include <vector>

namespace ludramek {

// FRMPEDIDOS: the order of a table, for a waiter.
struct OrderCall {
    static constexpr std::string_view kForm = "FRMPEDIDOS";
    struct Request {
        TableInUse table;                       // MESA-LECTURA, REG-08-PAR
        Shared<Item<3>> waiter;                         // MESONERO-LECTURA
        Shared<int> area = 1;                           // AMBIENTE-TRABAJO: the floor map's dining area
    };
    struct Answer {
        int area = 0;                           // the dining area now (0: unchanged)
    };
    static const CallKind& kind();
};

// FRMPANTALLACLIENTE: the customer-facing view of a table's order.
struct CustomerDisplayCall {
    static constexpr std::string_view kForm = "FRMPANTALLACLIENTE";
    struct Request {
        Shared<Item<20>> table;                         // MESA-LECTURA
    };
    struct Answer {};
    static const CallKind& kind();
};

std::vector<const CallKind*> ordersCallKinds();

} // namespace ludramek
