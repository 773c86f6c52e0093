// The table of the order the order screen works on, as the screens it calls
// are given it: its code and its MESAS record. The screen finds it in the
// session's table items (MESA-LECTURA, REG-08-PAR), where its callers and
// the quick-sale reload leave it.
#pragma once
#include "app/calls/table_in_use.h"
#include "app/session.h"

namespace ludramek {

inline TableInUse orderTable(const Session& s) { return {.code = s.mesaLectura, .table = s.reg08Par}; }

} // namespace ludramek
