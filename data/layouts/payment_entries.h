// The payment table of an order header (PEDIDOS-T) and an invoice header
// (FACTURAS-T): ten entries of 40 bytes. Entry i, from 1, is element i - 1 of
// each array and starts 40 x (i - 1) bytes after the table. A used entry has a
// kind from 1 to 8 and carries its payment form's fiscal code; a cleared one
// holds zero digits and three blanks at its end (what a cleared record holds).
#pragma once
#include "data/record.h"

namespace ludramek::layout {

inline constexpr int kPaymentEntries = 10;
inline constexpr int kPaymentEntryLength = 40;

struct PaymentEntries {
    using Entries = std::array<Field, kPaymentEntries>;
    // 1 cash, 2 cheque, 3 debit card, 4 credit card, 5 voucher, 6 other,
    // 7 foreign currency 1, 8 foreign currency 2; 0 unused
    Entries TIPO;
    Entries FORMA;             // FORMASPAGO code
    Entries APLICA_IGTF;       // 1 = the payment carries IGTF
    Entries PORCENTAJE_IGTF;
    Entries MONTO_IGTF;
    Entries MONTO;             // amount paid
    // FORMASPAGO.CODIGO-FISCAL of the entry's form, sent to the fiscal printer
    // with the payment; blank in a cleared entry. The entry's last byte is spare.
    Entries CODIGO_FISCAL;

    // Entry by entry, in record order.
    void appendTo(std::vector<const Field*>& out) const {
        for (int i = 0; i < kPaymentEntries; ++i)
            for (const Entries* e : {&TIPO, &FORMA, &APLICA_IGTF, &PORCENTAJE_IGTF, &MONTO_IGTF, &MONTO, &CODIGO_FISCAL})
                out.push_back(&(*e)[size_t(i)]);
    }
};

// The payment table at `offset` of its header record.
constexpr PaymentEntries paymentEntries(int offset) {
    using K = FieldKind;
    constexpr int S = kPaymentEntryLength;
    return {repeatedField<"PAGO-TIPO", kPaymentEntries>(offset, 1, K::Unsigned, 0, S),
            repeatedField<"PAGO-FORMA", kPaymentEntries>(offset + 1, 3, K::Unsigned, 0, S),
            repeatedField<"PAGO-APLICA-IGTF", kPaymentEntries>(offset + 4, 1, K::Unsigned, 0, S),
            repeatedField<"PAGO-PORCENTAJE-IGTF", kPaymentEntries>(offset + 5, 6, K::Unsigned, 2, S),
            repeatedField<"PAGO-MONTO-IGTF", kPaymentEntries>(offset + 11, 13, K::Unsigned, 2, S),
            repeatedField<"PAGO-MONTO", kPaymentEntries>(offset + 24, 13, K::Unsigned, 2, S),
            repeatedField<"PAGO-CODIGO-FISCAL", kPaymentEntries>(offset + 37, 2, K::Text, 0, S)};
}

} // namespace ludramek::layout
