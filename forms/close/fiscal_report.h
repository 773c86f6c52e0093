// The fiscal X and Z reports, printed by the fiscal printer itself: the one
// routine that the close run, the close screen's "Solo Fiscal" buttons and
// the options menu's fiscal Z send through.
#pragma once

namespace ludramek {

class Record;
class Runtime;

enum class FiscalReport { X, Z };

// Sends the X or Z command to the fiscal printer whose IMPRESORAS record the
// caller looked up into the session's printer area; `cajas` is the cash box
// whose shared-printer switch applies. True when the command was sent.
bool sendFiscalReport(Runtime& rt, FiscalReport report, const Record& cajas);

} // namespace ludramek
