// TIPOSMESA: table types, whose names head the close report's per-type totals.
#pragma once
#include "data/record.h"

namespace ludramek::layout::TIPOSMESA {
using K = FieldKind;
inline constexpr Field ESTADO{"ESTADO", 0, 1};                // "*" = listed as "???.."
inline constexpr Field CODIGO{"CODIGO", 1, 1, K::Unsigned};   // the type 1 to 9, primary key
inline constexpr Field NOMBRE{"NOMBRE", 2, 30};
inline const FileDef def{"TIPOSMESA", 532, {{1, 1}, {2, 30, true}},
                         {&ESTADO, &CODIGO, &NOMBRE}};
} // namespace ludramek::layout::TIPOSMESA
