// GRUPOS: product groups of the touch panel.
#pragma once
#include "data/record.h"

namespace ludramek::layout::GRUPOS {
using K = FieldKind;
inline constexpr Field ESTATUS{"ESTATUS", 0, 1};
inline const FileDef def{"GRUPOS", 1153, {{1, 10}},
                         {&ESTATUS}};
} // namespace ludramek::layout::GRUPOS
