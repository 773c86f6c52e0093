// LOGIN: the journal of log-ins and log-outs.
#pragma once
#include "data/record.h"

namespace ludramek::layout::LOGIN {
using K = FieldKind;
inline constexpr Field ESTATUS{"ESTATUS", 0, 1, K::Binary};
inline constexpr Field FECHA{"FECHA", 1, 8, K::Unsigned};
inline constexpr Field HORA{"HORA", 9, 8, K::Unsigned};
inline constexpr Field TIPO{"TIPO", 17, 12};
inline constexpr Field USUARIO{"USUARIO", 29, 30};
// The key, bytes 1 to 28, spans FECHA, HORA and TIPO, so entries sort by date, then time; USUARIO
// lies outside it. Bytes 59 to 1058 have no field.
inline const FileDef def{"LOGIN", 1059, {{1, 28}}, {&ESTATUS, &FECHA, &HORA, &TIPO, &USUARIO}};
} // namespace ludramek::layout::LOGIN
