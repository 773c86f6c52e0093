// PEDIDOS-R: the lines of open orders, one record per line. A line is known
// by its table and the time of day it was written (hundredths, no date); its
// number orders the table's lines and is given again by every redisplay.
// Every number of the line is unsigned. TEMP-MESA and TEMPORAL-R hold copies
// of these records under the same field names.
#pragma once
#include "data/record.h"

namespace ludramek::layout::PEDIDOS_R {
using K = FieldKind;
// Byte 0 is not used.
inline constexpr Field MESA{"MESA", 1, 20};                               // table code
inline constexpr Field HORA_RENGLON{"HORA-RENGLON", 21, 8, K::Unsigned};  // HHMMSSCC the line was written
inline constexpr Field MESA_RENGLON{"MESA-RENGLON", 29, 20};              // the table code again (key 1)
inline constexpr Field RENGLON{"RENGLON", 49, 3, K::Unsigned};            // line number, 001 upwards
inline constexpr Field PRODUCTO{"PRODUCTO", 52, 20};                      // PRODUCTOS key
// The product's name, or "* " and the name's first 48 characters on a line
// that carries no service percentage.
inline constexpr Field DESCRIPCION{"DESCRIPCION", 72, 50};
inline constexpr Field CANTIDAD{"CANTIDAD", 122, 8, K::Unsigned, 3};
inline constexpr Field PRECIO{"PRECIO", 130, 13, K::Unsigned, 2};         // unit price without VAT
inline constexpr Field SUBTOTAL{"SUBTOTAL", 143, 13, K::Unsigned, 2};     // quantity x price, rounded half up
// VAT percentage: eight zeros and the five digits of a rate (16.00 % is
// 0000000001600); zero = no VAT.
inline constexpr Field TASA_IVA{"TASA-IVA", 156, 13, K::Unsigned, 2};
inline constexpr Field PRECIO_IVA{"PRECIO-IVA", 169, 13, K::Unsigned, 2};  // unit price with VAT at the line's level
inline constexpr Field IMPRIME_COMANDA{"IMPRIME-COMANDA", 182, 1, K::Unsigned};  // 1 = printed on kitchen tickets
// Four kitchen slots, each a printed flag (0 not yet, 1 printed) and a
// printer (IMPRESORAS key, 000 = none).
inline constexpr Field COMANDA_1_IMPRESA{"COMANDA-1-IMPRESA", 183, 1, K::Unsigned};
inline constexpr Field IMPRESORA_1{"IMPRESORA-1", 184, 3, K::Unsigned};
inline constexpr Field MONTO_RESERVA{"MONTO-RESERVA", 187, 13, K::Unsigned, 2};  // carried into the invoice and back
inline constexpr Field MARCA_GRUPO{"MARCA-GRUPO", 200, 1, K::Unsigned};  // GRUPOS.TIPO of the product's group
inline constexpr Field COMANDA_2_IMPRESA{"COMANDA-2-IMPRESA", 201, 1, K::Unsigned};
inline constexpr Field IMPRESORA_2{"IMPRESORA-2", 202, 3, K::Unsigned};
inline constexpr Field COMANDA_3_IMPRESA{"COMANDA-3-IMPRESA", 205, 1, K::Unsigned};
inline constexpr Field IMPRESORA_3{"IMPRESORA-3", 206, 3, K::Unsigned};
// Bytes 209 to 216 are not used.
inline constexpr Field DESCRIPCION_2{"DESCRIPCION-2", 217, 50};          // PRODUCTOS.DESCRIPCION-2
inline constexpr Field NUMERO_PRECIO{"NUMERO-PRECIO", 267, 1, K::Unsigned};  // price level 1 to 3 of the line's prices
inline constexpr Field COMANDA_4_IMPRESA{"COMANDA-4-IMPRESA", 268, 1, K::Unsigned};
inline constexpr Field IMPRESORA_4{"IMPRESORA-4", 269, 3, K::Unsigned};
// 1 on a component line of a combo listed without quantity (the combo's
// PRODUCTOS.COMBO-SIN-CANTIDAD); 0 on every other line.
inline constexpr Field CONTORNO{"CONTORNO", 272, 1, K::Unsigned};
// HHMMSSCC shared by a combo's main line and its component lines; zero on
// every other line.
inline constexpr Field HORA_PRINCIPAL{"HORA-PRINCIPAL", 273, 8, K::Unsigned};
// Bytes 281 to 1216 are not used.

// A removed line handed to the voided-line tickets carries the reason for the
// removal here, over CONTORNO, HORA-PRINCIPAL and the bytes after them.
inline constexpr Field MOTIVO{"MOTIVO", 272, 120};

// The layout and keys that TEMP-MESA and TEMPORAL-R share.
inline std::vector<Key> lineKeys() { return {{1, 28}, {29, 23, true}, {52, 20, true}}; }
inline std::vector<const Field*> lineFields() {
    return fieldList(MESA, HORA_RENGLON, MESA_RENGLON, RENGLON, PRODUCTO, DESCRIPCION, CANTIDAD, PRECIO,
                     SUBTOTAL, TASA_IVA, PRECIO_IVA, IMPRIME_COMANDA, COMANDA_1_IMPRESA, IMPRESORA_1,
                     MONTO_RESERVA, MARCA_GRUPO, COMANDA_2_IMPRESA, IMPRESORA_2, COMANDA_3_IMPRESA,
                     IMPRESORA_3, DESCRIPCION_2, NUMERO_PRECIO, COMANDA_4_IMPRESA, IMPRESORA_4, CONTORNO,
                     HORA_PRINCIPAL);
}

inline const FileDef def{"PEDIDOS-R", 1217, lineKeys(), lineFields(), {&MOTIVO}};
} // namespace ludramek::layout::PEDIDOS_R
