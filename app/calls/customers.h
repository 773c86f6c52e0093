// The calls of the customer screens (forms/customers): the customer's data
// for an order or an invoice, and the customer look-up.
#pragma once
#include "app/call.h"
#include "data/layouts/clientes.h"
#include "data/record.h"
#include <string_view>
#include <vector>

namespace ludramek {

// FRMDATOSCLIENTE: the customer of an order or an invoice, stored and
// stamped on it.
struct CustomerDialogCall {
    static constexpr std::string_view kForm = "FRMDATOSCLIENTE";
    // Which record the dialog stamps with the customer.
    enum class Update { None, Order, Invoice, HistoryInvoice };
    // How the customer pays, for the decree's rates.
    enum class DecreePayment { None, Electronic, Cash };
    struct Request {
        Shared<Update> mode = Update::None;             // ACTUALIZACION-CLIENTE
        Shared<Item<10>> invoice;                       // DOCUMENTO-FISCAL: the invoice stamped
        Shared<Item<20>> table;                         // MESA-LECTURA: the order's table
        Shared<DecreePayment> decreePayment = DecreePayment::None;   // FORMA-PAGO-2602 (in-out)
    };
    struct Answer {
        bool accepted = false;                  // the customer was stored
        Shared<bool> decreeActive = false;              // ACTIVA-2602 "1": decree rates (when accepted)
        // FORMA-PAGO-2602: as the opening set it, or the last choice made;
        // the form stamped on the document when accepted.
        Shared<DecreePayment> decreePayment = DecreePayment::None;
        Shared<Record> customer{layout::CLIENTES::def}; // CLIENTES: the customer stored
    };
    static const CallKind& kind();
};

// FRMCONSULTACLIENTES: a customer chosen from a list.
struct CustomerLookupCall {
    static constexpr std::string_view kForm = "FRMCONSULTACLIENTES";
    struct Request {};
    struct Answer {
        Shared<Item<12>> id;                            // CLIENTE-TRAIDO
    };
    static const CallKind& kind();
};

std::vector<const CallKind*> customersCallKinds();

} // namespace ludramek
