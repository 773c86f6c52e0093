// MESONEROS: waiters.
#pragma once
#include "data/record.h"

namespace ludramek::layout::MESONEROS {
using K = FieldKind;
inline constexpr Field ESTADO{"ESTADO", 0, 1};                // 1 = deactivated
inline constexpr Field CODIGO{"CODIGO", 1, 3, K::Unsigned};   // primary key
inline constexpr Field NOMBRE{"NOMBRE", 4, 30};               // alternate key, duplicates
// 1 = kitchen tickets are printed for this waiter's orders; any other value
// stops them, for a waiter that exists and is active.
inline constexpr Field IMPRIME_COMANDA{"IMPRIME-COMANDA", 37, 1, K::Unsigned};
inline constexpr Field CLAVE{.name = "CLAVE", .offset = 38, .length = 12, .accessKey = true};  // the waiter's key; blank = none
inline const FileDef def{"MESONEROS", 534, {{1, 3}, {4, 30, true}},
                         {&ESTADO, &CODIGO, &NOMBRE, &IMPRIME_COMANDA, &CLAVE}};
} // namespace ludramek::layout::MESONEROS
