// The workstation's local configuration: the file "C:\CONFIGKOVRA\LUDRAMEK.CFG"
// read once per run, when the start form opens, into CONFIGURACIONLOCAL (35
// bytes). Its values replace the cash-box and user values only when the
// company's EMPRESAS.USA-CONFIGURACION-LOCAL is 1.
#pragma once
#include "app/session.h"
#include <string>
#include <string_view>
#include <vector>

namespace ludramek {

class Runtime;

inline constexpr const char* kLocalConfigPath = "C:\\CONFIGKOVRA\\LUDRAMEK.CFG";

// CONFIGURACIONLOCAL fields: offset and width.
namespace localconfig {
struct Slot { int offset, width; };
inline constexpr Slot VISOR{0, 1};                // "S": a customer pole display
inline constexpr Slot CAJA_POR_DEFECTO{1, 2};     // the workstation's cash box
inline constexpr Slot BLOQUEADO_IMPRIMIR{3, 1};   // "S": invoice printing blocked here
inline constexpr Slot USUARIO{4, 30};             // the only user allowed here; blanks: anyone
inline constexpr Slot COMPARTIR_FISCAL{34, 1};    // "S": fiscal printer shared from another station
} // namespace localconfig

// The defaults: "N", "00", "N", 30 blanks, "N".
void setLocalConfigDefaults(Item<35>& cfg);
// One line of the file (only its first 80 characters count): a keyword in
// column 1, compared byte for byte over its own length, sets its field from
// the value columns; any other line is ignored.
void applyLocalConfigLine(Item<35>& cfg, std::string_view line);
// Defaults, then every line in order (the last line of a keyword wins).
void applyLocalConfigLines(Item<35>& cfg, const std::vector<std::string>& lines);

// The start form's step: defaults; then, when the company record was loaded
// and asks for it, the file. A missing or unreadable file is reported and the
// defaults stand.
void loadLocalConfiguration(Runtime& rt);

// Readers. usesLocalConfiguration: the company record was loaded and its
// EMPRESAS.USA-CONFIGURACION-LOCAL is 1; the other values are the item's own.
bool usesLocalConfiguration(const Session& s);
std::string_view localField(const Session& s, localconfig::Slot slot);
// The one-character settings mean yes only as a capital "S".
bool localYes(const Session& s, localconfig::Slot slot);

} // namespace ludramek
