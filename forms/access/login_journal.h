// The journal of entries and exits (LOGIN): the log-in adds an "ENTRADA"
// record and the start form's closing an "SALIDA" record, each with the
// date, the time to the hundredth and the user's name.
#pragma once
#include <string_view>

namespace ludramek {

class Runtime;

// Adds one journal record of kind `tipo` ("ENTRADA", "SALIDA") for the user
// `usuario` (30 characters). A record refused on its key (the same date,
// time and kind is on file) or not written for another reason shows
// "Problemas al actualizar Login!" and is lost; the caller goes on.
// A journal file not there yet is created.
bool writeLoginRecord(Runtime& rt, std::string_view tipo, std::string_view usuario);

} // namespace ludramek
