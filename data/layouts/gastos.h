// GASTOS: expenses of the day.
#pragma once
#include "data/record.h"

namespace ludramek::layout::GASTOS {
using K = FieldKind;
inline constexpr Field ESTATUS{"ESTATUS", 0, 1};
inline const FileDef def{"GASTOS", 1094, {{1, 10}},
                         {&ESTATUS}};
} // namespace ludramek::layout::GASTOS
