// CIERRES: close records.
#pragma once
#include "data/record.h"

namespace ludramek::layout::CIERRES {
using K = FieldKind;
inline constexpr Field ESTATUS{"ESTATUS", 0, 1};
inline const FileDef def{"CIERRES", 1079, {{1, 18}},
                         {&ESTATUS}};
} // namespace ludramek::layout::CIERRES
