// DENOMINACIONES: bills and coins for counting.
#pragma once
#include "data/record.h"

namespace ludramek::layout::DENOMINACIONES {
using K = FieldKind;
inline constexpr Field ESTATUS{"ESTATUS", 0, 1};
inline const FileDef def{"DENOMINACIONES", 526, {{1, 2}},
                         {&ESTATUS}};
} // namespace ludramek::layout::DENOMINACIONES
