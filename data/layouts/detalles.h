// DETALLES: product movement details.
#pragma once
#include "data/record.h"

namespace ludramek::layout::DETALLES {
using K = FieldKind;
inline constexpr Field ESTATUS{"ESTATUS", 0, 1};
inline const FileDef def{"DETALLES", 2187, {{1, 13}, {14, 20, true}, {34, 28, true}, {62, 28, true}},
                         {&ESTATUS}};
} // namespace ludramek::layout::DETALLES
