// USUARIOS: users and their rights.
#pragma once
#include "data/record.h"

namespace ludramek::layout::USUARIOS {
using K = FieldKind;
// Offsets count from 0 and are positions in the stored record, so changing one, or a length, makes
// existing records read wrongly. Where two fields touch, the second starts at the first one's
// offset plus its length: NOMBRE is at 13 with 30 bytes, so CAJA starts at 43.
inline constexpr Field ESTATUS{"ESTATUS", 0, 1};
// The members are named here so that accessKey can be set while those left out keep their
// defaults. These 12 bytes are also the file's only key, so this value identifies a record and
// NOMBRE does not.
inline constexpr Field CLAVE{.name = "CLAVE", .offset = 1, .length = 12, .accessKey = true};
inline constexpr Field NOMBRE{"NOMBRE", 13, 30};
// Two digits, so 0 to 99 is the whole range.
inline constexpr Field CAJA{"CAJA", 43, 2, K::Unsigned};
inline constexpr Field MESA_ASIGNADA{"MESA-ASIGNADA", 45, 20};
// Marked accessKey like CLAVE, but it is no part of a file key, so a look-up by key cannot find a
// user through it.
inline constexpr Field CLAVE_PERMISOS{.name = "CLAVE-PERMISOS", .offset = 65, .length = 12, .accessKey = true};
// From here to the end the fields are one digit each, except the six characters of
// AMBIENTES_RESTRINGIDOS.
inline constexpr Field SOLO_MESA_ASIGNADA{"SOLO-MESA-ASIGNADA", 77, 1, K::Unsigned};
inline constexpr Field TODAS_LAS_CAJAS{"TODAS-LAS-CAJAS", 78, 1, K::Unsigned};
// Bytes 79 to 93 have no field. Other gaps follow, such as 95 to 96, 98 to 101 and 103 to 121, so
// an offset cannot be worked out from the field before it.
inline constexpr Field CONTAR_DINERO{"CONTAR-DINERO", 94, 1, K::Unsigned};
inline constexpr Field ANULAR_DOCUMENTO{"ANULAR-DOCUMENTO", 97, 1, K::Unsigned};
inline constexpr Field CIERRE_FISCAL{"CIERRE-FISCAL", 102, 1, K::Unsigned};
inline constexpr Field INICIALIZAR_ARCHIVOS{"INICIALIZAR-ARCHIVOS", 122, 1, K::Unsigned};
inline constexpr Field ELIMINAR_RENGLON{"ELIMINAR-RENGLON", 131, 1, K::Unsigned};
inline constexpr Field REABRIR_MESA{"REABRIR-MESA", 132, 1, K::Unsigned};
inline constexpr Field ANULAR_MESA{"ANULAR-MESA", 133, 1, K::Unsigned};
inline constexpr Field IMPRIMIR_DOCUMENTO{"IMPRIMIR-DOCUMENTO", 135, 1, K::Unsigned};
inline constexpr Field REIMPRIMIR_DOCUMENTO{"REIMPRIMIR-DOCUMENTO", 136, 1, K::Unsigned};
inline constexpr Field ABRIR_CAJA{"ABRIR-CAJA", 137, 1, K::Unsigned};
inline constexpr Field MUDAR_MESA{"MUDAR-MESA", 138, 1, K::Unsigned};
inline constexpr Field DIVIDIR_MESA{"DIVIDIR-MESA", 139, 1, K::Unsigned};
inline constexpr Field PIDE_CLAVE_MESONERO{"PIDE-CLAVE-MESONERO", 141, 1, K::Unsigned};
inline constexpr Field VE_MONTOS_CIERRE{"VE-MONTOS-CIERRE", 142, 1, K::Unsigned};
inline constexpr Field NO_FACTURA{"NO-FACTURA", 143, 1, K::Unsigned};
inline constexpr Field NO_COBRA_MESAS{"NO-COBRA-MESAS", 144, 1, K::Unsigned};
inline constexpr Field CANCELAR_DOCUMENTOS{"CANCELAR-DOCUMENTOS", 145, 1, K::Unsigned};
inline constexpr Field SALIR_PEDIDO{"SALIR-PEDIDO", 146, 1, K::Unsigned};
inline constexpr Field BOTON_OPCIONES{"BOTON-OPCIONES", 148, 1, K::Unsigned};
inline constexpr Field OPCIONES{"OPCIONES", 149, 1, K::Unsigned};
inline constexpr Field AGRUPAR{"AGRUPAR", 150, 1, K::Unsigned};
inline constexpr Field PRECUENTA{"PRECUENTA", 151, 1, K::Unsigned};
inline constexpr Field OPCION_REPORTE_PRODUCTOS{"OPCION-REPORTE-PRODUCTOS", 152, 1, K::Unsigned};
// Bytes 153 to 157 have no field either; the digits run on without a gap from here to byte 165.
inline constexpr Field NO_BUSCA_CODIGO{"NO-BUSCA-CODIGO", 158, 1, K::Unsigned};
inline constexpr Field CUENTAS_POR_COBRAR{"CUENTAS-POR-COBRAR", 159, 1, K::Unsigned};
inline constexpr Field BOTON_INFORMACION{"BOTON-INFORMACION", 160, 1, K::Unsigned};
inline constexpr Field BOTON_REABRIR{"BOTON-REABRIR", 161, 1, K::Unsigned};
inline constexpr Field GASTOS{"GASTOS", 162, 1, K::Unsigned};
inline constexpr Field QUITAR_PORCENTAJE{"QUITAR-PORCENTAJE", 163, 1, K::Unsigned};
inline constexpr Field NO_CREDITO{"NO-CREDITO", 164, 1, K::Unsigned};
inline constexpr Field AMBIENTES{"AMBIENTES", 165, 1, K::Unsigned};
// Fills bytes 166 to 171, the same width as PRODUCTOS.AMBIENTE, so the one-digit fields resume at
// 172. AMBIENTES, at 165, is a separate field.
inline constexpr Field AMBIENTES_RESTRINGIDOS{"AMBIENTES-RESTRINGIDOS", 166, 6};
inline constexpr Field NO_ENVIA_COMANDAS{"NO-ENVIA-COMANDAS", 172, 1, K::Unsigned};
inline constexpr Field OCULTA_VALORES_COMPUTADOR{"OCULTA-VALORES-COMPUTADOR", 173, 1, K::Unsigned};
inline constexpr Field BOTON_ANULAR_PEDIDO{"BOTON-ANULAR-PEDIDO", 174, 1, K::Unsigned};
inline constexpr Field OCULTA_TOTALES{"OCULTA-TOTALES", 175, 1, K::Unsigned};
inline constexpr Field BOTON_REDUCIR{"BOTON-REDUCIR", 176, 1, K::Unsigned};
inline constexpr Field BOTON_REPETIR{"BOTON-REPETIR", 177, 1, K::Unsigned};
inline constexpr Field BOTON_REPETIR_ULTIMO{"BOTON-REPETIR-ULTIMO", 178, 1, K::Unsigned};
inline constexpr Field SOLO_FISCAL_Z{"SOLO-FISCAL-Z", 179, 1, K::Unsigned};
inline constexpr Field MODIFICAR_PRECIOS{"MODIFICAR-PRECIOS", 180, 1, K::Unsigned};
inline constexpr Field CANTIDAD_AGRUPAR{"CANTIDAD-AGRUPAR", 181, 1, K::Unsigned};
inline constexpr Field MUDAR_PRODUCTO{"MUDAR-PRODUCTO", 182, 1, K::Unsigned};
inline constexpr Field SOLO_CONSULTA_PRECIOS{"SOLO-CONSULTA-PRECIOS", 183, 1, K::Unsigned};
// PRODUCTOS has a field of the same name at byte 286 of a product; this one is byte 186 of a user.
// Code that uses both layouts must qualify the name.
inline constexpr Field ESCOGER_PRECIO{"ESCOGER-PRECIO", 186, 1, K::Unsigned};
inline constexpr Field CONTROL_EXISTENCIA{"CONTROL-EXISTENCIA", 187, 1, K::Unsigned};
inline constexpr Field CAJERO{"CAJERO", 188, 1, K::Unsigned};
inline constexpr Field MUDAR_MESA_DESC{"MUDAR-MESA-DESC", 190, 1, K::Unsigned};
inline constexpr Field VALOR_REFERENCIAL{"VALOR-REFERENCIAL", 191, 1, K::Unsigned};
// A new field has to be added to this list as well as declared above, since the definition is
// given its fields one by one; the list follows byte order. 643 is the length of the whole record,
// not the end of the last field: bytes 192 to 642 belong to it without a name. The key repeats
// CLAVE's offset and length, 1 and 12, so the two must change together.
inline const FileDef def{"USUARIOS", 643, {{1, 12}},
                         {&ESTATUS, &CLAVE, &NOMBRE, &CAJA, &MESA_ASIGNADA, &CLAVE_PERMISOS,
                          &SOLO_MESA_ASIGNADA, &TODAS_LAS_CAJAS, &CONTAR_DINERO, &ANULAR_DOCUMENTO,
                          &CIERRE_FISCAL, &INICIALIZAR_ARCHIVOS, &ELIMINAR_RENGLON, &REABRIR_MESA,
                          &ANULAR_MESA, &IMPRIMIR_DOCUMENTO, &REIMPRIMIR_DOCUMENTO, &ABRIR_CAJA,
                          &MUDAR_MESA, &DIVIDIR_MESA, &PIDE_CLAVE_MESONERO, &VE_MONTOS_CIERRE,
                          &NO_FACTURA, &NO_COBRA_MESAS, &CANCELAR_DOCUMENTOS, &SALIR_PEDIDO,
                          &BOTON_OPCIONES, &OPCIONES, &AGRUPAR, &PRECUENTA,
                          &OPCION_REPORTE_PRODUCTOS, &NO_BUSCA_CODIGO, &CUENTAS_POR_COBRAR,
                          &BOTON_INFORMACION, &BOTON_REABRIR, &GASTOS, &QUITAR_PORCENTAJE,
                          &NO_CREDITO, &AMBIENTES, &AMBIENTES_RESTRINGIDOS, &NO_ENVIA_COMANDAS,
                          &OCULTA_VALORES_COMPUTADOR, &BOTON_ANULAR_PEDIDO, &OCULTA_TOTALES,
                          &BOTON_REDUCIR, &BOTON_REPETIR, &BOTON_REPETIR_ULTIMO, &SOLO_FISCAL_Z,
                          &MODIFICAR_PRECIOS, &CANTIDAD_AGRUPAR, &MUDAR_PRODUCTO,
                          &SOLO_CONSULTA_PRECIOS, &ESCOGER_PRECIO, &CONTROL_EXISTENCIA, &CAJERO,
                          &MUDAR_MESA_DESC, &VALOR_REFERENCIAL}};
} // namespace ludramek::layout::USUARIOS
