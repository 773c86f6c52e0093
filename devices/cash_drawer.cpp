/*
 * Turns a port name into the PRINT command that opens the drawer, and starts it. openCashDrawer
 * gets the command from cashDrawerCommand, which asks drawerPort first, so text that is not a port
 * ends as a message before the runner is called.
 */
#include "devices/cash_drawer.h"

#include "data/text1252.h"

#include <string>

namespace ludramek {

namespace {

// "LPTn" or "COMn", n from 1 to 9, in capitals; nullopt for anything else.
std::optional<std::string> drawerPort(std::string_view port) {
    const std::string p = upper1252(trim(port));
    // The exact length turns away "LPT10", the digit range "LPT0".
    if (p.size() != 4 || p[3] < '1' || p[3] > '9') return std::nullopt;
    if (p.compare(0, 3, "LPT") != 0 && p.compare(0, 3, "COM") != 0) return std::nullopt;
    return p;
}

} // namespace

std::optional<CommandSpec> cashDrawerCommand(std::string_view port) {
    const std::optional<std::string> p = drawerPort(port);
    if (!p) return std::nullopt;
    return CommandSpec{.program = "PRINT", .args = {"/D:" + *p, "ABRECAJA.TXT"}};
}

std::optional<std::string> openCashDrawer(CommandRunner& commands, std::string_view port) {
    const std::optional<CommandSpec> command = cashDrawerCommand(port);
    if (!command) return "Puerto de gaveta inválido: \"" + cp1252ToUtf8(trim(port)) + "\"";
    // Not waited for, so a failed start is the one failure seen here.
    const CommandResult result = commands.run(*command, false);
    if (!result.started) return "No se pudo abrir la gaveta: " + result.error;
    return std::nullopt;
}

} // namespace ludramek
