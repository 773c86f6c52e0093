// FACTURAS-T: invoice headers, one per document; HISTORICO-T holds the ones a
// Z close moved to history with the same fields and keys. Every number is
// unsigned. Each alternate key joins a field to a copy of another one: a
// writer that sets DOCUMENTO or FECHA sets their copies in the same step.
#pragma once
#include "data/layouts/payment_entries.h"

namespace ludramek::layout::FACTURAS_T {
using K = FieldKind;
// " " not paid, "C" paid, "P" charged to the customer's account, "A" void,
// "*" counts as missing.
inline constexpr Field ESTADO{"ESTADO", 0, 1};
inline constexpr Field DOCUMENTO{"DOCUMENTO", 1, 10};           // cash box (2) + number (8), primary key
inline constexpr Field FECHA{"FECHA", 11, 8, K::Unsigned};       // YYYYMMDD; key 1 = FECHA + DOCUMENTO-2
inline constexpr Field DOCUMENTO_2{"DOCUMENTO-2", 19, 10};       // = DOCUMENTO
inline constexpr Field MESONERO{"MESONERO", 29, 3, K::Unsigned};  // waiter; key 2 = MESONERO + FECHA-MESONERO
inline constexpr Field FECHA_MESONERO{"FECHA-MESONERO", 32, 8, K::Unsigned};  // = FECHA
inline constexpr Field MESA{"MESA", 40, 20};                    // table of the document
inline constexpr Field FECHA_MESA{"FECHA-MESA", 60, 8, K::Unsigned};  // = FECHA; key 3 = MESA + FECHA-MESA
inline constexpr Field RIF_CLIENTE{"RIF-CLIENTE", 68, 12};       // customer's fiscal id, blank for none
inline constexpr Field FECHA_CLIENTE{"FECHA-CLIENTE", 80, 8, K::Unsigned};  // = FECHA; key 4 = RIF-CLIENTE + FECHA-CLIENTE
inline constexpr Field NUMERO_FISCAL{"NUMERO-FISCAL", 88, 8};    // number on the fiscal printer; key 5
inline constexpr Field NUMERO_CIERRE{"NUMERO-CIERRE", 96, 8, K::Unsigned};  // Z close that moved it to history; key 6
inline constexpr Field SUBTOTAL{"SUBTOTAL", 104, 13, K::Unsigned, 2};
inline constexpr Field MONTO_PORCENTAJE{"MONTO-PORCENTAJE", 117, 13, K::Unsigned, 2};  // service charge
inline constexpr Field MONTO_IVA{"MONTO-IVA", 130, 13, K::Unsigned, 2};
inline constexpr Field TOTAL{"TOTAL", 143, 13, K::Unsigned, 2};  // the amount to pay
inline constexpr Field MONTO_EXENTO{"MONTO-EXENTO", 156, 13, K::Unsigned, 2};
inline constexpr Field BASE_IMPONIBLE{"BASE-IMPONIBLE", 169, 13, K::Unsigned, 2};
inline constexpr Field PORCENTAJE_SERVICIO{"PORCENTAJE-SERVICIO", 182, 3, K::Unsigned};  // whole percent
inline constexpr Field INDICADOR{"INDICADOR", 185, 1};           // carried from the order unchanged
inline constexpr PaymentEntries PAGO = paymentEntries(186);
inline constexpr Field PAGOS{"PAGOS", 186, kPaymentEntries * kPaymentEntryLength};  // the ten entries whole
inline constexpr Field TOTAL_PAGOS{"TOTAL-PAGOS", 586, 13, K::Unsigned, 2};  // sum of the entries' amounts
inline constexpr Field VUELTO{"VUELTO", 599, 13, K::Unsigned, 2};  // change given
inline constexpr Field PROPINA{"PROPINA", 612, 13, K::Unsigned, 2};  // tip
// Bytes 625 to 649 are not used.
// Read back from the fiscal printer with NUMERO-FISCAL.
inline constexpr Field SERIAL_FISCAL{"SERIAL-FISCAL", 650, 10};
inline constexpr Field CONTADOR_FISCAL{"CONTADOR-FISCAL", 660, 5};
inline constexpr Field FISCAL_RESERVA{"FISCAL-RESERVA", 665, 5};
inline constexpr Field DOCUMENTO_ORIGEN{"DOCUMENTO-ORIGEN", 670, 10};  // source of a generated document
inline constexpr Field HORA{"HORA", 680, 8, K::Unsigned};       // HHMMSSCC of invoicing
inline constexpr Field TIPO_MESA{"TIPO-MESA", 688, 1, K::Unsigned};  // MESAS.TIPO-MESA at invoicing
// Access key of the user who took the payment (USUARIOS.CLAVE), for the close
// reports: stored, never shown, printed or logged.
inline constexpr Field USUARIO{.name = "USUARIO", .offset = 689, .length = 12, .accessKey = true};
inline constexpr Field RESERVA_701{"RESERVA-701", 701, 1, K::Unsigned};  // "0" in a new header; nothing reads it
inline constexpr Field FORMA_PAGO_2602{"FORMA-PAGO-2602", 702, 1, K::Unsigned};  // 1 electronic, 2 cash, 0 none
inline constexpr Field TASA_IVA_2602{"TASA-IVA-2602", 703, 5, K::Unsigned, 2};
inline constexpr Field NUMERO_PEDIDO{"NUMERO-PEDIDO", 708, 8, K::Unsigned};
inline constexpr Field FACTOR_CAMBIO_1{"FACTOR-CAMBIO-1", 716, 13, K::Unsigned, 2};
inline constexpr Field FACTOR_CAMBIO_2{"FACTOR-CAMBIO-2", 729, 13, K::Unsigned, 2};
inline constexpr Field DESCUENTO{"DESCUENTO", 742, 5, K::Unsigned, 2};  // discount percentage of the order
inline constexpr Field RECARGO{"RECARGO", 747, 5, K::Unsigned, 2};      // surcharge percentage of the order
// Bytes 752 to 1687 are not used.

// The layout and keys that HISTORICO-T shares.
inline std::vector<Key> headerKeys() {
    return {{1, 10}, {11, 18, true}, {29, 11, true}, {40, 28, true}, {68, 20, true}, {88, 8, true}, {96, 8, true}};
}
inline std::vector<const Field*> headerFields() {
    return fieldList(ESTADO, DOCUMENTO, FECHA, DOCUMENTO_2, MESONERO, FECHA_MESONERO, MESA, FECHA_MESA,
                     RIF_CLIENTE, FECHA_CLIENTE, NUMERO_FISCAL, NUMERO_CIERRE, SUBTOTAL, MONTO_PORCENTAJE,
                     MONTO_IVA, TOTAL, MONTO_EXENTO, BASE_IMPONIBLE, PORCENTAJE_SERVICIO, INDICADOR, PAGO,
                     TOTAL_PAGOS, VUELTO, PROPINA, SERIAL_FISCAL, CONTADOR_FISCAL, FISCAL_RESERVA,
                     DOCUMENTO_ORIGEN, HORA, TIPO_MESA, USUARIO, RESERVA_701, FORMA_PAGO_2602, TASA_IVA_2602,
                     NUMERO_PEDIDO, FACTOR_CAMBIO_1, FACTOR_CAMBIO_2, DESCUENTO, RECARGO);
}
inline std::vector<const Field*> headerOverlays() { return {&PAGOS}; }

// The unpaid documents (a blank ESTADO) of a table, among all its invoices,
// are looked up along the table-and-date key.
inline const FileDef def{"FACTURAS-T", 1688, headerKeys(), headerFields(), headerOverlays(), {{.key = 3, .field = &ESTADO}}};
} // namespace ludramek::layout::FACTURAS_T
