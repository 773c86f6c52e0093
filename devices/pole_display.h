// The customer pole display. The system does not talk to the device: the
// installation's batch files do. "RVISOR.BAT" resets it (run first by every
// operation, waited for), "MENSAJE.BAT" shows the standing message, and
// "VISOR.BAT" (started, not waited for) shows the one 40-column line that the
// system has just written into "C:\CONFIGKOVRA\VISOR.TXT" (Windows-1252,
// CR LF, control characters blanked). Whether the workstation has a display
// is its caller's to know (forms/common/station_devices.h). The order or
// payment goes on without the display, whatever happens to it; the one thing
// a line or a total reports is a display file that could not be written (a
// link or anything but a regular file in its place, a name that leads out of
// the installation, data/safe_file.h; a full disk, no permission): nothing is
// shown, and what the cashier is to be told comes back ("No se pudo escribir C:\CONFIGKOVRA\VISOR.TXT: es un
// enlace!").
#pragma once
#include "app/command.h"
#include "data/decimal.h"
#include "data/paths.h"

#include <optional>
#include <string>
#include <string_view>

namespace ludramek {

inline constexpr const char* kPoleDisplayFile = "C:\\CONFIGKOVRA\\VISOR.TXT";

// A display as the workstation drives it: through the installation's
// programs and files, showing lines in the layout its cash box chose.
struct PoleDisplay {
    CommandRunner& commands;
    const PathResolver& paths;
    bool quantityLayout = false;   // CAJAS.VISOR-RENGLONES 1: the quantity, else the order's total
};

// IMPRIMEMENSAJEVISOR: reset, then the message.
void poleDisplayMessage(const PoleDisplay& display);

// IMPRIMERENGLONVISOR: one order line. `description` as stored (Windows-1252).
std::optional<std::string> poleDisplayLine(const PoleDisplay& display, std::string_view description,
                                           const Decimal& unitPriceWithVat, const Decimal& quantity,
                                           const Decimal& orderTotal);

// IMPRIMETOTALVISOR: the amount to pay.
std::optional<std::string> poleDisplayTotal(const PoleDisplay& display, const Decimal& amount);

// The 40-column records, as written to the display file.
std::string poleLineRecord(std::string_view description, const Decimal& unitPriceWithVat,
                           const Decimal& quantity, const Decimal& orderTotal, bool quantityLayout);
std::string poleTotalRecord(const Decimal& amount);

} // namespace ludramek
