// FORMASPAGO: payment forms.
#pragma once
#include "data/record.h"

namespace ludramek::layout::FORMASPAGO {
using K = FieldKind;
inline constexpr Field ESTATUS{"ESTATUS", 0, 1};
inline const FileDef def{"FORMASPAGO", 544, {{1, 3}, {4, 30, true}},
                         {&ESTATUS}};
} // namespace ludramek::layout::FORMASPAGO
