// CIERRES: one record per Z close of a cash box. Written once by the close
// that moved the box's documents to history, never rewritten.
#pragma once
#include "data/record.h"

namespace ludramek::layout::CIERRES {
using K = FieldKind;
inline constexpr Field ESTATUS{"ESTATUS", 0, 1};                              // blank
inline constexpr Field CAJA{"CAJA", 1, 2, K::Unsigned};                       // the closed cash box
inline constexpr Field FECHA{"FECHA", 3, 8, K::Unsigned};                     // YYYYMMDD the close started
inline constexpr Field NUMERO_CIERRE{"NUMERO-CIERRE", 11, 8, K::Unsigned};    // as in the history headers
inline constexpr Field HORA{"HORA", 19, 8, K::Unsigned};                      // HHMMSSCC the record was built
inline constexpr Field DOCUMENTO_DESDE{"DOCUMENTO-DESDE", 27, 10};             // lowest document moved, "0000000000" none
inline constexpr Field DOCUMENTO_HASTA{"DOCUMENTO-HASTA", 37, 10};             // highest document moved
inline constexpr Field USUARIO{"USUARIO", 47, 30};                            // name of the user who closed
inline constexpr Field MONTO{"MONTO", 77, 13, K::Unsigned, 2};                // total of the moved paid ("C") documents
// Bytes 90 to 1078 are not used (blanks).
inline const FileDef def{"CIERRES", 1079, {{1, 18}},
                         {&ESTATUS, &CAJA, &FECHA, &NUMERO_CIERRE, &HORA, &DOCUMENTO_DESDE, &DOCUMENTO_HASTA,
                          &USUARIO, &MONTO}};
} // namespace ludramek::layout::CIERRES
