// The calls of the receivables screens (forms/receivables): the customers
// who owe, the debts one pays, and their payment.
#pragma once
#include "app/call.h"
#include <string_view>
#include <vector>

namespace ludramek {

// FRMCUENTASPORCOBRAR: the customers with debts.
struct ReceivablesCall {
    static constexpr std::string_view kForm = "FRMCUENTASPORCOBRAR";
    struct Request {
        Shared<Item<2>> cashBox{"00"};                  // CAJA-GLOBAL-EXTERNAL: the cash box that takes the payments
    };
    struct Answer {
        // CLIENTE-TRAIDO: the customer its look-up chose or its payment was
        // for, as it goes; "000000000000" when left by Salir (Escape leaves
        // it as it is).
        Shared<Item<12>> customer;
    };
    static const CallKind& kind();
};

// FRMCANCELACUENTASPORCOBRAR: the debts of one customer to pay.
struct DebtChoiceCall {
    static constexpr std::string_view kForm = "FRMCANCELACUENTASPORCOBRAR";
    struct Request {
        Shared<Item<12>> customer;                      // CLIENTE-TRAIDO: CLIENTES.RIF
        Shared<Item<80>> payer;                         // NOMBREPAGADOR: the payer's name
        Shared<Item<2>> cashBox{"00"};                  // CAJA-GLOBAL-EXTERNAL
    };
    struct Answer {};
    static const CallKind& kind();
};

// FRMCANCELACIONCUENTASPORCOBRAR: the payment of the debts chosen.
struct ReceivablePaymentCall {
    static constexpr std::string_view kForm = "FRMCANCELACIONCUENTASPORCOBRAR";
    struct Request {
        Shared<Item<12>> customer;                      // CLIENTE-TRAIDO
        Shared<Item<80>> payer;                         // NOMBREPAGADOR
        Shared<Item<2>> cashBox{"00"};                  // CAJA-GLOBAL-EXTERNAL
        // ARREGLO-PAGO: the debts, three tables of 100 entries (references 8
        // digits, amounts 13 digits with 2 decimals, descriptions 80),
        // forms/receivables/payment_table.h.
        Shared<Item<10100>> debts;
    };
    struct Answer {};
    static const CallKind& kind();
};

std::vector<const CallKind*> receivablesCallKinds();

} // namespace ludramek
