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
// The workstation that took the table last (Store::workstation): while it
// stands, the table's unsent lines are its own to send, even once it has
// let the table go (sales/table_lock.h).
inline constexpr Field ESTACION{"ESTACION", 37, 16};
// The invoice whose kitchen tickets that workstation sends: written with the
// invoice, in its unit of work, and blank from each taking on.
inline constexpr Field FACTURA{"FACTURA", 53, 10};
// A table's lock is held while its workstation stands (FileDef::locksLiveWithWorkstation).
inline const FileDef def{.name = "BLOQUEO",
                         .recordLength = 1041,
                         .keys = {{1, 20}},
                         .fields = {&ESTADO, &MESA, &TOMA, &ESTACION, &FACTURA},
                         .locksLiveWithWorkstation = true};
} // namespace ludramek::layout::BLOQUEO
