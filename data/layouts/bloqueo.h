// BLOQUEO: the table-lock records. The table screen makes sure a table has its
// record; the order and payment screens hold it (read through an input-output
// connection) while they work on the table.
#pragma once
#include "data/record.h"

namespace ludramek::layout::BLOQUEO {
using K = FieldKind;
inline constexpr Field ESTADO{"ESTADO", 0, 1};   // not used
inline constexpr Field MESA{"MESA", 1, 20};      // table code, primary key
inline const FileDef def{"BLOQUEO", 1041, {{1, 20}},
                         {&ESTADO, &MESA}};
} // namespace ludramek::layout::BLOQUEO
