// The calls of the floor map's dialogs (forms/tables): the table and waiter
// look-ups, the seat choice and count, the waiter choice and change.
#pragma once
#include "app/call.h"
#include "app/calls/options.h"
#include "app/calls/table_in_use.h"
#include <string_view>
#include <vector>

namespace ludramek {

// FRMCONSULTAMESAS: a table chosen from a list.
struct TableLookupCall {
    static constexpr std::string_view kForm = "FRMCONSULTAMESAS";
    struct Request {};
    struct Answer {
        Shared<Item<20>> table;                         // MESA-TRAIDO
    };
    static const CallKind& kind();
};

// FRMCONSULTAMESONEROS: a waiter chosen from a list.
struct WaiterLookupCall {
    static constexpr std::string_view kForm = "FRMCONSULTAMESONEROS";
    struct Request {};
    struct Answer {
        Shared<Item<3>> waiter;                         // MESONERO-TRAIDO
    };
    static const CallKind& kind();
};

// FRMESCOGERSILLA: a table's seat, or the table itself.
struct SeatChoiceCall {
    static constexpr std::string_view kForm = "FRMESCOGERSILLA";
    struct Request {
        Shared<Item<20>> table;                         // MESA-LECTURA (in-out): the table's code
        Shared<bool> left = false;                      // SALIR-ESCOGER-SILLA (in-out): "NO", as the caller presets it
    };
    struct Answer {
        Shared<bool> left = false;                      // "SI" when the choice was left, else the request's
        Shared<Item<20>> table;                         // the seat's code, else the table's
        Shared<int> seat = 0;                           // SILLAS: the seat chosen (0: none)
    };
    static const CallKind& kind();
};

// FRMSILLAS: how many seats a table is split into.
struct SeatCountCall {
    static constexpr std::string_view kForm = "FRMSILLAS";
    struct Request {
        TableInUse table;
        Shared<Item<3>> waiter;
    };
    struct Answer {};
    static const CallKind& kind();
};

// FRMESCOGERMESONERO: the waiter of a table, then its order.
struct WaiterChoiceCall {
    static constexpr std::string_view kForm = "FRMESCOGERMESONERO";
    struct Request {
        TableInUse table;                       // MESA-LECTURA, REG-08-PAR: for the order screen
        Item<3> waiter;                         // the waiter before the choice
        Shared<int> area = 1;                           // AMBIENTE-TRABAJO: the floor map's dining area
    };
    struct Answer {
        Shared<Item<3>> waiter;                         // MESONERO-LECTURA: the last waiter tried
        int area = 0;                           // the dining area now (0: unchanged)
    };
    static const CallKind& kind();
};

// FRMCAMBIARMESONERO: another waiter for a table's order.
struct WaiterChangeCall {
    static constexpr std::string_view kForm = "FRMCAMBIARMESONERO";
    struct Request {
        Shared<OptionsCall::Origin> origin = OptionsCall::Origin::None;   // ORIGEN-OPCIONES
        TableInUse table;
        Shared<Item<3>> waiter;                         // MESONERO-LECTURA (in-out)
        Shared<int> area = 1;                           // AMBIENTE-TRABAJO: the floor map's dining area, for the order screen
    };
    struct Answer {
        Shared<Item<3>> waiter;                         // the waiter now
        int area = 0;                           // the dining area the order screen left (0: unchanged)
    };
    static const CallKind& kind();
};

std::vector<const CallKind*> tablesCallKinds();

} // namespace ludramek
