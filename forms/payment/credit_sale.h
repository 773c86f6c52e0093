// The payment screen's "Crédito": the invoice goes to the customer's
// receivables instead of being paid. Only an issued invoice can (not the
// order paid first at a quick-sale cash box or on a take-away table), only
// with a customer, with the CUENTAS POR COBRAR right or a supervisor's, and
// after "Desea enviar documento a cuentas por cobrar?". In one unit of work,
// from a fresh read of the header under lock: the header's payment entries
// are emptied and its status becomes "P", and one "FA" debt movement of the
// document's total is written to CUENTASPORCOBRAR (a write: a movement with
// the same key is never overwritten). Then the fiscal invoice may be made on
// the fiscal cash box.
#pragma once
#include "app/calls/table_in_use.h"
#include "data/record.h"
#include <functional>
#include <string>

namespace ludramek {

class Runtime;
class Store;

struct CreditSale {
    bool orderRoad;            // the screen pays an open order
    Record& invoice;           // the screen's invoice area (FACTURAS-T)
    std::string& loadedBytes;  // the header as the screen read it
    const TableInUse& table;   // the table paid at
    // True while the screen's hold on the table stands, checked after the
    // questions, before anything is written (else told: nothing written).
    std::function<bool()> tableStillOurs;
};

// True when the document went to credit (the screen then closes); false
// when refused, not confirmed or not stored (a message said why; nothing
// changed).
bool sendToReceivables(Runtime& rt, CreditSale sale);

// The debt movement of an invoice, posted at `hhmmsscc`.
Record receivableDebt(const Record& invoice, const std::string& hhmmsscc);

// The credited header and its debt, in one unit of work from a fresh read
// of the header that must still be `loaded`: "" when both landed, else the
// message (neither landed).
std::string postCreditSale(Store& store, const std::string& loaded, const Record& credited, const Record& debt);

// The header sent to credit: status "P", the ten payment entries emptied
// (kind 0, code 000, zeros, a blank fiscal code), the rest as held.
Record creditedHeader(const Record& invoice);

} // namespace ludramek
