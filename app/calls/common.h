// The calls of the shared dialogs (forms/common): the supervisor's and the
// waiter's authorization, the price level, the keypad, the date picker and
// the print-only report forms.
#pragma once
#include "app/call.h"
#include <string>
#include <string_view>
#include <vector>

namespace ludramek {

// FRMAUTORIZACION: a supervisor's key for one operation.
struct AuthorizationCall {
    static constexpr std::string_view kForm = "FRMAUTORIZACION";
    struct Request {
        Shared<Item<60>> operation;                     // TIPO-AUTORIZACION: the operation's name
        Shared<bool> granted = false;                   // AUTORIZACION (in-out): "NO", as every caller presets it
    };
    struct Answer {
        Shared<bool> granted = false;                   // "SI" once a key grants it, else the request's
        // USUARIO-QUE-AUTORIZA: the user whose key was typed (blanks when
        // refused); left without a key, the run's last authorizer as it was.
        Shared<Item<30>> authorizer;
    };
    static const CallKind& kind();
};

// FRMAUTORIZACIONMESONERO: the waiter's own key before an order is opened for him.
struct WaiterKeyCall {
    static constexpr std::string_view kForm = "FRMAUTORIZACIONMESONERO";
    struct Request {
        Shared<Item<3>> waiter;                         // MESONERO-LECTURA: MESONEROS.CODIGO
        Shared<bool> accepted = false;                  // AUTORIZACIONMESONERO (in-out): "NO", as every caller presets it
    };
    struct Answer {
        Shared<bool> accepted = false;                  // "SI" once the waiter proved himself, else the request's
    };
    static const CallKind& kind();
};

// FRMESCOGERPRECIO: the price level of the next order lines.
struct PriceLevelCall {
    static constexpr std::string_view kForm = "FRMESCOGERPRECIO";
    struct Request {
        Shared<int> level = 1;                          // NRO-PRECIO-DEFECTO (in-out)
    };
    struct Answer {
        Shared<int> level = 1;                          // the level chosen, else the request's
    };
    static const CallKind& kind();
};

// FRMTECLADONUMERICO: a product code typed on the touch keypad.
struct KeypadCall {
    static constexpr std::string_view kForm = "FRMTECLADONUMERICO";
    struct Request {};
    struct Answer {
        Shared<Item<15>> code;                          // CODIGO-DEFECTO: blanks when left
    };
    static const CallKind& kind();
};

// FRMFECHA: a date picked on a calendar.
struct DatePickerCall {
    static constexpr std::string_view kForm = "FRMFECHA";
    struct Request {
        Shared<Item<8>> date{"00000000"};               // FECHA-LECTURA (in-out): YYYYMMDD to start on
    };
    struct Answer {
        Shared<Item<8>> date{"00000000"};               // the date picked, else the request's
    };
    static const CallKind& kind();
};

// FRMREPCONTARDINERO, FRMREPGASTOS, FRMREPAUDITORIAS, FRMREPVENTASPRODSMESONS,
// FRMREPVENTASPRODMESON: one report file written for a cash box.
struct BoxReportCall {
    struct Request {
        Shared<Item<2>> cashBox{"00"};                  // CAJA-GLOBAL-EXTERNAL
    };
    struct Answer {
        bool written = true;                    // false: the file is not whole, print nothing
    };
    static const CallKind& kind();
};

std::vector<const CallKind*> commonCallKinds();

} // namespace ludramek
