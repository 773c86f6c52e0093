// CONSECUTIVOS: document and ticket counters.
#pragma once
#include "data/record.h"

namespace ludramek::layout::CONSECUTIVOS {
using K = FieldKind;
inline constexpr Field ESTATUS{"ESTATUS", 0, 1};
inline const FileDef def{"CONSECUTIVOS", 1147, {{1, 2}},
                         {&ESTATUS}};
} // namespace ludramek::layout::CONSECUTIVOS
