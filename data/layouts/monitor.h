// MONITOR: kitchen-monitor records.
#pragma once
#include "data/record.h"

namespace ludramek::layout::MONITOR {
using K = FieldKind;
inline constexpr Field ESTATUS{"ESTATUS", 0, 1};
inline const FileDef def{"MONITOR", 4688, {{1, 9}, {10, 8, true}},
                         {&ESTATUS}};
} // namespace ludramek::layout::MONITOR
