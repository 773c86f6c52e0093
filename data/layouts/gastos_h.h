// GASTOS-H: the expenses of closed cash boxes, one record per GASTOS record a
// Z close moved; written once, never rewritten.
#pragma once
#include "data/record.h"

namespace ludramek::layout::GASTOS_H {
using K = FieldKind;
inline constexpr Field ESTATUS{"ESTATUS", 0, 1, K::Unsigned};                 // GASTOS.ESTATUS as a digit
inline constexpr Field FECHA{"FECHA", 1, 8, K::Unsigned};                     // FECHA-SISTEMA of the close
inline constexpr Field CAJA{"CAJA", 9, 2, K::Unsigned};
inline constexpr Field HORA{"HORA", 11, 8, K::Unsigned};                      // HHMMSSCC the expense was entered
inline constexpr Field CONCEPTO{"CONCEPTO", 19, 40};
inline constexpr Field MONTO{"MONTO", 59, 13, K::Signed, 2};                  // negative: an adjustment
inline constexpr Field USUARIO{"USUARIO", 72, 30};
// Bytes 102 to 1101 are not used (blanks).
inline const FileDef def{"GASTOS-H", 1102, {{1, 18}},
                         {&ESTATUS, &FECHA, &CAJA, &HORA, &CONCEPTO, &MONTO, &USUARIO}};
} // namespace ludramek::layout::GASTOS_H
