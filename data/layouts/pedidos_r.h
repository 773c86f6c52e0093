// PEDIDOS-R: the lines of open orders.
#pragma once
#include "data/record.h"

namespace ludramek::layout::PEDIDOS_R {
using K = FieldKind;
inline constexpr Field MESA{"MESA", 1, 20};                          // table code
inline constexpr Field HORA_RENGLON{"HORA-RENGLON", 21, 8, K::Unsigned};  // HHMMSSCC the line was added
inline constexpr Field DESCRIPCION{"DESCRIPCION", 72, 50};
inline const FileDef def{"PEDIDOS-R", 1217, {{1, 28}, {29, 23, true}, {52, 20, true}},
                         {&MESA, &HORA_RENGLON, &DESCRIPCION}};
} // namespace ludramek::layout::PEDIDOS_R
