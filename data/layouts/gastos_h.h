// GASTOS-H: expenses moved to history.
#pragma once
#include "data/record.h"

namespace ludramek::layout::GASTOS_H {
using K = FieldKind;
inline constexpr Field ESTATUS{"ESTATUS", 0, 1};
inline const FileDef def{"GASTOS-H", 1102, {{1, 18}},
                         {&ESTATUS}};
} // namespace ludramek::layout::GASTOS_H
