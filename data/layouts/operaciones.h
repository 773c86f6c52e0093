// OPERACIONES: inventory movements, one per recipe item of an invoiced line.
// Written by invoicing, made void ("A") by annulment and reopening, never
// deleted.
#pragma once
#include "data/record.h"

namespace ludramek::layout::OPERACIONES {
using K = FieldKind;
inline constexpr Field ESTADO{"ESTADO", 0, 1};                   // blank; "A" once annulled
inline constexpr Field DOCUMENTO{"DOCUMENTO", 1, 10};            // the invoice; primary key with SECUENCIA
inline constexpr Field SECUENCIA{"SECUENCIA", 11, 3, K::Unsigned};  // 001 upwards across the invoice's movements
inline constexpr Field DOCUMENTO_2{"DOCUMENTO-2", 14, 10};       // = DOCUMENTO; key 1 with SECUENCIA-2
inline constexpr Field SECUENCIA_2{"SECUENCIA-2", 24, 3, K::Unsigned};  // = SECUENCIA
inline constexpr Field INSUMO{"INSUMO", 27, 20};                 // INVENTARIOS.CODIGO; key 2 with FECHA
inline constexpr Field FECHA{"FECHA", 47, 8, K::Unsigned};       // YYYYMMDD
inline constexpr Field FECHA_2{"FECHA-2", 55, 8, K::Unsigned};   // = FECHA; key 3 with INSUMO-2
inline constexpr Field INSUMO_2{"INSUMO-2", 63, 20};             // = INSUMO
inline constexpr Field DESCRIPCION{"DESCRIPCION", 83, 50};       // INVENTARIOS.NOMBRE
// Quantity consumed, unsigned: line quantity x recipe quantity, truncated.
inline constexpr Field CANTIDAD{"CANTIDAD", 133, 10, K::Unsigned, 3};
// Bytes 143 to 194 are not used.
inline constexpr Field CAMPO_195{"CAMPO-195", 195, 10, K::Unsigned};  // zeros; nothing reads it
// Bytes 205 to 1194 are not used.
inline const FileDef def{"OPERACIONES", 1195, {{1, 13}, {14, 13, true}, {27, 28, true}, {55, 28, true}},
                         {&ESTADO, &DOCUMENTO, &SECUENCIA, &DOCUMENTO_2, &SECUENCIA_2, &INSUMO, &FECHA,
                          &FECHA_2, &INSUMO_2, &DESCRIPCION, &CANTIDAD, &CAMPO_195}};
} // namespace ludramek::layout::OPERACIONES
