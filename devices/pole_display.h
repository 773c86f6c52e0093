// The customer pole display. The system does not talk to the device: the
// installation's batch files do. "RVISOR.BAT" resets it (run first by every
// operation, waited for), "MENSAJE.BAT" shows the standing message, and
// "VISOR.BAT" (started, not waited for) shows the one 40-column line that the
// system has just written into "C:\CONFIGKOVRA\VISOR.TXT" (Windows-1252,
// CR LF, control characters blanked). Callers test poleDisplayInUse first;
// the operations report nothing: the order or payment goes on without the
// display.
#pragma once
#include "data/decimal.h"
#include <string>
#include <string_view>

namespace ludramek {

class Runtime;
struct Session;

inline constexpr const char* kPoleDisplayFile = "C:\\CONFIGKOVRA\\VISOR.TXT";

// With the local configuration in force the workstation's own setting
// (CONFIGURACIONLOCAL.VISOR "S") decides, otherwise the cash box's CAJAS.VISOR.
bool poleDisplayInUse(const Session& s);

// IMPRIMEMENSAJEVISOR: reset, then the message.
void poleDisplayMessage(Runtime& rt);

// IMPRIMERENGLONVISOR: one order line. `description` as stored (Windows-1252).
// CAJAS.VISOR-RENGLONES 1 gives the quantity layout, anything else the
// order-total layout.
void poleDisplayLine(Runtime& rt, std::string_view description, const Decimal& unitPriceWithVat,
                     const Decimal& quantity, const Decimal& orderTotal);

// IMPRIMETOTALVISOR: the amount to pay.
void poleDisplayTotal(Runtime& rt, const Decimal& amount);

// The 40-column records, as written to the display file.
std::string poleLineRecord(std::string_view description, const Decimal& unitPriceWithVat,
                           const Decimal& quantity, const Decimal& orderTotal, bool quantityLayout);
std::string poleTotalRecord(const Decimal& amount);

} // namespace ludramek
