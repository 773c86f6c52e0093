// PEDIDOS-T: the open order of a table, its header: the totals the last
// redisplay wrote, the customer, the payments taken before invoicing and the
// order's number. Every number is unsigned.
#pragma once
#include "data/layouts/payment_entries.h"

namespace ludramek::layout::PEDIDOS_T {
using K = FieldKind;
inline constexpr Field ESTADO{"ESTADO", 0, 1};                          // "*" = the order counts as missing
inline constexpr Field MESA{"MESA", 1, 20};                             // table code, primary key
inline constexpr Field MESONERO{"MESONERO", 21, 3, K::Unsigned};        // the order's waiter
inline constexpr Field SUBTOTAL{"SUBTOTAL", 24, 13, K::Unsigned, 2};    // sum of the lines
inline constexpr Field MONTO_PORCENTAJE{"MONTO-PORCENTAJE", 37, 13, K::Unsigned, 2};  // service charge
inline constexpr Field MONTO_IVA{"MONTO-IVA", 50, 13, K::Unsigned, 2};
inline constexpr Field TOTAL{"TOTAL", 63, 13, K::Unsigned, 2};          // order total
inline constexpr Field MONTO_EXENTO{"MONTO-EXENTO", 76, 13, K::Unsigned, 2};      // lines without VAT
inline constexpr Field BASE_IMPONIBLE{"BASE-IMPONIBLE", 89, 13, K::Unsigned, 2};  // lines with VAT
inline constexpr Field PORCENTAJE_SERVICIO{"PORCENTAJE-SERVICIO", 102, 3, K::Unsigned};  // whole percent
inline constexpr Field RIF_CLIENTE{"RIF-CLIENTE", 105, 12};             // customer's fiscal id, blank for none
inline constexpr Field HORA{"HORA", 117, 8, K::Unsigned};               // HHMMSSCC the header was created
inline constexpr Field INDICADOR{"INDICADOR", 125, 1};                  // carried into the invoice unchanged
inline constexpr Field PRECUENTA_IMPRESA{"PRECUENTA-IMPRESA", 126, 1};  // "N" when created, "S" once a pre-bill was printed
// The payments the payment screen takes before invoicing; invoicing copies
// the whole table into the invoice header.
inline constexpr PaymentEntries PAGO = paymentEntries(127);
inline constexpr Field PAGOS{"PAGOS", 127, kPaymentEntries * kPaymentEntryLength};
inline constexpr Field TOTAL_PAGOS{"TOTAL-PAGOS", 527, 13, K::Unsigned, 2};
inline constexpr Field VUELTO{"VUELTO", 540, 13, K::Unsigned, 2};       // change given
inline constexpr Field PROPINA{"PROPINA", 553, 13, K::Unsigned, 2};     // tip
inline constexpr Field FORMA_PAGO_2602{"FORMA-PAGO-2602", 566, 1, K::Unsigned};  // 1 electronic, 2 cash, 0 none
inline constexpr Field TASA_IVA_2602{"TASA-IVA-2602", 567, 5, K::Unsigned, 2};   // rate the order's VAT was computed with
inline constexpr Field NUMERO_PEDIDO{"NUMERO-PEDIDO", 572, 8, K::Unsigned};
inline constexpr Field FACTOR_CAMBIO_1{"FACTOR-CAMBIO-1", 580, 13, K::Unsigned, 2};
inline constexpr Field FACTOR_CAMBIO_2{"FACTOR-CAMBIO-2", 593, 13, K::Unsigned, 2};
inline constexpr Field DESCUENTO{"DESCUENTO", 606, 5, K::Unsigned, 2};  // discount percentage of the order
inline constexpr Field RECARGO{"RECARGO", 611, 5, K::Unsigned, 2};      // surcharge percentage of the order
// Bytes 616 to 1151 are not used.
inline const FileDef def{"PEDIDOS-T", 1152, {{1, 20}, {21, 3, true}},
                         fieldList(ESTADO, MESA, MESONERO, SUBTOTAL, MONTO_PORCENTAJE, MONTO_IVA, TOTAL,
                                   MONTO_EXENTO, BASE_IMPONIBLE, PORCENTAJE_SERVICIO, RIF_CLIENTE, HORA,
                                   INDICADOR, PRECUENTA_IMPRESA, PAGO, TOTAL_PAGOS, VUELTO, PROPINA,
                                   FORMA_PAGO_2602, TASA_IVA_2602, NUMERO_PEDIDO, FACTOR_CAMBIO_1,
                                   FACTOR_CAMBIO_2, DESCUENTO, RECARGO),
                         {&PAGOS}};
} // namespace ludramek::layout::PEDIDOS_T
