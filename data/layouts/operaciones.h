// OPERACIONES: inventory movements.
#pragma once
#include "data/record.h"

namespace ludramek::layout::OPERACIONES {
using K = FieldKind;
inline constexpr Field ESTATUS{"ESTATUS", 0, 1};
inline const FileDef def{"OPERACIONES", 1195, {{1, 13}, {14, 13, true}, {27, 28, true}, {55, 28, true}},
                         {&ESTATUS}};
} // namespace ludramek::layout::OPERACIONES
