// The close's names for the switches it reads in the cash-box record
// (REG-07-PAR unless said) and in the user's record, where the layouts name
// those bytes otherwise.
#pragma once
#include "data/layouts/cajas.h"
#include "data/layouts/usuarios.h"

namespace ludramek::close_fields {

namespace cajas {
namespace C = layout::CAJAS;
inline constexpr const Field& CIERRE_VENTAS_TIPO_MESA = C::CIERRE_TIPOS_MESA;
inline constexpr const Field& CIERRE_SIN_HISTORICO = C::CIERRE_206;
inline constexpr const Field& MUESTRA_MONTOS_CIERRE = C::OPCION_208;
inline constexpr const Field& GASTOS_DEL_EFECTIVO = C::OPCION_247;
inline constexpr const Field& CIERRE_FECHA_PRIMER_DOCUMENTO = C::CIERRE_HISTORICO;
inline constexpr const Field& MUESTRA_PORCENTAJE_MESONEROS = C::OPCION_CIERRE_290;
// 1 = the Z close deletes the closed cash box's audit records.
inline constexpr const Field& CIERRE_BORRA_AUDITORIAS = C::CIERRE_BORRA_AUDITORIAS;
} // namespace cajas

// USUARIOS: 1 = blind close, the close screen hides every value.
inline constexpr const Field& CIERRE_A_CIEGAS = layout::USUARIOS::OCULTA_VALORES_COMPUTADOR;

} // namespace ludramek::close_fields
