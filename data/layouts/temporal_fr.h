// TEMPORAL-FR: work file of invoice generation, with the fields of FACTURAS-R
// and its first three keys.
#pragma once
#include "data/layouts/facturas_r.h"

namespace ludramek::layout::TEMPORAL_FR {
using namespace FACTURAS_R;
inline const FileDef def{"TEMPORAL-FR", 1258, {{1, 13}, {14, 23, true}, {37, 20, true}}, lineFields()};
} // namespace ludramek::layout::TEMPORAL_FR
