// AMBIENTES: dining areas.
#pragma once
#include "data/record.h"

namespace ludramek::layout::AMBIENTES {
using K = FieldKind;
inline constexpr Field ESTADO{"ESTADO", 0, 1, K::Unsigned};   // 1 = deactivated
inline constexpr Field CODIGO{"CODIGO", 1, 1};                // area code, primary key
inline constexpr Field NOMBRE{"NOMBRE", 2, 30};               // caption of the area button
inline constexpr Field MARCA{"MARCA", 33, 1, K::Unsigned};    // 1 = shown only with the "AMBIENTES" right
inline const FileDef def{"AMBIENTES", 532, {{1, 1}, {2, 30, true}},
                         {&ESTADO, &CODIGO, &NOMBRE, &MARCA}};
} // namespace ludramek::layout::AMBIENTES
