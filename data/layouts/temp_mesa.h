// TEMP-MESA: the order screen's work file per table (first 1197 bytes of PEDIDOS-R).
#pragma once
#include "data/record.h"

namespace ludramek::layout::TEMP_MESA {
using K = FieldKind;
inline constexpr Field ESTATUS{"ESTATUS", 0, 1};
inline const FileDef def{"TEMP-MESA", 1197, {{1, 28}, {29, 23, true}, {52, 20, true}},
                         {&ESTATUS}};
} // namespace ludramek::layout::TEMP_MESA
