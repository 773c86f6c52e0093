// CLIENTES: customers.
#pragma once
#include "data/record.h"

namespace ludramek::layout::CLIENTES {
using K = FieldKind;
inline constexpr Field ESTADO{"ESTADO", 0, 1};      // "*" = counts as missing for the fiscal drivers
inline constexpr Field RIF{"RIF", 1, 12};           // fiscal id, primary key
inline constexpr Field NOMBRE{"NOMBRE", 13, 50};    // alternate key
inline const FileDef def{"CLIENTES", 1056, {{1, 12}, {13, 50, true}},
                         {&ESTADO, &RIF, &NOMBRE}};
} // namespace ludramek::layout::CLIENTES
