// CONTORNOS-AS: side-dish groups offered with a product group.
#pragma once
#include "data/record.h"

namespace ludramek::layout::CONTORNOS_AS {
using K = FieldKind;
inline constexpr Field ESTATUS{"ESTATUS", 0, 1};
inline const FileDef def{"CONTORNOS-AS", 521, {{1, 20}},
                         {&ESTATUS}};
} // namespace ludramek::layout::CONTORNOS_AS
