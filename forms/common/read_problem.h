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
// While a step's KeptWork lives, a store fault is told as below with what
// the step kept.
bool readFailed(Runtime& rt, const ReadResult& r);
// The same for a read of a step that changes records: a store fault (a lost
// server) is told by its cause followed by `kept`, what the step kept
// (failureMessage); any other failure as above. While a KeptWork lives its
// words come first, in place of "No se cambió nada.".
bool readFailed(Runtime& rt, const ReadResult& r, const std::string& kept);

// What a step has kept once its unit of work committed, for the printing
// that follows (a document, a fiscal invoice, the next number shown):
// while it lives, a read of the screens it opens that fails with a store
// fault says the cause and then `kept` ("La factura 0100000120 quedó
// grabada."), so the cashier learns that the work stands though its
// printing stopped. One made while another lives adds its words to the
// other's (a payment kept, then the fiscal invoice made from it).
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

// A step's store-fault message that ends in "No se cambió nada." told while
// a KeptWork lives (the next sale a quick-sale cash box starts after its
// invoice): the words of what was kept in its place.
std::string keptInstead(Runtime& rt, std::string message);

} // namespace ludramek
