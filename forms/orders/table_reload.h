// SELECCIONARMESA of the order screen: before the next sale of a quick-sale
// cash box the screen's table is checked and reloaded: it must exist and be
// active; a table with an unpaid document goes to the payment screen (unless
// the user may not take payment for tables); otherwise the screen's table
// record is taken afresh and the header read into the screen's header area.
// A payment that found the screen's hold on the table lost to another
// workstation (told there) leaves the table gone too.
#pragma once

namespace ludramek {

class Runtime;
struct OrderScreenState;

enum class ReloadOutcome {
    Reloaded,     // the table's record refreshed
    Payment,      // an unpaid document: the payment screen was opened (or refused)
    TableGone,    // "Mesa no existe o está desactivada!", or the table taken: the screen must close
};

ReloadOutcome reloadTable(Runtime& rt, OrderScreenState& st);

} // namespace ludramek
