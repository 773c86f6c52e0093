// AUDITORIAS: audit records of removed lines and cancelled orders.
#pragma once
#include "data/record.h"

namespace ludramek::layout::AUDITORIAS {
using K = FieldKind;
inline constexpr Field ESTATUS{"ESTATUS", 0, 1};
inline const FileDef def{"AUDITORIAS", 1185, {{1, 19}},
                         {&ESTATUS}};
} // namespace ludramek::layout::AUDITORIAS
