// CONSECUTIVOS: the running numbers the system hands out, in one record with
// the key "01". Each counter holds the next number; taking one adds 1 and
// rewrites the record (99999999 + 1 gives 00000000). Cash boxes 01 to 09 and
// kitchen printers 01 to 20 have counters: the counter of cash box or printer
// nn is element nn - 1 (printers 13 to 20: element nn - 13 of
// CONTADOR-COMANDAS-ALTAS).
#pragma once
#include "data/record.h"

namespace ludramek::layout::CONSECUTIVOS {
using K = FieldKind;
inline constexpr int kCashBoxes = 9;
inline constexpr int kKitchenPrinters = 12;
// Byte 0 is not used.
inline constexpr Field CLAVE{"CLAVE", 1, 2};                       // always "01"
inline constexpr auto CONTADOR_DOCUMENTOS = repeatedField<"CONTADOR-DOCUMENTOS", kCashBoxes>(3, 8, K::Unsigned);
inline constexpr auto CONTADOR_CIERRE = repeatedField<"CONTADOR-CIERRE", kCashBoxes>(75, 8, K::Unsigned);
inline constexpr auto CONTADOR_COMANDAS = repeatedField<"CONTADOR-COMANDAS", kKitchenPrinters>(147, 8, K::Unsigned);
// Bytes 243 to 266 are not used.
inline constexpr Field CONTADOR_MONITOR{"CONTADOR-MONITOR", 267, 8, K::Unsigned};  // kitchen-monitor records
inline constexpr Field CONTADOR_PEDIDOS{"CONTADOR-PEDIDOS", 275, 8, K::Unsigned};  // order numbers
inline constexpr int kKitchenPrintersHigh = 8;  // printers 13 to 20
inline constexpr auto CONTADOR_COMANDAS_ALTAS =
    repeatedField<"CONTADOR-COMANDAS-ALTAS", kKitchenPrintersHigh>(283, 8, K::Unsigned);
// Bytes 347 to 1146 are not used.
inline const FileDef def{"CONSECUTIVOS", 1147, {{1, 2}},
                         fieldList(CLAVE, CONTADOR_DOCUMENTOS, CONTADOR_CIERRE, CONTADOR_COMANDAS,
                                   CONTADOR_MONITOR, CONTADOR_PEDIDOS, CONTADOR_COMANDAS_ALTAS)};
} // namespace ludramek::layout::CONSECUTIVOS
