// How a screen meets a record read that failed (a damaged or missing file):
// it says which file ("Problemas al leer USUARIOS: archivo dañado") and
// leaves the step.
//     if (readFailed(rt, readRecord(rt.store(), rec))) return;
#pragma once
#include "data/record_read.h"

#include <string>

namespace ludramek {

class Runtime;

// True, after showing the problem in a stop box titled "Ludramek", when `r`
// failed; false (and nothing shown) when the record was found or not there.
// A store fault (a lost server) is told by its cause followed by "No se
// cambió nada." and `undone`, what the step could not do (nothingKept); any
// other failure as its problem(). While a KeptWork lives, its words take the
// place of "No se cambió nada.".
bool readFailed(Runtime& rt, const ReadResult& r, const std::string& undone = "");

// What a step has kept once its unit of work committed, for what follows
// (a document, a fiscal invoice, the next number shown, the screen drawn
// again): while it lives, a store fault told says the cause and then `kept`
// ("La factura 0100000120 quedó grabada.") in place of "No se cambió
// nada." (Runtime::message), so the cashier learns that the work stands
// though what followed stopped. One made while another lives adds its
// words to the other's (a payment kept, then the fiscal invoice made from
// it).
//     KeptWork kept(rt, "La factura " + number + " quedó grabada.");
//     imprimirFactura(rt, ...);
class KeptWork {
public:
    KeptWork(Runtime& rt, std::string kept);
    ~KeptWork();
    KeptWork(const KeptWork&) = delete;
    KeptWork& operator=(const KeptWork&) = delete;

private:
    std::string& slot_;
    std::string before_;
};

} // namespace ludramek
