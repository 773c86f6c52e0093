// PEDIDOS-T: the open order of a table.
#pragma once
#include "data/record.h"

namespace ludramek::layout::PEDIDOS_T {
using K = FieldKind;
inline constexpr Field MESA{"MESA", 1, 20};                             // table code, primary key
inline constexpr Field MESONERO{"MESONERO", 21, 3, K::Unsigned};        // the order's waiter
inline constexpr Field TOTAL{"TOTAL", 63, 13, K::Unsigned, 2};          // order total
inline constexpr Field RIF_CLIENTE{"RIF-CLIENTE", 105, 12};             // customer's fiscal id, blank for none
inline constexpr Field PRECUENTA_IMPRESA{"PRECUENTA-IMPRESA", 126, 1};  // "S" once a pre-bill was printed
inline const FileDef def{"PEDIDOS-T", 1152, {{1, 20}, {21, 3, true}},
                         {&MESA, &MESONERO, &TOTAL, &RIF_CLIENTE, &PRECUENTA_IMPRESA}};
} // namespace ludramek::layout::PEDIDOS_T
