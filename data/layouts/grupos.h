// GRUPOS: product groups of the touch panel. Maintained outside this system;
// read here, never written.
#pragma once
#include "data/record.h"

namespace ludramek::layout::GRUPOS {
using K = FieldKind;
inline constexpr Field ESTADO{"ESTADO", 0, 1, K::Unsigned};    // 1 = deactivated: no button
inline constexpr Field CODIGO{"CODIGO", 1, 10};                // = PRODUCTOS.GRUPO, primary key
inline constexpr Field NOMBRE{"NOMBRE", 11, 30};               // button caption, report heading
// Bytes 41 to 70 are not used.
// Class of the group, 0 or 1, copied into its products' order lines as
// PEDIDOS-R.MARCA-GRUPO.
inline constexpr Field TIPO{"TIPO", 71, 1, K::Unsigned};
inline constexpr Field QUEDARSE{"QUEDARSE", 72, 1, K::Unsigned};  // 1 = the panel stays on the group's products
inline constexpr Field IMAGEN{"IMAGEN", 73, 80};                  // picture of the group's button
inline constexpr Field OCULTO{"OCULTO", 153, 1, K::Unsigned};     // 1 = no button
inline constexpr Field CAJA{"CAJA", 154, 2, K::Unsigned};         // 00 = button at every cash box, else only at that one
// Bytes 156 to 1152 are not used.
inline const FileDef def{"GRUPOS", 1153, {{1, 10}},
                         {&ESTADO, &CODIGO, &NOMBRE, &TIPO, &QUEDARSE, &IMAGEN, &OCULTO, &CAJA}};
} // namespace ludramek::layout::GRUPOS
