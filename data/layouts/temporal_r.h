// TEMPORAL-R: the work copy of an order that is moved to another table, with
// the fields and keys of PEDIDOS-R (TEMPORAL_R::MESA is PEDIDOS_R::MESA).
#pragma once
#include "data/layouts/pedidos_r.h"

namespace ludramek::layout::TEMPORAL_R {
using namespace PEDIDOS_R;
inline const FileDef def{"TEMPORAL-R", 1217, lineKeys(), lineFields()};
} // namespace ludramek::layout::TEMPORAL_R
