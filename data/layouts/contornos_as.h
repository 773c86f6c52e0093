// CONTORNOS-AS: which groups' products are offered as side dishes after a
// product of a group; one record per pair. Maintained outside this system.
#pragma once
#include "data/record.h"

namespace ludramek::layout::CONTORNOS_AS {
using K = FieldKind;
inline constexpr Field ESTADO{"ESTADO", 0, 1, K::Unsigned};      // not used
inline constexpr Field GRUPO{"GRUPO", 1, 10};                    // group of the product pressed
inline constexpr Field GRUPO_CONTORNO{"GRUPO-CONTORNO", 11, 10};  // a group offered as side dishes
// Bytes 21 to 520 are not used.
inline const FileDef def{"CONTORNOS-AS", 521, {{1, 20}},
                         {&ESTADO, &GRUPO, &GRUPO_CONTORNO}};
} // namespace ludramek::layout::CONTORNOS_AS
