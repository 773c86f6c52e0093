// CNE-CLIENTES: the national id register CNE\CLIENTES.DAT.
#pragma once
#include "data/record.h"

namespace ludramek::layout::CNE_CLIENTES {
using K = FieldKind;
inline constexpr Field ESTATUS{"ESTATUS", 0, 1};
inline const FileDef def{"CNE-CLIENTES", 163, {{1, 12}, {13, 50, true}},
                         {&ESTATUS}};
} // namespace ludramek::layout::CNE_CLIENTES
