// CAJAS: cash boxes (workstations).
#pragma once
#include "data/record.h"

namespace ludramek::layout::CAJAS {
using K = FieldKind;
// Each field gives its name, its offset counted from byte 0 and its length in bytes, then its kind
// where it is not the default. Offset plus length is the first byte after it: NOMBRE starts at 3
// and takes 30, so PORCENTAJE_SERVICIO starts at 33. Widening a field therefore runs into its
// neighbour, and moving one makes records already stored read wrongly.
inline constexpr Field ESTATUS{"ESTATUS", 0, 1};
// The primary key, bytes 1 and 2. Two digits allow up to 99, but CONSECUTIVOS has document and
// close counters for boxes 01 to 09 only.
inline constexpr Field CAJA{"CAJA", 1, 2, K::Unsigned};
inline constexpr Field NOMBRE{"NOMBRE", 3, 30};
// Three digits with no decimals given, so whole numbers from 0 to 999. The quoted name has a
// hyphen where the C++ name needs an underscore; keep the two in step.
inline constexpr Field PORCENTAJE_SERVICIO{"PORCENTAJE-SERVICIO", 33, 3, K::Unsigned};
inline constexpr Field MESONERO{"MESONERO", 36, 3, K::Unsigned};
// One unsigned digit, like most of the fields below. The width alone admits 0 to 9, so the layout
// does not limit such a field to 0 and 1.
inline constexpr Field PIDE_CANTIDAD{"PIDE-CANTIDAD", 39, 1, K::Unsigned};
inline constexpr Field MUEVE_INVENTARIO{"MUEVE-INVENTARIO", 40, 1, K::Unsigned};
inline constexpr Field PIDE_DATOS_CLIENTE{"PIDE-DATOS-CLIENTE", 41, 1, K::Unsigned};
// Starts at 45, not 42: bytes 42 to 44 belong to no field listed here.
inline constexpr Field CANTIDAD_CON_DECIMALES{"CANTIDAD-CON-DECIMALES", 45, 1, K::Unsigned};
inline constexpr Field CAJA_RAPIDA{"CAJA-RAPIDA", 46, 1, K::Unsigned};
inline constexpr Field PROPINA_PORCENTAJE{"PROPINA-PORCENTAJE", 47, 1, K::Unsigned};
inline constexpr Field PRECUENTA{"PRECUENTA", 48, 1, K::Unsigned};
inline constexpr Field SERIE{"SERIE", 49, 2, K::Unsigned};
inline constexpr Field APLICA_IVA{"APLICA-IVA", 51, 1, K::Unsigned};
// The number in a name such as this is the field's byte offset, as also in OPCION_163, CIERRE_206
// and CODIGO_220, so such a field cannot move without its name becoming false.
inline constexpr Field OPCION_52{"OPCION-52", 52, 1, K::Unsigned};
// Bytes 53 and 55, on either side of this one, belong to no listed field.
inline constexpr Field GENERA_FISCAL_DIRECTO{"GENERA-FISCAL-DIRECTO", 54, 1, K::Unsigned};
inline constexpr Field DIRECCION_CLIENTE{"DIRECCION-CLIENTE", 56, 80};
inline constexpr Field CONSULTA_CEDULA{"CONSULTA-CEDULA", 136, 1, K::Unsigned};
inline constexpr Field VISOR{"VISOR", 137, 1, K::Unsigned};
inline constexpr Field ABRE_GAVETA{"ABRE-GAVETA", 138, 1, K::Unsigned};
// Four bytes of the default kind, ending at 142; the next listed field starts at 147.
inline constexpr Field PUERTO_GAVETA{"PUERTO-GAVETA", 139, 4};
inline constexpr Field CIERRE_AUDITORIAS{"CIERRE-AUDITORIAS", 147, 1, K::Unsigned};
inline constexpr Field CIERRE_CON_PENDIENTES{"CIERRE-CON-PENDIENTES", 148, 1, K::Unsigned};
inline constexpr Field IMPRIME_DOCUMENTOS{"IMPRIME-DOCUMENTOS", 149, 1, K::Unsigned};
inline constexpr Field IMPRESORA{"IMPRESORA", 150, 3, K::Unsigned};
// These three two-digit fields and COPIAS form a block at 155, 157, 159 and 161. The COMANDA
// fields repeat it 16 bytes further on, at 171, 173, 175 and 177.
inline constexpr Field LINEAS_ENCABEZADO{"LINEAS-ENCABEZADO", 155, 2, K::Unsigned};
inline constexpr Field LINEAS_RENGLONES{"LINEAS-RENGLONES", 157, 2, K::Unsigned};
inline constexpr Field LINEAS_PIE{"LINEAS-PIE", 159, 2, K::Unsigned};
inline constexpr Field COPIAS{"COPIAS", 161, 1, K::Unsigned};
inline constexpr Field AGRUPA_AL_FACTURAR{"AGRUPA-AL-FACTURAR", 162, 1, K::Unsigned};
inline constexpr Field OPCION_163{"OPCION-163", 163, 1, K::Unsigned};
inline constexpr Field LEE_ESTADO_FISCAL{"LEE-ESTADO-FISCAL", 164, 1, K::Unsigned};
inline constexpr Field IMPRIME_COMANDAS{"IMPRIME-COMANDAS", 165, 1, K::Unsigned};
inline constexpr Field LINEAS_ENCABEZADO_COMANDA{"LINEAS-ENCABEZADO-COMANDA", 171, 2, K::Unsigned};
inline constexpr Field LINEAS_RENGLONES_COMANDA{"LINEAS-RENGLONES-COMANDA", 173, 2, K::Unsigned};
inline constexpr Field LINEAS_PIE_COMANDA{"LINEAS-PIE-COMANDA", 175, 2, K::Unsigned};
inline constexpr Field COPIAS_COMANDA{"COPIAS-COMANDA", 177, 1, K::Unsigned};
inline constexpr Field OPCION_COMANDA_178{"OPCION-COMANDA-178", 178, 1, K::Unsigned};
inline constexpr Field IMPRIME_ANULACIONES{"IMPRIME-ANULACIONES", 179, 1, K::Unsigned};
inline constexpr Field CIERRE_TIPOS_MESA{"CIERRE-TIPOS-MESA", 180, 1, K::Unsigned};
// Bytes 181 to 202 before this field are not covered by the layout.
inline constexpr Field CIERRE_VENTAS_PRODUCTOS{"CIERRE-VENTAS-PRODUCTOS", 203, 1, K::Unsigned};
inline constexpr Field CIERRE_VENTAS_DOCUMENTOS{"CIERRE-VENTAS-DOCUMENTOS", 204, 1, K::Unsigned};
inline constexpr Field CIERRE_GASTOS{"CIERRE-GASTOS", 205, 1, K::Unsigned};
inline constexpr Field CIERRE_206{"CIERRE-206", 206, 1, K::Unsigned};
inline constexpr Field CIERRE_REINICIA_CONSECUTIVOS{"CIERRE-REINICIA-CONSECUTIVOS", 207, 1, K::Unsigned};
inline constexpr Field OPCION_208{"OPCION-208", 208, 1, K::Unsigned};
// Same width and kind as IMPRESORA at 150, but a separate value: changing one leaves the other as
// it was.
inline constexpr Field IMPRESORA_CIERRE{"IMPRESORA-CIERRE", 209, 3, K::Unsigned};
inline constexpr Field AUTORIZA_ELIMINAR{"AUTORIZA-ELIMINAR", 212, 1, K::Unsigned};
inline constexpr Field OPCION_213{"OPCION-213", 213, 1, K::Unsigned};
inline constexpr Field MAXIMO_CLIENTES{"MAXIMO-CLIENTES", 214, 3, K::Unsigned};
inline constexpr Field FORMATO{"FORMATO", 217, 2};
inline constexpr Field REVISA_ESTADO_FISCAL{"REVISA-ESTADO-FISCAL", 219, 1, K::Unsigned};
inline constexpr Field CODIGO_220{"CODIGO-220", 220, 5};
inline constexpr Field MAXIMO_PRODUCTOS{"MAXIMO-PRODUCTOS", 225, 3, K::Unsigned};
inline constexpr Field OPCION_228{"OPCION-228", 228, 1, K::Unsigned};
inline constexpr Field OPCION_COMANDA_229{"OPCION-COMANDA-229", 229, 1, K::Unsigned};
inline constexpr Field VISOR_RENGLONES{"VISOR-RENGLONES", 230, 1, K::Unsigned};
inline constexpr Field CAJA_FORMATO_P{"CAJA-FORMATO-P", 231, 2, K::Unsigned};
// The first field after a gap of ten bytes, 233 to 242.
inline constexpr Field BALANZA{"BALANZA", 243, 1, K::Unsigned};
inline constexpr Field CIERRE_BORRA_AUDITORIAS{"CIERRE-BORRA-AUDITORIAS", 244, 1, K::Unsigned};
inline constexpr Field REPORTE_PLATOS{"REPORTE-PLATOS", 245, 1, K::Unsigned};
inline constexpr Field FISCAL_COMPARTIDA{"FISCAL-COMPARTIDA", 246, 1, K::Unsigned};
inline constexpr Field OPCION_247{"OPCION-247", 247, 1, K::Unsigned};
inline constexpr Field IMPRIME_DOCUMENTO_PAGO{"IMPRIME-DOCUMENTO-PAGO", 248, 1, K::Unsigned};
// The 9 in this name is not an offset: the field takes bytes 249 and 250. Byte 251 after it is not
// covered.
inline constexpr Field CAJA_FORMATO_9{"CAJA-FORMATO-9", 249, 2, K::Unsigned};
inline constexpr Field CIERRE_PRODUCTOS_MESONEROS{"CIERRE-PRODUCTOS-MESONEROS", 252, 1, K::Unsigned};
inline constexpr Field PREGUNTA_IMPRIMIR{"PREGUNTA-IMPRIMIR", 253, 1, K::Unsigned};
inline constexpr Field OPCION_FISCAL_255{"OPCION-FISCAL-255", 255, 1, K::Unsigned};
inline constexpr Field CIERRE_HISTORICO{"CIERRE-HISTORICO", 256, 1, K::Unsigned};
inline constexpr Field CIERRE_VENTAS_USUARIOS{"CIERRE-VENTAS-USUARIOS", 257, 1, K::Unsigned};
// Twelve bytes, 267 to 278, after the uncovered bytes 258 to 266.
inline constexpr Field MESA_RAPIDA{"MESA-RAPIDA", 267, 12};
inline constexpr Field OPCION_COMANDA_279{"OPCION-COMANDA-279", 279, 1, K::Unsigned};
inline constexpr Field MAPA_PRECUENTA{"MAPA-PRECUENTA", 280, 1, K::Unsigned};
inline constexpr Field CIERRE_ENTRADAS_SALIDAS{"CIERRE-ENTRADAS-SALIDAS", 281, 1, K::Unsigned};
inline constexpr Field COMANDA_POR_IMPRESORA{"COMANDA-POR-IMPRESORA", 282, 1, K::Unsigned};
inline constexpr Field IMPRIME_ANULACION_RENGLON{"IMPRIME-ANULACION-RENGLON", 283, 1, K::Unsigned};
inline constexpr Field REABRE_SIN_NOTA_CREDITO{"REABRE-SIN-NOTA-CREDITO", 284, 1, K::Unsigned};
// Stored apart from CANTIDAD_CON_DECIMALES at byte 45, so the two digits can hold any combination
// and the layout does not tie them together.
inline constexpr Field CANTIDAD_TRES_DECIMALES{"CANTIDAD-TRES-DECIMALES", 285, 1, K::Unsigned};
inline constexpr Field IMPRESION_DISENADOR{"IMPRESION-DISENADOR", 286, 1, K::Unsigned};
inline constexpr Field RECHAZA_PRECIO_CERO{"RECHAZA-PRECIO-CERO", 287, 1, K::Unsigned};
inline constexpr Field CONTROLA_EXISTENCIA{"CONTROLA-EXISTENCIA", 288, 1, K::Unsigned};
inline constexpr Field CIERRE_VENTAS_MESONEROS{"CIERRE-VENTAS-MESONEROS", 289, 1, K::Unsigned};
inline constexpr Field OPCION_CIERRE_290{"OPCION-CIERRE-290", 290, 1, K::Unsigned};
inline constexpr Field OPCION_IMPRESION_291{"OPCION-IMPRESION-291", 291, 1, K::Unsigned};
inline constexpr Field OPCION_COMANDA_292{"OPCION-COMANDA-292", 292, 1, K::Unsigned};
inline constexpr Field CIERRE_CONSECUTIVO_COMANDAS{"CIERRE-CONSECUTIVO-COMANDAS", 293, 1, K::Unsigned};
inline constexpr Field CIERRE_MOVIMIENTOS{"CIERRE-MOVIMIENTOS", 294, 1, K::Unsigned};
// Two bytes of the default kind, unlike the single unsigned digit of OPCION_FISCAL_255, so the
// next field starts at 297, not 296.
inline constexpr Field OPCION_FISCAL_295{"OPCION-FISCAL-295", 295, 2};
inline constexpr Field OPCION_297{"OPCION-297", 297, 1, K::Unsigned};
inline constexpr Field DESCUENTO{"DESCUENTO", 298, 1, K::Unsigned};
// The key {1, 2} covers the two bytes of CAJA. The record is 1209 bytes long while DESCUENTO, the
// last field, sits at 298, so bytes 299 to 1208 are part of every record but of no listed field.
// The list holds pointers to the constants above and is kept by hand: a new constant compiles
// without being added here, but the definition then does not know it.
inline const FileDef def{"CAJAS", 1209, {{1, 2}},
                         {&ESTATUS, &CAJA, &NOMBRE, &PORCENTAJE_SERVICIO, &MESONERO,
                          &PIDE_CANTIDAD, &MUEVE_INVENTARIO, &PIDE_DATOS_CLIENTE,
                          &CANTIDAD_CON_DECIMALES, &CAJA_RAPIDA, &PROPINA_PORCENTAJE, &PRECUENTA,
                          &SERIE, &APLICA_IVA, &OPCION_52, &GENERA_FISCAL_DIRECTO,
                          &DIRECCION_CLIENTE, &CONSULTA_CEDULA, &VISOR, &ABRE_GAVETA,
                          &PUERTO_GAVETA, &CIERRE_AUDITORIAS, &CIERRE_CON_PENDIENTES,
                          &IMPRIME_DOCUMENTOS, &IMPRESORA, &LINEAS_ENCABEZADO, &LINEAS_RENGLONES,
                          &LINEAS_PIE, &COPIAS, &AGRUPA_AL_FACTURAR, &OPCION_163,
                          &LEE_ESTADO_FISCAL, &IMPRIME_COMANDAS, &LINEAS_ENCABEZADO_COMANDA,
                          &LINEAS_RENGLONES_COMANDA, &LINEAS_PIE_COMANDA, &COPIAS_COMANDA,
                          &OPCION_COMANDA_178, &IMPRIME_ANULACIONES, &CIERRE_TIPOS_MESA,
                          &CIERRE_VENTAS_PRODUCTOS, &CIERRE_VENTAS_DOCUMENTOS, &CIERRE_GASTOS,
                          &CIERRE_206, &CIERRE_REINICIA_CONSECUTIVOS, &OPCION_208,
                          &IMPRESORA_CIERRE, &AUTORIZA_ELIMINAR, &OPCION_213, &MAXIMO_CLIENTES,
                          &FORMATO, &REVISA_ESTADO_FISCAL, &CODIGO_220, &MAXIMO_PRODUCTOS,
                          &OPCION_228, &OPCION_COMANDA_229, &VISOR_RENGLONES, &CAJA_FORMATO_P,
                          &BALANZA, &CIERRE_BORRA_AUDITORIAS, &REPORTE_PLATOS, &FISCAL_COMPARTIDA,
                          &OPCION_247, &IMPRIME_DOCUMENTO_PAGO, &CAJA_FORMATO_9,
                          &CIERRE_PRODUCTOS_MESONEROS, &PREGUNTA_IMPRIMIR, &OPCION_FISCAL_255,
                          &CIERRE_HISTORICO, &CIERRE_VENTAS_USUARIOS, &MESA_RAPIDA,
                          &OPCION_COMANDA_279, &MAPA_PRECUENTA, &CIERRE_ENTRADAS_SALIDAS,
                          &COMANDA_POR_IMPRESORA, &IMPRIME_ANULACION_RENGLON,
                          &REABRE_SIN_NOTA_CREDITO, &CANTIDAD_TRES_DECIMALES, &IMPRESION_DISENADOR,
                          &RECHAZA_PRECIO_CERO, &CONTROLA_EXISTENCIA, &CIERRE_VENTAS_MESONEROS,
                          &OPCION_CIERRE_290, &OPCION_IMPRESION_291, &OPCION_COMANDA_292,
                          &CIERRE_CONSECUTIVO_COMANDAS, &CIERRE_MOVIMIENTOS, &OPCION_FISCAL_295,
                          &OPCION_297, &DESCUENTO}};
} // namespace ludramek::layout::CAJAS
