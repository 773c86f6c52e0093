// HISTORICO-T: invoices moved to history (FACTURAS-T layout).
#pragma once
#include "data/record.h"

namespace ludramek::layout::HISTORICO_T {
using K = FieldKind;
inline constexpr Field ESTATUS{"ESTATUS", 0, 1};
inline const FileDef def{"HISTORICO-T", 1688, {{1, 10}, {11, 18, true}, {29, 11, true}, {40, 28, true}, {68, 20, true}, {88, 8, true}, {96, 8, true}},
                         {&ESTATUS}};
} // namespace ludramek::layout::HISTORICO_T
