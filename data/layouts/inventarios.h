// INVENTARIOS: inventory items (recipe ingredients) and their stock.
// Installation data: this system only lowers and raises the stock.
#pragma once
#include "data/record.h"

namespace ludramek::layout::INVENTARIOS {
using K = FieldKind;
inline constexpr Field ESTADO{"ESTADO", 0, 1};                   // not used
inline constexpr Field CODIGO{"CODIGO", 1, 20};                  // primary key
inline constexpr Field NOMBRE{"NOMBRE", 21, 50};                 // key 1
inline constexpr Field CLAVE_3{"CLAVE-3", 71, 10};               // key 2; not used
// Bytes 81 to 107 are not used.
inline constexpr Field EXISTENCIA{"EXISTENCIA", 108, 12, K::Signed, 3};  // stock; may go below zero
// Bytes 120 to 1119 are not used.
inline const FileDef def{"INVENTARIOS", 1120, {{1, 20}, {21, 50, true}, {71, 10, true}},
                         {&ESTADO, &CODIGO, &NOMBRE, &CLAVE_3, &EXISTENCIA}};
} // namespace ludramek::layout::INVENTARIOS
