// The fiscal X and Z reports, printed by the fiscal printer itself: the one
// routine that the close run, the close screen's "Solo Fiscal" buttons and
// the options menu's fiscal Z send through.
//
// The command depends on IMPRESORAS.MODELO (compared over its 20 bytes):
// "BIXOLON 270", "BIXOLON 350", "DT 230" and "PP9" get the interface
// program's SendCmd(I0X) / SendCmd(I0Z) (through the client program
// "CLIENT QOVTEN #..." when the fiscal printer is shared from another
// workstation); "EPSON", "BEMATECH" and (Z only) "BMC" get their batch
// file; any other model gets nothing. Every command goes to the command
// runner as an argument list, started without waiting.
#pragma once
#include "app/command.h"

#include <optional>

namespace ludramek {

class Record;
class Runtime;
struct Session;

enum class FiscalReport { X, Z };

// Sends the X or Z command to the fiscal printer `printer` (its IMPRESORAS
// record); `cajas` is the cash box whose shared-printer switch applies. True
// when the command was sent.
bool sendFiscalReport(Runtime& rt, FiscalReport report, const Record& printer, const Record& cajas);

// The command sendFiscalReport runs for `printer`, with the company's and the
// workstation's settings of `s`; nullopt when its model gets none.
std::optional<CommandSpec> fiscalReportCommand(const Record& printer, FiscalReport report, const Record& cajas,
                                               const Session& s);

} // namespace ludramek
