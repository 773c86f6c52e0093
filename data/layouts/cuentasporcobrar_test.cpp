// A receivable movement's bytes: the sign in the amount's last digit, the
// 41-byte payment entries, the keys that order a customer's movements.
#include "data/layouts/cuentasporcobrar.h"

#include <gtest/gtest.h>

namespace ludramek {
namespace {
namespace C = layout::CUENTASPORCOBRAR;

TEST(ReceivableLayout, AmountsCarryTheirSignInTheLastDigit) {
    struct Case {
        const char* amount;
        std::string bytes;
    } cases[] = {
        {"1234.56", "0000000012345F"},
        {"-1234.56", "0000000012345V"},
        {"0", std::string(13, '0') + "\x40"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        Record r = C::emptyMovement();
        r.setNum(C::MONTO, *Decimal::parse(c.amount));
        EXPECT_EQ(r.text(C::MONTO), c.bytes);
        EXPECT_EQ(r.num(C::MONTO), *Decimal::parse(c.amount));
    }
}

TEST(ReceivableLayout, PaymentEntriesAreFortyOneBytesAndTheKeysOrderByDebtThenTime) {
    EXPECT_EQ(C::PAGO_TIPO[9].offset, 233 + 41 * 9);
    EXPECT_EQ(C::PAGO_NUMERO[9].offset + 3, C::TOTAL_RECIBIDO.offset);
    EXPECT_EQ(C::def.field("PAGO-MONTO-10"), &C::PAGO_MONTO[9]);

    // A fresh record area is all zero bytes and reads as zero amounts.
    Record r = C::emptyMovement();
    EXPECT_EQ(r.bytes(), std::string(1671, '\0'));
    EXPECT_EQ(r.num(C::NUMERO_CIERRE), Decimal());

    C::setCliente(r, "J123456789");
    C::setDocumento(r, 123);
    C::setFecha(r, 20260105);
    r.setNum(C::HORA, 19400000);
    r.setText(C::TIPO, "FA");
    r.setNum(C::CAJA, 3);
    r.setNum(C::NUMERO_CIERRE, 0);
    EXPECT_EQ(r.key(0), "J123456789  0000012319400000");
    EXPECT_EQ(r.key(1), "J123456789  0000012320260105");
    EXPECT_EQ(r.key(2), "J123456789  20260105");
    EXPECT_EQ(r.key(3), "J123456789  20260105");
    EXPECT_EQ(r.key(4), "FA20260105");
    EXPECT_EQ(r.key(C::kAltCajaCierre), "030000000020260105");
}

} // namespace
} // namespace ludramek
