// HISTORICO-R: invoice lines moved to history by the Z close, with the fields
// and keys of FACTURAS-R.
#pragma once
#include "data/layouts/facturas_r.h"

namespace ludramek::layout::HISTORICO_R {
using namespace FACTURAS_R;
inline const FileDef def{"HISTORICO-R", 1258, lineKeys(), lineFields()};
} // namespace ludramek::layout::HISTORICO_R
