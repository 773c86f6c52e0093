// ARREGLO-PAGO: the debts the debt choice hands to the receivables payment
// screen (ReceivablePaymentCall::Request::debts). Three tables of 100 entries in one item: entry i's reference (8
// digits) at 8(i-1), its amount (13 digits, 2 decimals) at 800 + 13(i-1), its
// description (30 characters and 50 blanks) at 2100 + 80(i-1). The payment
// screen pays entry 1 only.
#pragma once
#include "app/calls/receivables.h"
#include "data/decimal.h"

#include <string>
#include <string_view>

namespace ludramek {

using PaymentTable = decltype(ReceivablePaymentCall::Request::debts);

inline constexpr int kPaymentTableEntries = 100;

// LIMPIAARREGLO: every reference 00000000, every amount zero, descriptions blank.
void clearPaymentTable(PaymentTable& t);
// Stores entry `n` (1..100): the amount keeps its low 11 integer digits.
void setPaymentEntry(PaymentTable& t, int n, long long referencia, const Decimal& monto, std::string_view descripcion);

long long paymentReference(const PaymentTable& t, int n);
Decimal paymentAmount(const PaymentTable& t, int n);

} // namespace ludramek
