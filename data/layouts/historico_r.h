// HISTORICO-R: invoice lines moved to history (FACTURAS-R layout).
#pragma once
#include "data/record.h"

namespace ludramek::layout::HISTORICO_R {
using K = FieldKind;
inline constexpr Field ESTATUS{"ESTATUS", 0, 1};
inline const FileDef def{"HISTORICO-R", 1258, {{1, 13}, {14, 23, true}, {37, 20, true}, {57, 28, true}, {85, 28, true}},
                         {&ESTATUS}};
} // namespace ludramek::layout::HISTORICO_R
