// CUENTASPORCOBRAR: receivable movements.
#pragma once
#include "data/record.h"

namespace ludramek::layout::CUENTASPORCOBRAR {
using K = FieldKind;
inline constexpr Field ESTATUS{"ESTATUS", 0, 1};
inline const FileDef def{"CUENTASPORCOBRAR", 1671, {{1, 28}, {29, 28, true}, {57, 20, true}, {77, 20, true}, {97, 10, true}, {107, 18, true}},
                         {&ESTATUS}};
} // namespace ludramek::layout::CUENTASPORCOBRAR
