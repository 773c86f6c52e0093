// TEMP-MESA: the order screen's work file for grouping a table's equal lines
// (DOCUMENTOS\). Its records are bytes 0 to 1196 of PEDIDOS-R records, with
// the same fields (TEMP_MESA::CANTIDAD is PEDIDOS_R::CANTIDAD) and keys; a line
// that comes back from it has bytes 1197 to 1216 blank.
#pragma once
#include "data/layouts/pedidos_r.h"

namespace ludramek::layout::TEMP_MESA {
using namespace PEDIDOS_R;
inline const FileDef def{"TEMP-MESA", 1197, lineKeys(), lineFields()};
} // namespace ludramek::layout::TEMP_MESA
