// The pictures, conversions and stages of the field builders, with the
// amounts the printouts are known by.
#include "data/layouts/facturas_t.h"
#include "forms/documents/document_fields.h"
#include "forms/documents/field_edit.h"
#include "printing/templates/template_params.h"

#include <gtest/gtest.h>

namespace ludramek::documents {
namespace {

namespace FT = layout::FACTURAS_T;

// The text must parse: the result is dereferenced without a check.
Decimal dec(const char* text) { return *Decimal::parse(text); }

TEST(FieldEdit, DocumentAmountsCutToNineIntegerDigits) {
    struct Case {
        std::string got, expected;
    };
    // The three cases cover a dropped minus sign, integer digits that are all zero and print as
    // blanks (0.50 gives ".50"), and a tenth integer digit, where 1234567890.12 loses its leading
    // 1.
    const Case cases[] = {
        {unsignedAmountText(dec("-32.83")), "         32.83 "},
        {paymentAmountText(dec("0.50")), "Bs            .50"},
        {paymentAmountText(dec("1234567890.12")), "Bs 234,567,890.12"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.expected);
}

TEST(FieldEdit, SummaryLinesEndTheirAmountAtPosition46) {
    // "TOTAL" takes 5 positions, the blanks 31 and "Bs 1234,50" 10, which makes 46; four blanks
    // then fill the line to 50.
    EXPECT_EQ(summaryLine("TOTAL", dec("1234.50")), "TOTAL" + std::string(31, ' ') + "Bs 1234,50    ");
    EXPECT_EQ(summaryLine("TOTAL", dec("0.05")), "TOTAL" + std::string(34, ' ') + "Bs 0,05    ");
    EXPECT_EQ(summaryLine("TOTAL", dec("7.00")).substr(39), "Bs 7,00    ");
    // Of the ten integer digits the last nine are all zero, and the line is expected to carry no
    // amount at all.
    EXPECT_EQ(summaryLine("TOTAL", dec("1000000000.00")), "TOTAL" + std::string(45, ' '));
}

// Entries 1 cash, 2 cheque, 3 debit card, 4 currency 1 with IGTF, a zero
// entry that takes no slot, 6 currency 2 with IGTF; total 185.00.
TEST(DocumentPayments, NumberTheirLinesByTheEntriesWithAnAmount) {
    Record h(FT::def);
    h.setNum(FT::TOTAL, dec("185.00"));
    h.setNum(FT::TOTAL_PAGOS, dec("185.00"));
    const struct {
        int kind;
        const char* amount;
        const char* igtfRate;
        const char* igtf;
    } entries[] = {{1, "100.00", "0", "0"}, {2, "50.00", "0", "0"}, {3, "20.00", "0", "0"},
                   {7, "10.00", "3.00", "0.30"}, {1, "0", "0", "0"}, {8, "5.00", "3.00", "0.15"}};
    // Entries are stored by their own index, the zero one included, so that the builder has a gap
    // to close up.
    for (size_t e = 0; e < std::size(entries); ++e) {
        h.setNum(FT::PAGO.TIPO[e], entries[e].kind);
        h.setNum(FT::PAGO.MONTO[e], dec(entries[e].amount));
        h.setNum(FT::PAGO.PORCENTAJE_IGTF[e], dec(entries[e].igtfRate));
        h.setNum(FT::PAGO.MONTO_IGTF[e], dec(entries[e].igtf));
    }
    printing::FieldTable f(printing::kDocumentParams);
    const Record box;
    const DocumentInput in{kCurrentDocumentRules, h, FT::def, box, "0100000001"};
    EXPECT_EQ(documentPaymentFields(in, f), 5);
    auto field = [&](int n) { return std::string(f.field(n).substr(0, 20)); };
    EXPECT_EQ(field(70), "DIVISAS             ");
    EXPECT_EQ(field(71), "EF/   TD/CH/   OI   ");
    // The cheque and the second currency entry keep their slots under NOSEIMPRIME with a blank
    // amount. The sixth entry lands in the fifth slot, because the zero entry before it takes
    // none.
    const char* names[] = {"EFECTIVO", "NOSEIMPRIME", "TARJETA DEBITO", "DIVISAS", "NOSEIMPRIME"};
    const char* amounts[] = {"Bs         100.00", "", "Bs          20.00", "Bs          10.00", ""};
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(f.field(90 + k).substr(0, 20), std::string(names[k]) + std::string(20 - strlen(names[k]), ' '));
        EXPECT_EQ(f.field(85 + k).substr(0, 17), std::string(amounts[k]) + std::string(17 - strlen(amounts[k]), ' '));
    }
    // The IGTF of both currency entries is summed, 0.30 + 0.15 = 0.45, and the next field adds it
    // to the total: 185.00 + 0.45 = 185.45.
    EXPECT_EQ(f.field(95).substr(0, 15), "          0.45 ");
    EXPECT_EQ(f.field(96).substr(0, 15), "        185.45 ");

    // Nothing received: no entry is looked at.
    h.setNum(FT::TOTAL_PAGOS, dec("0"));
    // Without clearing, texts of the first run could remain and hide a field that the second run
    // leaves unset.
    f.clear();
    EXPECT_EQ(documentPaymentFields(in, f), 0);
    EXPECT_EQ(f.field(90).substr(0, 11), "NOSEIMPRIME");
    EXPECT_EQ(f.field(71), std::string(50, ' '));
    EXPECT_EQ(f.field(95).substr(0, 15), "          0.00 ");
    // The total still prints when no payment lines do, here with no IGTF added.
    EXPECT_EQ(f.field(96).substr(0, 15), "        185.00 ");
}

} // namespace
} // namespace ludramek::documents
