// CUENTASPORCOBRAR: receivable movements, one movement of one customer
// against one debt. A debt is every movement with the same REFERENCIA (the
// invoice's eight-digit consecutive); its balance is the sum of their amounts.
//
//   "FA" charge: written by the payment screen's credit sale; MONTO positive.
//   "CA" payment: written by the receivables payment screen; MONTO negative.
//
// Writers start from `emptyMovement()` (every byte 0) and set only the fields
// they own, so untouched fields hold bytes of value 0 (a charge has no cash
// box, close number or payment entries). Readers treat those bytes as zero.
//
// Keys: primary = customer + document + time of day (HHMMSSCC), so a customer's
// movements come debt by debt and, inside a debt, by time of day only.
// Alternate 5 (cash box + close number + date) finds a cash box's open
// payments for the close; alternates 1 to 4 are kept up to date and read by
// nothing.
#pragma once
#include "data/record.h"

namespace ludramek::layout::CUENTASPORCOBRAR {
using K = FieldKind;
inline constexpr Field ESTADO{"ESTADO", 0, 1};                                  // "0" in payments
inline constexpr Field CLIENTE{"CLIENTE", 1, 12};                               // CLIENTES.RIF
inline constexpr Field DOCUMENTO{"DOCUMENTO", 13, 8, K::Unsigned};              // the invoice's consecutive
inline constexpr Field HORA{"HORA", 21, 8, K::Unsigned};                        // HHMMSSCC the movement was built
inline constexpr Field CLIENTE_2{"CLIENTE-2", 29, 12};
inline constexpr Field REFERENCIA{"REFERENCIA", 41, 8, K::Unsigned};            // the debt; equals DOCUMENTO
inline constexpr Field FECHA_EMISION{"FECHA-EMISION", 49, 8, K::Unsigned};      // charge: invoice date; payment: day paid
inline constexpr Field CLIENTE_3{"CLIENTE-3", 57, 12};
inline constexpr Field FECHA_VENCE{"FECHA-VENCE", 69, 8, K::Unsigned};          // same as FECHA-EMISION
inline constexpr Field CLIENTE_4{"CLIENTE-4", 77, 12};
inline constexpr Field FECHA_4{"FECHA-4", 89, 8, K::Unsigned};
inline constexpr Field TIPO{"TIPO", 97, 2};                                     // "FA" charge, "CA" payment
inline constexpr Field FECHA_5{"FECHA-5", 99, 8, K::Unsigned};
inline constexpr Field CAJA{"CAJA", 107, 2, K::Unsigned};                       // payments: the cash box that received
inline constexpr Field NUMERO_CIERRE{"NUMERO-CIERRE", 109, 8, K::Unsigned};     // payments: 0 until the box's Z close
inline constexpr Field FECHA_6{"FECHA-6", 117, 8, K::Unsigned};
inline constexpr Field DESCRIPCION{"DESCRIPCION", 125, 80};                     // "FACTURACION..." / "PAGO..."
inline constexpr Field MONTO{"MONTO", 205, 14, K::Signed, 2};                   // + charge, - payment
inline constexpr Field MONTO_PORCENTAJE{"MONTO-PORCENTAJE", 219, 14, K::Signed, 2};  // charges: service charge

// Ten payment entries of 41 bytes (not the 40 of order and invoice headers).
// An empty entry is "0", "000", 20 blanks, 14 zeros, "000".
inline constexpr int kPagos = 10;
inline constexpr int kPagoLength = 41;
inline constexpr int kPagosOffset = 233;
// 1 cash, 2 cheque, 3 debit card, 4 credit card, 5 voucher, 6 other,
// 7 foreign currency 1, 8 foreign currency 2; 0 empty
inline constexpr auto PAGO_TIPO = repeatedField<"PAGO-TIPO", kPagos>(kPagosOffset, 1, K::Unsigned, 0, kPagoLength);
inline constexpr auto PAGO_FORMA = repeatedField<"PAGO-FORMA", kPagos>(kPagosOffset + 1, 3, K::Unsigned, 0, kPagoLength);
inline constexpr auto PAGO_TEXTO = repeatedField<"PAGO-TEXTO", kPagos>(kPagosOffset + 4, 20, K::Text, 0, kPagoLength);
inline constexpr auto PAGO_MONTO = repeatedField<"PAGO-MONTO", kPagos>(kPagosOffset + 24, 14, K::Unsigned, 2, kPagoLength);
inline constexpr auto PAGO_NUMERO = repeatedField<"PAGO-NUMERO", kPagos>(kPagosOffset + 38, 3, K::Unsigned, 0, kPagoLength);
inline constexpr Field PAGOS{"PAGOS", kPagosOffset, kPagos * kPagoLength};     // the ten entries whole

inline constexpr Field TOTAL_RECIBIDO{"TOTAL-RECIBIDO", 643, 14, K::Unsigned, 2};  // payments: sum received
inline constexpr Field VUELTO{"VUELTO", 657, 14, K::Unsigned, 2};                  // payments: change given
inline constexpr Field CAJA_DOCUMENTO{"CAJA-DOCUMENTO", 671, 2, K::Unsigned};      // charges: the invoice's cash box
// 673 to 1670: reserve, bytes of value 0.

inline constexpr int kAltCajaCierre = 5;  // alternate key 5: CAJA + NUMERO-CIERRE + FECHA-6

namespace detail {
inline std::vector<const Field*> fields() {
    std::vector<const Field*> out{&ESTADO, &CLIENTE, &DOCUMENTO, &HORA, &CLIENTE_2, &REFERENCIA,
                                  &FECHA_EMISION, &CLIENTE_3, &FECHA_VENCE, &CLIENTE_4, &FECHA_4,
                                  &TIPO, &FECHA_5, &CAJA, &NUMERO_CIERRE, &FECHA_6, &DESCRIPCION,
                                  &MONTO, &MONTO_PORCENTAJE};
    for (int i = 0; i < kPagos; ++i)
        for (const auto* e : {&PAGO_TIPO, &PAGO_FORMA, &PAGO_TEXTO, &PAGO_MONTO, &PAGO_NUMERO})
            out.push_back(&(*e)[size_t(i)]);
    for (const Field* f : {&TOTAL_RECIBIDO, &VUELTO, &CAJA_DOCUMENTO}) out.push_back(f);
    return out;
}
} // namespace detail

inline const FileDef def{"CUENTASPORCOBRAR", 1671,
                         {{1, 28}, {29, 28, true}, {57, 20, true}, {77, 20, true}, {97, 10, true}, {107, 18, true}},
                         detail::fields(),
                         {&PAGOS}};

// The record area a writer starts from: every byte 0.
inline Record emptyMovement() { return Record(def, std::string(size_t(def.recordLength), '\0')); }

// Sets the customer and its three key copies.
inline void setCliente(Record& r, std::string_view rif) {
    for (const Field* f : {&CLIENTE, &CLIENTE_2, &CLIENTE_3, &CLIENTE_4}) r.setText(*f, rif);
}
// Sets the debt's document number and its reference.
inline void setDocumento(Record& r, long long documento) {
    r.setNum(DOCUMENTO, documento);
    r.setNum(REFERENCIA, documento);
}
// Sets the movement's date and its four key copies (YYYYMMDD).
inline void setFecha(Record& r, long long yyyymmdd) {
    for (const Field* f : {&FECHA_EMISION, &FECHA_VENCE, &FECHA_4, &FECHA_5, &FECHA_6}) r.setNum(*f, yyyymmdd);
}
} // namespace ludramek::layout::CUENTASPORCOBRAR
