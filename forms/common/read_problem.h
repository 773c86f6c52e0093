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
bool readFailed(Runtime& rt, const ReadResult& r);
// The same for a read of a step that changes records: a store fault (a lost
// server) is told by its cause followed by `kept`, what the step kept
// (failureMessage); any other failure as above.
bool readFailed(Runtime& rt, const ReadResult& r, const std::string& kept);

} // namespace ludramek
