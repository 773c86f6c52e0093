// The workstation's devices as its cash box (CAJAS) and local configuration
// set them up: the screens call these, which read the settings from the
// session and hand them to the devices (devices/), and tell the cashier what
// went wrong.
#pragma once
#include "app/session.h"
#include "devices/pole_display.h"

namespace ludramek {

class Runtime;

// With the local configuration in force the workstation's own setting
// (CONFIGURACIONLOCAL.VISOR "S") decides, otherwise the cash box's CAJAS.VISOR.
bool poleDisplayInUse(const Session& s);

// The display driven through the runtime's programs and files, in the cash
// box's line layout (CAJAS.VISOR-RENGLONES).
PoleDisplay poleDisplayOf(Runtime& rt);

// The cash box's drawer, when it has one (CAJAS.ABRE-GAVETA 1), opened on its
// port (CAJAS.PUERTO-GAVETA); a bad port or a command that cannot start is
// shown to the cashier.
void openCashBoxDrawer(Runtime& rt);

// LEERBALANZA: the weight on the cash box's scale, for the next line's
// quantity. Without a weight it shows "Balanza no entrega peso!" (or, when
// the weight file's place holds a link or something not a file, that) and
// returns none.
std::optional<Decimal> readScale(Runtime& rt);

} // namespace ludramek
