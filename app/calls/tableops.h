// The calls of the table operations (forms/tableops): an order or some of
// its lines moved to another table, a table split into seats, a paid table
// reopened.
#pragma once
#include "app/call.h"
#include "app/calls/table_in_use.h"
#include <string_view>
#include <vector>

namespace ludramek {

// FRMMUDARMESA: the order of a table moved to a table chosen on a floor map.
struct MoveOrderCall {
    static constexpr std::string_view kForm = "FRMMUDARMESA";
    struct Request {
        TableInUse table;                       // the order's table
        Shared<Item<3>> waiter;
        int area = 1;                           // the dining area the map starts on
    };
    struct Answer {
        Shared<int> area = 0;                           // AMBIENTE-TRABAJO: the dining area last shown (0: unchanged)
        Shared<Item<20>> destination;                   // MESA-DESTINO-LECTURA: the last table tried
    };
    static const CallKind& kind();
};

// FRMMUDARPRODUCTOMESA: the table some lines of an order move to.
struct MoveProductsChoiceCall {
    static constexpr std::string_view kForm = "FRMMUDARPRODUCTOMESA";
    struct Request {
        TableInUse table;
        Shared<Item<3>> waiter;
        int area = 1;
    };
    struct Answer {
        Shared<int> area = 0;                           // AMBIENTE-TRABAJO: the dining area last shown (0: unchanged)
        Shared<Item<20>> destination;                   // MESA-DESTINO-LECTURA: the last table tried
    };
    static const CallKind& kind();
};

// FRMMUDARPRODUCTO: lines of an order moved to another table.
struct MoveProductsCall {
    static constexpr std::string_view kForm = "FRMMUDARPRODUCTO";
    struct Request {
        TableInUse table;                       // where the lines come from
        Shared<Item<3>> waiter;
        Shared<Item<20>> destination;                   // MESA-DESTINO-LECTURA
    };
    struct Answer {};
    static const CallKind& kind();
};

// FRMDIVIDIRMESA: a table's order split among its seats.
struct SplitCall {
    static constexpr std::string_view kForm = "FRMDIVIDIRMESA";
    struct Request {
        TableInUse table;
        Shared<Item<3>> waiter;
        Shared<int> seats = 0;                          // SILLAS
    };
    struct Answer {
        Shared<Item<20>> destination;                   // MESA-DESTINO-LECTURA: the seat shown last
    };
    static const CallKind& kind();
};

// FRMREABRIRMESA: a paid table reopened.
struct ReopenCall {
    static constexpr std::string_view kForm = "FRMREABRIRMESA";
    struct Request {
        Shared<int> area = 1;                           // AMBIENTE-TRABAJO (in-out): the dining area
    };
    struct Answer {
        Shared<int> area = 1;                           // the dining area last shown, else the request's
    };
    static const CallKind& kind();
};

std::vector<const CallKind*> tableopsCallKinds();

} // namespace ludramek
