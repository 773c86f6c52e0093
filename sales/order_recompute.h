// The order recomputation: one pass over the open order of a table that
// renumbers its lines 1, 2, 3 ... in line-number order, reprices them when
// the company asks for it (each line at its own price level), sums them,
// computes the service charge, the VAT (each rate on its own base) and the
// total, and writes the order header; the first pass over an order creates
// its header with the next order number. It runs inside the caller's unit of
// work. The lines are walked whole (a line another workstation holds is
// waited for, then named in use) before anything is written: a pass that
// cannot read every line, or whose write fails, says why and the caller
// rolls its unit back.
//
// Call it as
//   const OrderRecomputation r = recomputeOrder(store, station, clock, inputs, commit);
//   if (!r.ok()) { roll back; show r.messages; }
// The order is the station's table (Station::tableCode, with its MESAS record
// Station::table).
#pragma once
#include "data/decimal.h"
#include "data/layouts/pedidos_t.h"
#include "data/record.h"
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ludramek {

class Clock;
class Store;
class UnitOfWork;
struct Station;

// What the pass lists: a row per line, and the amount shown beside the
// total when the company shows a reference value or its first currency.
struct OrderListing {
    struct Row {
        int renglon = 0;
        bool onlyNumber = false;   // a combo component listed without quantity
        Decimal cantidad, subtotal;
        std::string descripcion;   // as stored (Windows-1252)
        int nivel = 0;
    };
    std::vector<Row> rows;
    bool referenceShown = false;
    Decimal reference;
};

// The order screen's line counters after a pass.
struct LineCounters {
    int contadorRenglones = 0;   // CONTADOR-RENGLONES: the lines listed
    int ultimoRenglon = 0;       // ULTIMO-RENGLON: the number of the last line
    int renglonRepetible = 0;    // RENGLON-REPETIBLE: the last line of group class 0
};

// Whose pass it is. The order screen's sets the waiter on every pass and
// follows the decree rate of the lines; another table's (the order moves)
// runs off the screen: an existing header keeps its waiter, an order without
// lines gets no header, and the decree rate is left as it is.
enum class RecomputeFor { OrderScreen, AnotherTable };

// What the pass reads beyond the station.
struct RecomputeInputs {
    RecomputeFor pass = RecomputeFor::OrderScreen;
    const Record& vatRates;     // TASASIVA (REG-IVA-PAR)
    Decimal decreeRate;         // IVA-DECRETO-2602 as the pass begins
    std::string_view waiter;    // MESONERO-LECTURA: the waiter a header gets (see RecomputeFor)
    // The order-header area: a new header starts cleared but for its
    // customer (RIF-CLIENTE) and decree payment form (FORMA-PAGO-2602).
    const Record& headerArea;
};

// The decree rate the last line at one of the rates carried, under the
// decree (IVA-DECRETO-2602), and whether the order takes decree rates
// (ACTIVA-2602: at the reduced rates 2 and 3, not at rate 1).
struct DecreeRate {
    Decimal rate;
    bool active = false;
};

struct OrderRecomputation {
    std::vector<std::string> messages;   // why nothing may land; empty when the pass wrote
    Record header{layout::PEDIDOS_T::def};   // the header as written
    LineCounters counters;
    OrderListing listing;
    // The order screen's pass under the decree: the rate of the last line
    // met at a decree rate, also when the pass failed after it.
    std::optional<DecreeRate> decree;
    bool ok() const { return messages.empty(); }
};

// `commit`, when given, is the unit of work committed after a pass that
// wrote, while its lines and header are still held; a commit that fails
// gives "Problemas al actualizar Pedidos Titulos!" (a store fault, such as a
// lost server, told by its cause: failureMessage of data/record_read.h).
// Without it the records are let go on return. Every failure of the pass
// names a store fault by its cause too.
OrderRecomputation recomputeOrder(Store& store, const Station& station, const Clock& clock,
                                  const RecomputeInputs& inputs, UnitOfWork* commit = nullptr);

} // namespace ludramek
