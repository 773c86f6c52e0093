// EMPRESAS: the company.
#pragma once
#include "data/record.h"

namespace ludramek::layout::EMPRESAS {
using K = FieldKind;
// Each field gives its offset from byte 0, its length in bytes and, for numbers, the kind and the
// count of implied decimals; a field with no kind is text. The offsets are fixed positions in
// stored records, so changing a length here moves nothing after it and would only make the field
// overlap its neighbour or leave part of it unread.
inline constexpr Field ESTATUS{"ESTATUS", 0, 1};
// The whole primary key is this single character, so two records cannot share it.
inline constexpr Field CODIGO{"CODIGO", 1, 1};
inline constexpr Field NOMBRE{"NOMBRE", 2, 120};
inline constexpr Field RIF{"RIF", 122, 12};
inline constexpr Field DIRECCION{"DIRECCION", 134, 120};
inline constexpr Field DIRECCION_2{"DIRECCION-2", 254, 80};
// Bytes 334 to 573 lie between the second address line and this field and have no field here. A
// one-digit field like this one can hold 0 to 9, so the layout itself does not limit a switch to 0
// and 1.
inline constexpr Field PRECIOS_CON_IVA{"PRECIOS-CON-IVA", 574, 1, K::Unsigned};
inline constexpr Field COMANDAS_ACTIVAS{"COMANDAS-ACTIVAS", 575, 1, K::Unsigned};
inline constexpr Field MANEJA_INVENTARIO{"MANEJA-INVENTARIO", 578, 1, K::Unsigned};
inline constexpr Field CARPETA_IMAGENES{"CARPETA-IMAGENES", 580, 80};
inline constexpr Field COMANDO_REPORTES{"COMANDO-REPORTES", 660, 120};
// Two unsigned digits limit this interval and the next to 0 to 99.
inline constexpr Field SEGUNDOS_REFRESCO_MESAS{"SEGUNDOS-REFRESCO-MESAS", 781, 2, K::Unsigned};
inline constexpr Field SEGUNDOS_CIERRE_PEDIDO{"SEGUNDOS-CIERRE-PEDIDO", 783, 2, K::Unsigned};
inline constexpr Field PRODUCTOS_POR_GRUPO_NOMBRE{"PRODUCTOS-POR-GRUPO-NOMBRE", 785, 1, K::Unsigned};
inline constexpr Field USA_CONFIGURACION_LOCAL{"USA-CONFIGURACION-LOCAL", 786, 1, K::Unsigned};
inline constexpr Field CODIGO_EN_BOTON_PRODUCTO{"CODIGO-EN-BOTON-PRODUCTO", 787, 1, K::Unsigned};
inline constexpr Field IMPRIME_COMANDAS{"IMPRIME-COMANDAS", 788, 1, K::Unsigned};
inline constexpr Field CANCELA_SIN_CONFIRMAR{"CANCELA-SIN-CONFIRMAR", 789, 1, K::Unsigned};
inline constexpr Field CANTIDAD_UNA_TECLA{"CANTIDAD-UNA-TECLA", 790, 1, K::Unsigned};
inline constexpr Field COMPLETA_MONTO_PAGO{"COMPLETA-MONTO-PAGO", 791, 1, K::Unsigned};
inline constexpr Field CODIGO_EN_BOTON_MESONERO{"CODIGO-EN-BOTON-MESONERO", 792, 1, K::Unsigned};
inline constexpr Field OPCION_RENGLON{"OPCION-RENGLON", 793, 1, K::Unsigned};
inline constexpr Field MONITOR_COCINA{"MONITOR-COCINA", 794, 1, K::Unsigned};
// Text, unlike the one-digit numbers on both sides of it: read it as a character, since it need
// not be a digit.
inline constexpr Field PREFIJO_BARRA{"PREFIJO-BARRA", 795, 1};
inline constexpr Field TECLADO_NUMERICO{"TECLADO-NUMERICO", 796, 1, K::Unsigned};
inline constexpr Field BOTON_PRECIOS{"BOTON-PRECIOS", 797, 1, K::Unsigned};
inline constexpr Field MONTO_EN_MESA{"MONTO-EN-MESA", 798, 1, K::Unsigned};
inline constexpr Field CLIENTE_EN_MESA{"CLIENTE-EN-MESA", 799, 1, K::Unsigned};
inline constexpr Field SIN_MOVIMIENTO_INVENTARIO{"SIN-MOVIMIENTO-INVENTARIO", 800, 1, K::Unsigned};
inline constexpr Field ANCHO_BMC{"ANCHO-BMC", 832, 2, K::Unsigned};
inline constexpr Field CIERRE_AUTOMATICO_PEDIDO{"CIERRE-AUTOMATICO-PEDIDO", 834, 1, K::Unsigned};
inline constexpr Field BLOQUEO_MESAS{"BLOQUEO-MESAS", 925, 1, K::Unsigned};
inline constexpr Field ETIQUETA_RIF{"ETIQUETA-RIF", 932, 10};
inline constexpr Field MONEDA{"MONEDA", 942, 10};
inline constexpr Field IMAGEN_FONDO{"IMAGEN-FONDO", 952, 50};
inline constexpr Field OPCION_DIVIDIR{"OPCION-DIVIDIR", 1012, 1, K::Unsigned};
inline constexpr Field DECRETO_2602{"DECRETO-2602", 1013, 1, K::Unsigned};
// Eleven digits with two implied decimals: 1500.00 is stored as 00000150000, and the largest value
// is 999999999.99. Invoice totals have 13 digits, so an amount that fits there may not fit here.
inline constexpr Field MONTO_2602{"MONTO-2602", 1014, 11, K::Unsigned, 2};
inline constexpr Field EXISTENCIA_EN_PRODUCTOS{"EXISTENCIA-EN-PRODUCTOS", 1266, 1, K::Unsigned};
inline constexpr Field REPORTE_PRODUCTOS_CORTO{"REPORTE-PRODUCTOS-CORTO", 1389, 1, K::Unsigned};
inline constexpr Field USA_DIVISA_1{"USA-DIVISA-1", 1390, 1, K::Unsigned};
// The cash count multiplies its foreign currency amount by this factor to add it to TOTAL. A
// factor of 36.50 is stored as 00000003650, so 10.00 units add 365.00.
inline constexpr Field FACTOR_DIVISA_1{"FACTOR-DIVISA-1", 1391, 11, K::Unsigned, 2};
inline constexpr Field USA_VALOR_REFERENCIAL{"USA-VALOR-REFERENCIAL", 1402, 1, K::Unsigned};
inline constexpr Field VALOR_REFERENCIAL{"VALOR-REFERENCIAL", 1403, 11, K::Unsigned, 2};
inline constexpr Field PRECIOS_EN_DIVISA{"PRECIOS-EN-DIVISA", 1414, 1, K::Unsigned};
// The only signed number of this record; the sign shares the byte of the last digit. With two
// decimals, 1.25 is 0012E and -1.25 is 0012U, and the range is -999.99 to 999.99.
inline constexpr Field AJUSTE_REFERENCIAL{"AJUSTE-REFERENCIAL", 1415, 5, K::Signed, 2};
inline constexpr Field NOMBRE_IMPUESTO{"NOMBRE-IMPUESTO", 1430, 10};
inline constexpr Field PRODUCTO_ESPECIAL{"PRODUCTO-ESPECIAL", 1440, 20};
inline constexpr Field REDONDEA_TOTALES{"REDONDEA-TOTALES", 1480, 1, K::Unsigned};
inline constexpr Field NOMBRE_PRECIO_1{"NOMBRE-PRECIO-1", 1481, 20};
inline constexpr Field NOMBRE_PRECIO_2{"NOMBRE-PRECIO-2", 1501, 20};
// This factor occupies bytes 1521 to 1531, between the second and third price names. The three
// names are therefore not evenly spaced and cannot be declared as one repeated field with a step
// of 20.
inline constexpr Field FACTOR_DIVISA_2{"FACTOR-DIVISA-2", 1521, 11, K::Unsigned, 2};
inline constexpr Field NOMBRE_PRECIO_3{"NOMBRE-PRECIO-3", 1532, 20};
inline constexpr Field CAJERO_SOLO_LLEVAR{"CAJERO-SOLO-LLEVAR", 1552, 1, K::Unsigned};
inline constexpr Field COMANDA_CUATRO_IMPRESORAS{"COMANDA-CUATRO-IMPRESORAS", 1553, 1, K::Unsigned};
inline constexpr Field RECALCULA_PRECIOS{"RECALCULA-PRECIOS", 1554, 1, K::Unsigned};
inline constexpr Field REDONDEA_IGTF{"REDONDEA-IGTF", 1555, 1, K::Unsigned};
// The list holds the addresses of the constants above, in offset order. A field added to the
// layout must also be added here, or a lookup by its hyphenated name will not find it. The last
// field ends at byte 1555, but the record length stays 3422 because it is the size of the stored
// record, not the sum of the fields.
inline const FileDef def{"EMPRESAS", 3422, {{1, 1}},
                         {&ESTATUS, &CODIGO, &NOMBRE, &RIF, &DIRECCION, &DIRECCION_2,
                          &PRECIOS_CON_IVA, &COMANDAS_ACTIVAS, &MANEJA_INVENTARIO,
                          &CARPETA_IMAGENES, &COMANDO_REPORTES, &SEGUNDOS_REFRESCO_MESAS,
                          &SEGUNDOS_CIERRE_PEDIDO, &PRODUCTOS_POR_GRUPO_NOMBRE,
                          &USA_CONFIGURACION_LOCAL, &CODIGO_EN_BOTON_PRODUCTO, &IMPRIME_COMANDAS,
                          &CANCELA_SIN_CONFIRMAR, &CANTIDAD_UNA_TECLA, &COMPLETA_MONTO_PAGO,
                          &CODIGO_EN_BOTON_MESONERO, &OPCION_RENGLON, &MONITOR_COCINA,
                          &PREFIJO_BARRA, &TECLADO_NUMERICO, &BOTON_PRECIOS, &MONTO_EN_MESA,
                          &CLIENTE_EN_MESA, &SIN_MOVIMIENTO_INVENTARIO, &ANCHO_BMC,
                          &CIERRE_AUTOMATICO_PEDIDO, &BLOQUEO_MESAS, &ETIQUETA_RIF, &MONEDA,
                          &IMAGEN_FONDO, &OPCION_DIVIDIR, &DECRETO_2602, &MONTO_2602,
                          &EXISTENCIA_EN_PRODUCTOS, &REPORTE_PRODUCTOS_CORTO, &USA_DIVISA_1,
                          &FACTOR_DIVISA_1, &USA_VALOR_REFERENCIAL, &VALOR_REFERENCIAL,
                          &PRECIOS_EN_DIVISA, &AJUSTE_REFERENCIAL, &NOMBRE_IMPUESTO,
                          &PRODUCTO_ESPECIAL, &REDONDEA_TOTALES, &NOMBRE_PRECIO_1,
                          &NOMBRE_PRECIO_2, &FACTOR_DIVISA_2, &NOMBRE_PRECIO_3,
                          &CAJERO_SOLO_LLEVAR, &COMANDA_CUATRO_IMPRESORAS, &RECALCULA_PRECIOS,
                          &REDONDEA_IGTF}};
} // namespace ludramek::layout::EMPRESAS
