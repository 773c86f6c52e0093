// IMPRESORAS: printers, with their command-line parts, destination and model.
#pragma once
#include "data/record.h"

namespace ludramek::layout::IMPRESORAS {
using K = FieldKind;
inline constexpr Field ESTATUS{"ESTATUS", 0, 1};                 // 1 = deactivated
inline constexpr Field IMPRESORA{"IMPRESORA", 1, 3, K::Unsigned}; // printer code, primary key
inline constexpr Field NOMBRE{"NOMBRE", 4, 30};
inline constexpr Field DESTINO{"DESTINO", 34, 120};              // destination (bump-bar folder)
inline constexpr Field COMANDO{"COMANDO", 154, 120};             // command part before the file
inline constexpr Field COMANDO_FINAL{"COMANDO-FINAL", 274, 120}; // command part after the file
inline constexpr Field MODELO{"MODELO", 1115, 20};               // "<NINGUNA>" = plain printer
inline const FileDef def{"IMPRESORAS", 2115, {{1, 3}, {4, 30, true}},
                         {&ESTATUS, &IMPRESORA, &NOMBRE, &DESTINO, &COMANDO, &COMANDO_FINAL,
                          &MODELO}};
} // namespace ludramek::layout::IMPRESORAS
