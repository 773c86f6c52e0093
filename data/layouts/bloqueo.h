// BLOQUEO: the table-lock records. The table screen makes sure a table has its
// record; the order and payment screens hold it (read through an input-output
// connection) while they work on the table, and mark each taking in it.
#pragma once
#include "data/record.h"

namespace ludramek::layout::BLOQUEO {
using K = FieldKind;
inline constexpr Field ESTADO{"ESTADO", 0, 1};   // not used
inline constexpr Field MESA{"MESA", 1, 20};      // table code, primary key
// A mark of the table's last taking, new at every one (sales/table_lock.h):
// a workstation whose hold lapsed meanwhile finds the record changed, and
// does not take it back.
inline constexpr Field TOMA{"TOMA", 21, 16};
inline const FileDef def{"BLOQUEO", 1041, {{1, 20}},
                         {&ESTADO, &MESA, &TOMA}};
} // namespace ludramek::layout::BLOQUEO
