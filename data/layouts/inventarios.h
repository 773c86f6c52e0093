// INVENTARIOS: inventory items and their stock.
#pragma once
#include "data/record.h"

namespace ludramek::layout::INVENTARIOS {
using K = FieldKind;
inline constexpr Field ESTATUS{"ESTATUS", 0, 1};
inline const FileDef def{"INVENTARIOS", 1120, {{1, 20}, {21, 50, true}, {71, 10, true}},
                         {&ESTATUS}};
} // namespace ludramek::layout::INVENTARIOS
