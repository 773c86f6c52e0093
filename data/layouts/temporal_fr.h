// TEMPORAL-FR: work file of invoice generation (FACTURAS-R layout).
#pragma once
#include "data/record.h"

namespace ludramek::layout::TEMPORAL_FR {
using K = FieldKind;
inline constexpr Field ESTATUS{"ESTATUS", 0, 1};
inline const FileDef def{"TEMPORAL-FR", 1258, {{1, 13}, {14, 23, true}, {37, 20, true}},
                         {&ESTATUS}};
} // namespace ludramek::layout::TEMPORAL_FR
