// GASTOS: the expenses of each cash box since its last Z close, whatever
// their day, keyed by cash box and time of day (the key holds no date). The
// Z close moves them to GASTOS-H and deletes them.
#pragma once
#include "data/record.h"

namespace ludramek::layout::GASTOS {
using K = FieldKind;
inline constexpr Field ESTATUS{"ESTATUS", 0, 1};                 // copied to history; no screen sets it
inline constexpr Field CAJA{"CAJA", 1, 2, K::Unsigned};          // the cash box that paid
inline constexpr Field HORA{"HORA", 3, 8, K::Unsigned};          // HHMMSSCC it was recorded
inline constexpr Field CONCEPTO{"CONCEPTO", 11, 40};
inline constexpr Field MONTO{"MONTO", 51, 13, K::Signed, 2};     // negative: an adjustment; never zero
inline constexpr Field USUARIO{"USUARIO", 64, 30};               // copied to history; no screen sets it
inline const FileDef def{"GASTOS", 1094, {{1, 10}},
                         {&ESTATUS, &CAJA, &HORA, &CONCEPTO, &MONTO, &USUARIO}};
} // namespace ludramek::layout::GASTOS
