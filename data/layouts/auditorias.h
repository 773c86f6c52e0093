// AUDITORIAS: one record for each order line removed from an open order,
// by deleting the line (kind "1") or by cancelling the table's whole order
// (kind "2"). The key keeps one cash box's records apart by the time to the
// hundredth and the kind. Numbers are written unsigned (plain digits); the
// audit report reads the quantity and the amount as signed numbers, under
// which plain digits are positive. A record whose status is "*" counts as
// absent for the audit report and the Z close.
#pragma once
#include "data/record.h"

namespace ludramek::layout::AUDITORIAS {
using K = FieldKind;
inline constexpr Field ESTATUS{"ESTATUS", 0, 1};                          // written blank
inline constexpr Field CAJA{"CAJA", 1, 2, K::Unsigned};                   // cash box that wrote it
inline constexpr Field FECHA{"FECHA", 3, 8, K::Unsigned};                 // YYYYMMDD
inline constexpr Field HORA{"HORA", 11, 8, K::Unsigned};                  // HHMMSSCC
inline constexpr Field TIPO_REGISTRO{"TIPO-REGISTRO", 19, 1};             // "1" line deleted, "2" order cancelled
inline constexpr Field USUARIO{"USUARIO", 20, 30};                        // the logged-in user's name
inline constexpr Field MESA{"MESA", 50, 20};                              // table code
inline constexpr Field PRODUCTO{"PRODUCTO", 70, 20};
inline constexpr Field DOCUMENTO{"DOCUMENTO", 90, 10};                    // always blank
inline constexpr Field DESCRIPCION{"DESCRIPCION", 100, 50};
// The line's quantity without its third decimal: 5 integer digits, 2 decimals.
inline constexpr Field CANTIDAD{"CANTIDAD", 150, 7, K::Unsigned, 2};
inline constexpr Field PRECIO{"PRECIO", 157, 13, K::Unsigned, 2};         // unit price without VAT
inline constexpr Field MONTO{"MONTO", 170, 13, K::Unsigned, 2};           // the line's amount
// Bytes 183 and 184 are a blank reserve.
inline constexpr Field HORA_RENGLON{"HORA-RENGLON", 185, 8, K::Unsigned}; // when the line was added
inline constexpr Field AUTORIZADO_POR{"AUTORIZADO-POR", 193, 30};         // kind "1": who authorized it
inline constexpr Field MOTIVO{"MOTIVO", 223, 120};                        // kind "1": the reason typed
// Bytes 343 to 1184 are a blank reserve.
inline const FileDef def{"AUDITORIAS", 1185, {{1, 19}},
                         fieldList(ESTATUS, CAJA, FECHA, HORA, TIPO_REGISTRO, USUARIO, MESA, PRODUCTO,
                                   DOCUMENTO, DESCRIPCION, CANTIDAD, PRECIO, MONTO, HORA_RENGLON,
                                   AUTORIZADO_POR, MOTIVO)};
} // namespace ludramek::layout::AUDITORIAS
