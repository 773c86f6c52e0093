/*
 * Keeps the table as one fixed-width text and edits it by position: a value is formatted to its
 * field's exact width, then the item is copied out, that span overwritten and the whole assigned
 * back.
 */
#include "forms/receivables/payment_table.h"

#include "data/record.h"
#include "data/text1252.h"


namespace ludramek {

namespace {

constexpr size_t kAmounts = 800, kTexts = 2100;

// Entries count from 1, so entry 2 has its reference at 8, its amount at 813 and its description
// at 2180.
size_t referenceAt(int n) { return size_t(8 * (n - 1)); }
size_t amountAt(int n) { return kAmounts + size_t(13 * (n - 1)); }
size_t textAt(int n) { return kTexts + size_t(80 * (n - 1)); }

void put(PaymentTable& t, size_t at, std::string_view bytes) {
    std::string whole = t.str();
    whole.replace(at, bytes.size(), bytes);
    t = whole;
}

std::string zoned(const Decimal& v, int width, int decimals) {
    std::string out(size_t(width), '0');
    writeZoned(out.data(), width, decimals, false, v);
    return out;
}

} // namespace

void clearPaymentTable(PaymentTable& t) {
    t = std::string(kAmounts, '0') + std::string(kTexts - kAmounts, '0');
}

void setPaymentEntry(PaymentTable& t, int n, long long referencia, const Decimal& monto, std::string_view descripcion) {
    // An entry outside 1..100 is ignored here; the two readers compute their positions without
    // this check.
    if (n < 1 || n > kPaymentTableEntries) return;
    put(t, referenceAt(n), zoned(Decimal::integer(referencia), 8, 0));
    put(t, amountAt(n), zoned(monto.abs(), 13, 2));
    put(t, textAt(n), padRight(descripcion.substr(0, 30), 80));
}

long long paymentReference(const PaymentTable& t, int n) {
    return readZoned(t.view().substr(referenceAt(n), 8), 0, false).toInt();
}

Decimal paymentAmount(const PaymentTable& t, int n) {
    return readZoned(t.view().substr(amountAt(n), 13), 2, false);
}

} // namespace ludramek
