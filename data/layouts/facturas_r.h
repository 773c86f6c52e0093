// FACTURAS-R: invoice lines, one per order line, numbered as in the order;
// HISTORICO-R and TEMPORAL-FR hold lines with the same fields. Bytes 113 to
// 249 and 258 to 313 are the order line's bytes 72 to 208 and 217 to 272
// (offset + 41), every number unsigned. Each alternate key joins a field to a
// copy of another one: a writer sets the copies in the same step.
#pragma once
#include "data/record.h"

namespace ludramek::layout::FACTURAS_R {
using K = FieldKind;
inline constexpr Field ESTADO{"ESTADO", 0, 1};                   // blank; "A" is skipped by the movement report
inline constexpr Field DOCUMENTO{"DOCUMENTO", 1, 10};            // FACTURAS-T.DOCUMENTO; primary key with RENGLON
inline constexpr Field RENGLON{"RENGLON", 11, 3, K::Unsigned};   // the order line's number
inline constexpr Field MESA{"MESA", 14, 20};                     // key 1 = MESA + RENGLON-2
inline constexpr Field RENGLON_2{"RENGLON-2", 34, 3, K::Unsigned};  // = RENGLON
inline constexpr Field PRODUCTO{"PRODUCTO", 37, 20};             // key 2
inline constexpr Field PRODUCTO_2{"PRODUCTO-2", 57, 20};         // = PRODUCTO; key 3 = PRODUCTO-2 + FECHA
inline constexpr Field FECHA{"FECHA", 77, 8, K::Unsigned};       // YYYYMMDD the line was written
inline constexpr Field FECHA_2{"FECHA-2", 85, 8, K::Unsigned};   // = FECHA; key 4 = FECHA-2 + PRODUCTO-3
inline constexpr Field PRODUCTO_3{"PRODUCTO-3", 93, 20};         // = PRODUCTO
inline constexpr Field DESCRIPCION{"DESCRIPCION", 113, 50};
inline constexpr Field CANTIDAD{"CANTIDAD", 163, 8, K::Unsigned, 3};
inline constexpr Field PRECIO{"PRECIO", 171, 13, K::Unsigned, 2};  // unit price without VAT
inline constexpr Field SUBTOTAL{"SUBTOTAL", 184, 13, K::Unsigned, 2};
inline constexpr Field TASA_IVA{"TASA-IVA", 197, 13, K::Unsigned, 2};  // a 5-digit rate in 13 digits
inline constexpr Field PRECIO_IVA{"PRECIO-IVA", 210, 13, K::Unsigned, 2};
inline constexpr Field IMPRIME_COMANDA{"IMPRIME-COMANDA", 223, 1, K::Unsigned};
// The order line's four kitchen slots: printed flag and printer.
inline constexpr Field COMANDA_1_IMPRESA{"COMANDA-1-IMPRESA", 224, 1, K::Unsigned};
inline constexpr Field IMPRESORA_1{"IMPRESORA-1", 225, 3, K::Unsigned};
inline constexpr Field MONTO_RESERVA{"MONTO-RESERVA", 228, 13, K::Unsigned, 2};
inline constexpr Field MARCA_GRUPO{"MARCA-GRUPO", 241, 1, K::Unsigned};
inline constexpr Field COMANDA_2_IMPRESA{"COMANDA-2-IMPRESA", 242, 1, K::Unsigned};
inline constexpr Field IMPRESORA_2{"IMPRESORA-2", 243, 3, K::Unsigned};
inline constexpr Field COMANDA_3_IMPRESA{"COMANDA-3-IMPRESA", 246, 1, K::Unsigned};
inline constexpr Field IMPRESORA_3{"IMPRESORA-3", 247, 3, K::Unsigned};
inline constexpr Field HORA_RENGLON{"HORA-RENGLON", 250, 8, K::Unsigned};  // the order line's time key
inline constexpr Field DESCRIPCION_2{"DESCRIPCION-2", 258, 50};
inline constexpr Field NUMERO_PRECIO{"NUMERO-PRECIO", 308, 1, K::Unsigned};
inline constexpr Field COMANDA_4_IMPRESA{"COMANDA-4-IMPRESA", 309, 1, K::Unsigned};
inline constexpr Field IMPRESORA_4{"IMPRESORA-4", 310, 3, K::Unsigned};
inline constexpr Field CONTORNO{"CONTORNO", 313, 1, K::Unsigned};
// Bytes 314 to 1257 are not used.

// The layout that HISTORICO-R and TEMPORAL-FR share; TEMPORAL-FR has only the
// first three keys.
inline std::vector<Key> lineKeys() { return {{1, 13}, {14, 23, true}, {37, 20, true}, {57, 28, true}, {85, 28, true}}; }
inline std::vector<const Field*> lineFields() {
    return fieldList(ESTADO, DOCUMENTO, RENGLON, MESA, RENGLON_2, PRODUCTO, PRODUCTO_2, FECHA, FECHA_2,
                     PRODUCTO_3, DESCRIPCION, CANTIDAD, PRECIO, SUBTOTAL, TASA_IVA, PRECIO_IVA, IMPRIME_COMANDA,
                     COMANDA_1_IMPRESA, IMPRESORA_1, MONTO_RESERVA, MARCA_GRUPO, COMANDA_2_IMPRESA, IMPRESORA_2,
                     COMANDA_3_IMPRESA, IMPRESORA_3, HORA_RENGLON, DESCRIPCION_2, NUMERO_PRECIO,
                     COMANDA_4_IMPRESA, IMPRESORA_4, CONTORNO);
}

inline const FileDef def{"FACTURAS-R", 1258, lineKeys(), lineFields()};
} // namespace ludramek::layout::FACTURAS_R
