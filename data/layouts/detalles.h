// DETALLES: inventory document lines (entries and exits of stock written by
// the inventory application; this system only reads them).
#pragma once
#include "data/record.h"

namespace ludramek::layout::DETALLES {
using K = FieldKind;
inline constexpr Field ESTADO{"ESTADO", 0, 1};                    // "A": annulled, counts nowhere
inline constexpr Field TIPO{"TIPO", 1, 2, K::Unsigned};           // 31 entry, 32 exit; first part of the primary key
inline constexpr Field DOCUMENTO{"DOCUMENTO", 3, 11};            // the rest of the primary key: the inventory document and line
inline constexpr Field PRODUCTO{"PRODUCTO", 34, 20};              // key 2 = PRODUCTO + FECHA
inline constexpr Field FECHA{"FECHA", 54, 8, K::Unsigned};        // YYYYMMDD of the movement
inline constexpr Field CANTIDAD{"CANTIDAD", 140, 8, K::Signed, 3};
inline constexpr int kEntrada = 31, kSalida = 32;
inline const FileDef def{"DETALLES", 2187, {{1, 13}, {14, 20, true}, {34, 28, true}, {62, 28, true}},
                         {&ESTADO, &TIPO, &DOCUMENTO, &PRODUCTO, &FECHA, &CANTIDAD}};
} // namespace ludramek::layout::DETALLES
