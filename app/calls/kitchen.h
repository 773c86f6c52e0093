// The call of the kitchen ticket forms (forms/kitchen).
#pragma once
#include "app/call.h"
#include "app/calls/table_in_use.h"
#include "data/layouts/pedidos_r.h"
#include "data/record.h"
#include <optional>
#include <string_view>
#include <vector>

namespace ludramek {

// FRMIMPRIMIRCOMANDA, FRMIMPRIMIRCOMANDA2, FRMIMPRIMIRCOMANDAPRUEBA,
// FRMIMPRIMIRCOMANDAPRUEBA2, FRMIMPRIMIRANULACION, FRMIMPRIMIRANULACION2: a
// run of the kitchen pass (printing/kitchen/kitchen_pass.h).
struct KitchenTicketsCall {
    // What the kitchen tickets are of: the table's open order, or an invoice's lines.
    enum class Source { Order, Invoice };
    struct Request {
        Shared<Source> source = Source::Order;          // TIPO-FACTURA "3" the invoice, anything else ("2") the order
        Shared<Item<10>> reference;                     // REFERENCIA-07: the invoice (its digits print on order tickets too)
        TableInUse table;                       // MESA-LECTURA, REG-08-PAR
        Shared<Item<2>> cashBox{"00"};                  // CAJA-LECTURA: the cash box the tickets print for
        Shared<Record> removedLine{layout::PEDIDOS_R::def};   // REG-ANULACION: the line removed, reason in MOTIVO
        Shared<Item<30>> authorizer;                    // USUARIO-QUE-AUTORIZA: who authorized the removal
        // The removed line's order header (PEDIDOS-T) as the removal read it
        // before its unit of work deleted it (an order cancel); nullopt: the
        // voided-line tickets read the table's header as it stands.
        std::optional<Record> orderHeader;
        // Sent at a log-in, for what another workstation's step left owed:
        // a printer another workstation holds keeps its lines owed after a
        // short wait (printing/kitchen/kitchen_pass.h KitchenEnv::owed).
        bool owed = false;
        // The run before this one on the same source (FRMIMPRIMIRCOMANDA's,
        // before FRMIMPRIMIRCOMANDA2) sent every line of the slots this one
        // serves: a fault met before this run has counted leaves nothing
        // owed (printing/kitchen/kitchen_pass.h KitchenEnv::sentBefore).
        bool sentBefore = false;
    };
    struct Answer {
        // The run counted every slot it serves and sent every line it
        // counted (or the cash box sends no tickets).
        bool allSent = false;
    };
    static const CallKind& kind();
    // The source as the kitchen pass names it (TIPO-FACTURA "2" or "3").
    static std::string_view sourceCode(Source s) { return s == Source::Invoice ? "3" : "2"; }
};

std::vector<const CallKind*> kitchenCallKinds();

} // namespace ludramek
