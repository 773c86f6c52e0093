// The cash drawer. It hangs on a printer or serial port and opens when the
// installation's "ABRECAJA.TXT" is printed to that port:
//   PRINT /D:<port> ABRECAJA.TXT   (an argument list, not waited for)
// The port comes from CAJAS.PUERTO-GAVETA and is checked before anything
// runs: LPT1..LPT9 or COM1..COM9, any letter case, blanks around it ignored.
// Anything else runs nothing and tells the cashier.
#pragma once
#include "app/command.h"

#include <optional>
#include <string_view>

namespace ludramek {

class Runtime;

// The drawer's command for `port` (as stored, Windows-1252), the port in
// capitals; nullopt when `port` is not a port.
std::optional<CommandSpec> cashDrawerCommand(std::string_view port);

// Opens the drawer on `port`. A port that is not one: no command and the
// message "Puerto de gaveta inválido: "<port>""; a command that cannot start:
// "No se pudo abrir la gaveta: <reason>". True when the command started.
bool openCashDrawer(Runtime& rt, std::string_view port);

} // namespace ludramek
