// The payment screen's boxes around its totals: what the cashier typed is
// read and kept as typed, a currency amount comes back in local currency,
// a refused or cleared payment leaves its box empty.
#include "forms/payment/payment_boxes.h"

#include "data/layouts/facturas_t.h"

#include <gtest/gtest.h>

namespace ludramek {
namespace {

namespace FT = layout::FACTURAS_T;

Decimal m(const char* text) { return *Decimal::parse(text); }

Record header(const char* total, std::vector<int> kinds) {
    Record h(FT::def);
    h.setNum(FT::TOTAL, m(total));
    for (size_t i = 0; i < kinds.size(); ++i) h.setNum(FT::PAGO.TIPO[i], kinds[i]);
    return h;
}

TEST(PaymentBoxes, TypedTextsStayConvertedOnesShowTheLocalAmountRefusedOnesEmpty) {
    Record h = header("1000.00", {4, 7, 8});
    std::vector<std::string> boxes{"1.00", "20", "3000000000"};
    CurrencySlots currency{.divisa1 = 2, .divisa2 = 3, .manual1 = true, .manual2 = true};
    const PaymentRates rates{.factor1 = m("36.50"), .factor2 = m("0.01")};
    const PaymentFigures f = totalizeBoxes(h, invoiceDocument(), boxes, currency, rates);
    EXPECT_EQ(boxes, (std::vector<std::string>{"1.00", "730,00", ""}));
    EXPECT_EQ(f.refusedSlot, 3);
    EXPECT_EQ(f.recibido, m("830.00"));   // "1.00" is a hundred: points are ignored
}

// Cash alone over the total empties every other box, also one that read 0.
TEST(PaymentBoxes, CashAloneEmptiesEveryOtherBox) {
    Record h = header("100.00", {4, 1, 3});
    std::vector<std::string> boxes{"abc", "150", "20"};
    CurrencySlots currency;
    const PaymentFigures f = totalizeBoxes(h, invoiceDocument(), boxes, currency, PaymentRates{});
    EXPECT_EQ(boxes, (std::vector<std::string>{"", "150", ""}));
    EXPECT_EQ(f.vuelto, m("50.00"));
}

} // namespace
} // namespace ludramek
