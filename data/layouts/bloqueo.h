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
// A table's lock is held while its workstation stands (FileDef::locksLiveWithWorkstation).
inline const FileDef def{.name = "BLOQUEO",
                         .recordLength = 1041,
                         .keys = {{1, 20}},
                         .fields = {&ESTADO, &MESA, &TOMA},
                         .locksLiveWithWorkstation = true};
} // namespace ludramek::layout::BLOQUEO
