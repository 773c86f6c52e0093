// The line that says who works where and when, as the screens show it along
// their top: the logged-in user, the user's cash box and the system date.
#pragma once
#include <string>

namespace ludramek {

struct Session;

// "USUARIO: <name>  -  CAJA: <box>  -  FECHA: dd/mm/yyyy" (UTF-8), the
// user's name without its trailing blanks; empty before a user has logged in.
std::string sessionLine(const Session& session);

} // namespace ludramek
