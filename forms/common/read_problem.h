// How a screen meets a read that failed: it tells why, naming the file, and
// leaves the step.
//     if (readFailed(rt, readRecord(rt.store(), rec))) return;
// A store fault (a lost server, a full disk) is told in the one form of
// data/record_read.h: "Problemas con USUARIOS: sin conexión con el servidor
// de datos! No se cambió nada. <what the step could not do>", where what the
// presses under way have kept takes the place of "No se cambió nada."
// (app/kept_work.h: a press's words are kept with Runtime::keep once its
// unit of work committed). Any other failure is told by the read's
// problem() ("Problemas al leer USUARIOS: archivo dañado").
#pragma once
#include "data/record_read.h"

#include <string>

namespace ludramek {

class Runtime;

// True, after telling the failure in a stop box titled "Ludramek", when `r`
// failed; false (and nothing shown) when the record was found or not there.
// `undone`: what the step could not do ("La factura no fue grabada."), said
// after "No se cambió nada." (nothingKept).
bool readFailed(Runtime& rt, const ReadResult& r, const std::string& undone = "");

} // namespace ludramek
