// CONTEODINERO: the cash count of a cash box.
#pragma once
#include "data/record.h"

namespace ludramek::layout::CONTEODINERO {
using K = FieldKind;
inline constexpr Field ESTATUS{"ESTATUS", 0, 1};
inline const FileDef def{"CONTEODINERO", 1627, {{1, 2}},
                         {&ESTATUS}};
} // namespace ludramek::layout::CONTEODINERO
