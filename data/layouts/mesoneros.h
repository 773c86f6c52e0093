// MESONEROS: waiters.
#pragma once
#include "data/record.h"

namespace ludramek::layout::MESONEROS {
using K = FieldKind;
inline constexpr Field ESTADO{"ESTADO", 0, 1};                // 1 = deactivated
inline constexpr Field CODIGO{"CODIGO", 1, 3, K::Unsigned};   // primary key
inline constexpr Field NOMBRE{"NOMBRE", 4, 30};               // alternate key, duplicates
inline constexpr Field CLAVE{.name = "CLAVE", .offset = 38, .length = 12, .accessKey = true};  // the waiter's key; blank = none
inline const FileDef def{"MESONEROS", 534, {{1, 3}, {4, 30, true}},
                         {&ESTADO, &CODIGO, &NOMBRE, &CLAVE}};
} // namespace ludramek::layout::MESONEROS
