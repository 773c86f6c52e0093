// The cash drawer. It hangs on a printer or serial port and opens when the
// installation's "ABRECAJA.TXT" is printed to that port:
//   PRINT /D:<port> ABRECAJA.TXT   (an argument list, not waited for)
// The port (the cash box's CAJAS.PUERTO-GAVETA, passed in) is checked before
// anything runs: LPT1..LPT9 or COM1..COM9, any letter case, blanks around it
// ignored. Anything else runs nothing.
#pragma once
#include "app/command.h"

#include <optional>
#include <string>
#include <string_view>

namespace ludramek {

// The drawer's command for `port` (as stored, Windows-1252), the port in
// capitals; nullopt when `port` is not a port.
std::optional<CommandSpec> cashDrawerCommand(std::string_view port);

// Opens the drawer on `port` through `commands`. What the cashier is to be
// told comes back, nothing when the command started: a port that is not one
// runs nothing and gives "Puerto de gaveta inválido: "<port>""; a command that
// cannot start gives "No se pudo abrir la gaveta: <reason>".
std::optional<std::string> openCashDrawer(CommandRunner& commands, std::string_view port);

} // namespace ludramek
