// MESAS: tables, their switches and time lock. A seat sub-table added by the
// split screen is a copy of its table's record whose code has "S" in position
// 5 and the seat digit 1 to 4 in position 6.
#pragma once
#include "data/record.h"

namespace ludramek::layout::MESAS {
using K = FieldKind;
inline constexpr Field ESTADO{"ESTADO", 0, 1, K::Unsigned};              // 1 = deactivated
inline constexpr Field CODIGO{"CODIGO", 1, 20};                          // table code, primary key
inline constexpr Field DESCRIPCION{"DESCRIPCION", 21, 30};              // alternate key
inline constexpr Field AMBIENTE{"AMBIENTE", 51, 1};                      // AMBIENTES.CODIGO of its dining area
inline constexpr Field APLICA_PORCENTAJE{"APLICA-PORCENTAJE", 52, 1, K::Unsigned};  // 1 = orders carry the service charge
inline constexpr Field PIDE_MESONERO{"PIDE-MESONERO", 53, 1, K::Unsigned};  // not 0 = a new order asks for its waiter
inline constexpr Field PARA_LLEVAR{"PARA-LLEVAR", 54, 1, K::Unsigned};   // 1 = take-away table
inline constexpr Field APLICA_IVA{"APLICA-IVA", 55, 1, K::Unsigned};     // 0 = lines take VAT rate 0
inline constexpr Field PORCENTAJE_SERVICIO{"PORCENTAJE-SERVICIO", 57, 5, K::Unsigned, 2};  // zero = the cash box's
inline constexpr Field IMPRIME_COMANDA{"IMPRIME-COMANDA", 62, 1, K::Unsigned};  // 1 = kitchen tickets printed
inline constexpr Field RECARGO{"RECARGO", 63, 5, K::Signed, 2};          // surcharge percentage
inline constexpr Field DESCUENTO{"DESCUENTO", 68, 5, K::Signed, 2};      // discount percentage
inline constexpr Field MONTO_AUTOMATICO{"MONTO-AUTOMATICO", 75, 1, K::Unsigned};  // 1 = payment pre-fills the amount due
inline constexpr Field IMPRESORA_COMANDA1{"IMPRESORA-COMANDA1", 76, 3, K::Unsigned};
inline constexpr Field COPIAS{"COPIAS", 79, 1, K::Unsigned};             // copies of the non-fiscal document
inline constexpr Field TIPO_MESA{"TIPO-MESA", 80, 1, K::Unsigned};       // TIPOSMESA key
inline constexpr Field NO_IMPRIME_DOCUMENTO{"NO-IMPRIME-DOCUMENTO", 81, 1, K::Unsigned};
inline constexpr Field PRECIO_SIMBOLICO{"PRECIO-SIMBOLICO", 82, 1, K::Unsigned};
inline constexpr Field FECHA_BLOQUEO{"FECHA-BLOQUEO", 83, 8, K::Unsigned};  // YYYYMMDD the time lock ends
inline constexpr Field HORA_BLOQUEO{"HORA-BLOQUEO", 91, 8, K::Unsigned};    // HHMMSSCC the time lock ends
inline constexpr Field BLOQUEADA{"BLOQUEADA", 99, 1, K::Unsigned};       // 1 = blocked by time
inline constexpr Field IMPRESORA_COMANDA2{"IMPRESORA-COMANDA2", 100, 3, K::Unsigned};
inline const FileDef def{"MESAS", 575, {{1, 20}, {21, 30, true}},
                         {&ESTADO, &CODIGO, &DESCRIPCION, &AMBIENTE, &APLICA_PORCENTAJE,
                          &PIDE_MESONERO, &PARA_LLEVAR, &APLICA_IVA, &PORCENTAJE_SERVICIO,
                          &IMPRIME_COMANDA, &RECARGO, &DESCUENTO, &MONTO_AUTOMATICO,
                          &IMPRESORA_COMANDA1, &COPIAS, &TIPO_MESA, &NO_IMPRIME_DOCUMENTO,
                          &PRECIO_SIMBOLICO, &FECHA_BLOQUEO, &HORA_BLOQUEO, &BLOQUEADA,
                          &IMPRESORA_COMANDA2}};
} // namespace ludramek::layout::MESAS
