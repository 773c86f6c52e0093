// PRODUCTOS: what can be sold: prices at three levels in local and foreign
// currency, kitchen printers, recipe, combo, stock and switches. Maintained
// outside this system, which changes only EXISTENCIA. A one-digit switch is
// on at 1; a blank counts as 0.
#pragma once
#include "data/record.h"

namespace ludramek::layout::PRODUCTOS {
using K = FieldKind;
inline constexpr int kRecipeItems = 20;
inline constexpr int kComboComponents = 10;
inline constexpr Field ESTADO{"ESTADO", 0, 1, K::Unsigned};     // 1 = deactivated
// Product code, primary key. "900" and "901" are the entry-time and exit-time
// products.
inline constexpr Field CODIGO{"CODIGO", 1, 20};
inline constexpr Field NOMBRE{"NOMBRE", 21, 50};                // key 1; "COMENTARIO" is the comment product
inline constexpr Field GRUPO{"GRUPO", 71, 10};                  // GRUPOS key; key 2 with NOMBRE-ORDEN
inline constexpr Field NOMBRE_ORDEN{"NOMBRE-ORDEN", 81, 50};    // orders a group's products
inline constexpr Field DESCRIPCION_COMANDA{"DESCRIPCION-COMANDA", 131, 50};  // text for the kitchen ticket
inline constexpr Field TIPO_IVA{"TIPO-IVA", 181, 1, K::Unsigned};  // 1 to 4: TASASIVA.TASA-1 to TASA-4
// Prices of levels 1 to 3: without and with VAT in local currency, without and
// with VAT in foreign currency 1 (zero = the level has no foreign price).
inline constexpr Field PRECIO1{"PRECIO1", 182, 13, K::Unsigned, 2};
inline constexpr Field PRECIO1_IVA{"PRECIO1-IVA", 195, 13, K::Unsigned, 2};
inline constexpr Field PRECIO1_DIVISA{"PRECIO1-DIVISA", 208, 13, K::Unsigned, 2};
inline constexpr Field PRECIO1_DIVISA_IVA{"PRECIO1-DIVISA-IVA", 221, 13, K::Unsigned, 2};
inline constexpr Field PRECIO2{"PRECIO2", 234, 13, K::Unsigned, 2};
inline constexpr Field PRECIO2_IVA{"PRECIO2-IVA", 247, 13, K::Unsigned, 2};
inline constexpr Field PRECIO2_DIVISA{"PRECIO2-DIVISA", 260, 13, K::Unsigned, 2};
inline constexpr Field PRECIO2_DIVISA_IVA{"PRECIO2-DIVISA-IVA", 273, 13, K::Unsigned, 2};
inline constexpr Field ESCOGER_PRECIO{"ESCOGER-PRECIO", 286, 1, K::Unsigned};  // 1 = the user picks the level each time
inline constexpr Field PRECIO3{"PRECIO3", 287, 13, K::Unsigned, 2};
inline constexpr Field PRECIO3_IVA{"PRECIO3-IVA", 300, 13, K::Unsigned, 2};
inline constexpr Field PRECIO3_DIVISA{"PRECIO3-DIVISA", 313, 13, K::Unsigned, 2};
inline constexpr Field PRECIO3_DIVISA_IVA{"PRECIO3-DIVISA-IVA", 326, 13, K::Unsigned, 2};
inline constexpr Field IMPRIME_COMANDA{"IMPRIME-COMANDA", 339, 1, K::Unsigned};  // 1 = lines print kitchen tickets
// Kitchen printers of the line's four slots (IMPRESORAS key, 000 = none).
inline constexpr Field IMPRESORA1{"IMPRESORA1", 340, 3, K::Unsigned};
inline constexpr Field IMPRESORA2{"IMPRESORA2", 343, 3, K::Unsigned};
inline constexpr Field IMPRESORA3{"IMPRESORA3", 346, 3, K::Unsigned};
inline constexpr Field IMPRESORA4{"IMPRESORA4", 349, 3, K::Unsigned};
// Byte 352 is not used.
inline constexpr Field PEDIR_CANTIDAD{"PEDIR-CANTIDAD", 353, 1, K::Unsigned};  // 1 = the quantity dialog opens
inline constexpr Field PRECIO_ABIERTO{"PRECIO-ABIERTO", 354, 1, K::Unsigned};  // 1 = the price is typed each time
inline constexpr Field HORA_ENTRADA_SALIDA{"HORA-ENTRADA-SALIDA", 355, 1, K::Unsigned};  // 1 on the time products
// Added automatically after this product; blank, or the product's own code,
// for none.
inline constexpr Field PRODUCTO_ASOCIADO{"PRODUCTO-ASOCIADO", 356, 20};
inline constexpr Field SOLO_PARA_LLEVAR{"SOLO-PARA-LLEVAR", 376, 1, K::Unsigned};  // 1 = take-away tables only
// The recipe: inventory items (INVENTARIOS key: the 15 characters and 5
// blanks) and the quantity of each per unit sold; the first blank item ends it.
inline constexpr auto RECETA_INSUMO = repeatedField<"RECETA-INSUMO", kRecipeItems>(377, 15);
inline constexpr auto RECETA_CANTIDAD = repeatedField<"RECETA-CANTIDAD", kRecipeItems>(677, 7, K::Signed, 3);
// Bytes 817 to 1077 are not used.
inline constexpr Field PESADO{"PESADO", 1078, 1, K::Unsigned};  // 1 = the quantity comes from the scale
// The combo: component codes (PRODUCTOS key: the 15 characters and 5 blanks;
// the first blank one ends the list) and the quantity of each in one combo.
// The product is a combo when the first code is not blank.
inline constexpr auto COMBO_PRODUCTO = repeatedField<"COMBO-PRODUCTO", kComboComponents>(1079, 15);
inline constexpr auto COMBO_CANTIDAD = repeatedField<"COMBO-CANTIDAD", kComboComponents>(1379, 8, K::Signed, 3);
inline constexpr Field COMBO{"COMBO", 1079, 860};               // the whole combo area, 1079 to 1938
inline constexpr Field IMAGEN{"IMAGEN", 1939, 80};              // picture of the product's button
inline constexpr Field DESCRIPCION_2{"DESCRIPCION-2", 2019, 50};  // second text, copied into the order line
// Hours the table stays blocked after an invoice holding the product; 0 = none.
inline constexpr Field HORAS_BLOQUEO{"HORAS-BLOQUEO", 2069, 3, K::Unsigned};
// Bytes 2072 to 2091 are not used.
inline constexpr Field SIN_PORCENTAJE{"SIN-PORCENTAJE", 2092, 1, K::Unsigned};  // 1 = lines carry no service percentage
inline constexpr Field ACEPTA_PRECIO_CERO{"ACEPTA-PRECIO-CERO", 2093, 1, K::Unsigned};  // open price: 1 = zero accepted
// Bytes 2094 to 2119 are not used.
inline constexpr Field EXISTENCIA{"EXISTENCIA", 2120, 13, K::Signed, 2};  // the product's own stock
inline constexpr Field PLATO{"PLATO", 2133, 1, K::Unsigned};    // 1 = counted as plates by the sales report
// 1 = no stock check when added, and its stock never moves.
inline constexpr Field SIN_CONTROL_EXISTENCIA{"SIN-CONTROL-EXISTENCIA", 2134, 1, K::Unsigned};
// 1 = the combo's component lines show only their number; copied into them as
// PEDIDOS-R.CONTORNO.
inline constexpr Field COMBO_SIN_CANTIDAD{"COMBO-SIN-CANTIDAD", 2135, 1, K::Unsigned};
// Dining areas (AMBIENTES codes, one character each) where the product is
// sold; six non-digits = every area.
inline constexpr Field AMBIENTE{"AMBIENTE", 2136, 6};
inline constexpr Field NUMERO_CONTORNOS{"NUMERO-CONTORNOS", 2142, 2, K::Unsigned};  // side dishes asked for after it
// Bytes 2144 to 5133 are not used.
inline const FileDef def{"PRODUCTOS", 5134, {{1, 20}, {21, 50, true}, {71, 60, true}},
                         fieldList(ESTADO, CODIGO, NOMBRE, GRUPO, NOMBRE_ORDEN, DESCRIPCION_COMANDA, TIPO_IVA,
                                   PRECIO1, PRECIO1_IVA, PRECIO1_DIVISA, PRECIO1_DIVISA_IVA, PRECIO2,
                                   PRECIO2_IVA, PRECIO2_DIVISA, PRECIO2_DIVISA_IVA, ESCOGER_PRECIO, PRECIO3,
                                   PRECIO3_IVA, PRECIO3_DIVISA, PRECIO3_DIVISA_IVA, IMPRIME_COMANDA,
                                   IMPRESORA1, IMPRESORA2, IMPRESORA3, IMPRESORA4, PEDIR_CANTIDAD,
                                   PRECIO_ABIERTO, HORA_ENTRADA_SALIDA, PRODUCTO_ASOCIADO, SOLO_PARA_LLEVAR,
                                   RECETA_INSUMO, RECETA_CANTIDAD, PESADO, COMBO_PRODUCTO, COMBO_CANTIDAD,
                                   IMAGEN, DESCRIPCION_2, HORAS_BLOQUEO, SIN_PORCENTAJE, ACEPTA_PRECIO_CERO,
                                   EXISTENCIA, PLATO, SIN_CONTROL_EXISTENCIA, COMBO_SIN_CANTIDAD, AMBIENTE,
                                   NUMERO_CONTORNOS),
                         {&COMBO}};
} // namespace ludramek::layout::PRODUCTOS
