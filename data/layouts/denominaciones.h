// DENOMINACIONES: the bills and coins that are counted, one record each,
// maintained outside this system. The rows of a cash count are these records
// in key order: row n is the n-th record, whatever its code.
#pragma once
#include "data/record.h"

namespace ludramek::layout::DENOMINACIONES {
using K = FieldKind;
inline constexpr Field ESTATUS{"ESTATUS", 0, 1};                    // not used
inline constexpr Field CODIGO{"CODIGO", 1, 2, K::Unsigned};         // primary key: the row order
inline constexpr Field NOMBRE{"NOMBRE", 3, 10};                     // caption of the row's button
// Value of one piece, 3 decimals (a coin of 0,125 is 000000125); a sign in the
// last digit is ignored.
inline constexpr Field VALOR{"VALOR", 16, 9, K::Unsigned, 3};
inline const FileDef def{"DENOMINACIONES", 526, {{1, 2}},
                         {&ESTATUS, &CODIGO, &NOMBRE, &VALOR}};
} // namespace ludramek::layout::DENOMINACIONES
