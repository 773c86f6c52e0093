// HISTORICO-T: invoice headers moved to history by the Z close, with the
// fields and keys of FACTURAS-T (HISTORICO_T::NUMERO_CIERRE is
// FACTURAS_T::NUMERO_CIERRE).
#pragma once
#include "data/layouts/facturas_t.h"

namespace ludramek::layout::HISTORICO_T {
using namespace FACTURAS_T;
inline const FileDef def{"HISTORICO-T", 1688, headerKeys(), headerFields(), headerOverlays()};
} // namespace ludramek::layout::HISTORICO_T
