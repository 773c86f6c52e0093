// PRODUCTOS: products.
#pragma once
#include "data/record.h"

namespace ludramek::layout::PRODUCTOS {
using K = FieldKind;
inline constexpr Field ESTATUS{"ESTATUS", 0, 1};
inline const FileDef def{"PRODUCTOS", 5134, {{1, 20}, {21, 50, true}, {71, 60, true}},
                         {&ESTATUS}};
} // namespace ludramek::layout::PRODUCTOS
