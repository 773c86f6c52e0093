// TEMPORAL-R: work file of moving an order (PEDIDOS-R layout).
#pragma once
#include "data/record.h"

namespace ludramek::layout::TEMPORAL_R {
using K = FieldKind;
inline constexpr Field ESTATUS{"ESTATUS", 0, 1};
inline const FileDef def{"TEMPORAL-R", 1217, {{1, 28}, {29, 23, true}, {52, 20, true}},
                         {&ESTATUS}};
} // namespace ludramek::layout::TEMPORAL_R
