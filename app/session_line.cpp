/*
 * Builds the line from the logged-in user's record and the system date, or returns nothing while
 * the name is blank.
 */
#include "app/session_line.h"
#include "app/session.h"
#include "data/clock.h"
#include "data/layouts/usuarios.h"
#include "data/text1252.h"

namespace ludramek {

std::string sessionLine(const Session& session) {
    namespace U = layout::USUARIOS;
    const std::string name(session.regUsrPar.trimmed(U::NOMBRE));
    if (name.empty()) return "";
    // Only the Windows-1252 part goes through the conversion; the date is appended after it.
    return cp1252ToUtf8("USUARIO: " + name + "  -  CAJA: " + std::string(session.regUsrPar.text(U::CAJA)) +
                        "  -  FECHA: ") +
           showDate(session.fechaSistema.view());
}

} // namespace ludramek
