/*
 * Runs the field builder on variations of a sample document and compares single fields with the
 * exact text expected, chiefly for the Bixolon, Bmc, PP9, DT230 and Epson rows. Most tests change
 * one or two values of the sample, build through a small helper and read back trimmed fields. One
 * test builds twice into the same table to show that it is blanked in between. The last one checks
 * the digit functions on which the widths and refusals rest.
 */
#include "printing/fiscal/fiscal_fields.h"

#include "printing/fiscal/fiscal_format.h"
#include "printing/fiscal/testing/sample_document.h"

#include <gtest/gtest.h>

using namespace ludramek;
using namespace ludramek::printing;
using namespace ludramek::printing::fiscal;
using namespace ludramek::printing::fiscal::testing;
namespace T = ludramek::layout::FACTURAS_T;
namespace C = ludramek::layout::CAJAS;

namespace {

// Builds in its constructor, with a fresh table of the family's own width, so each instance stands
// for one document and holds both the fields and the result.
struct Built {
    explicit Built(Family f, const FiscalDocument& doc) : fields(kFieldCount, family(f).fieldWidth) {
        result = buildFields(family(f), doc, fields);
    }
    std::string field(int n) const {
        // For an all-blank field find_last_not_of returns npos, and npos + 1 wraps to 0, which
        // gives an empty string.
        std::string s(fields.field(n));
        return s.substr(0, s.find_last_not_of(' ') + 1);
    }
    // Without the blanks on either side.
    std::string shown(int n) const {
        const std::string s = field(n);
        // On an empty string find_first_not_of returns npos; the min brings it back to the size,
        // so substr doesn't throw.
        return s.substr(std::min(s.size(), s.find_first_not_of(' ')));
    }
    FieldTable fields;
    BuiltFields result;
};

// Entries count from 0. The payment total is not touched, so the test must set TOTAL_PAGOS itself,
// or the builder skips the payment commands.
void pay(FiscalDocument& d, int entry, int kind, const char* amount, const char* code) {
    d.header.setNum(T::PAGO.TIPO[size_t(entry)], kind);
    d.header.setNum(T::PAGO.MONTO[size_t(entry)], dec(amount));
    d.header.setText(T::PAGO.CODIGO_FISCAL[size_t(entry)], code);
}

FiscalDocument unpaid() {
    FiscalDocument d = sampleDocument();
    for (int i = 0; i < 2; ++i) pay(d, i, 0, "0", "  ");
    d.header.setNum(T::TOTAL_PAGOS, dec("0"));
    return d;
}

} // namespace

// Two payments of different kinds show which fields add up and which keep the last entry: the
// commands and marks hold both, the label only the card.
TEST(FiscalFields, PaymentsBecomeCommandsLabelsAndCodes) {
    FiscalDocument d = unpaid();
    pay(d, 0, 1, "50.00", "01");
    pay(d, 1, 4, "30.00", "04");
    d.header.setNum(T::TOTAL_PAGOS, dec("80.00"));
    const Built b(Family::Bixolon, d);
    EXPECT_EQ(b.field(90), "201000000005000");
    EXPECT_EQ(b.field(91), "204000000003000");
    EXPECT_EQ(b.field(92), "");
    EXPECT_EQ(b.field(70), "TARJETA CREDITO");
    EXPECT_EQ(b.field(71), "EF/TC/");
    // The amount ends in a blank, the place where a negative one shows its minus sign.
    EXPECT_EQ(std::string(b.fields.field(67)).substr(0, 15), "         50.00 ");
    EXPECT_EQ(b.shown(81), "30.00");
    // 102 stands for the second entry; the kind of that entry is 4.
    EXPECT_EQ(b.field(80), "102");
    EXPECT_EQ(b.field(75), "101");
    // PP9 writes no payment code.
    EXPECT_EQ(Built(Family::PP9, d).field(80), "");
    // An account sale without payments: one command for the total.
    FiscalDocument account = unpaid();
    account.header.setText(T::ESTADO, "P");
    const Built a(Family::DT230, account);
    // The "2", the cash box's code 05 and the total of 27.95 as twelve digits.
    EXPECT_EQ(a.field(90), "205000000002795");
    EXPECT_EQ(a.field(80), "107");
    EXPECT_EQ(a.field(70), "CREDITO");
    EXPECT_EQ(a.field(71), "CREDITO");
    EXPECT_EQ(a.field(75), "102");
}

TEST(FiscalFields, NothingOfAnEarlierDocumentStays) {
    const FiscalDocument paid = sampleDocument();
    FieldTable fields(kFieldCount, 60);
    buildFields(family(Family::Bixolon), paid, fields);
    // Makes sure the first document really filled field 91; without that, finding it blank
    // afterwards would prove nothing.
    ASSERT_FALSE(fields.field(91).starts_with(' '));
    FiscalDocument next = unpaid();
    next.header.setNum(T::MONTO_PORCENTAJE, dec("0"));
    next.customer.reset();
    buildFields(family(Family::Bixolon), next, fields);
    // Covers customer, payment and service fields. The whole width of 60 is compared, so leftover
    // characters anywhere in a field would show.
    for (int n : {50, 51, 67, 69, 70, 71, 90, 91, 121, 122, 131})
        EXPECT_EQ(fields.field(n), std::string(60, ' ')) << n;
}

TEST(FiscalFields, PriceWindowsBySubModel) {
    FiscalDocument d = sampleDocument();
    d.lines = {sampleLine(1, "P01", "PIZZA", "2.500", "12.50", "16.00", "X")};
    // After the tax character come ten price digits and the quantity 00002500. For 12.50 the price
    // part loses its last digit with sub-model 11 and both cents with 12; 13 behaves like no
    // sub-model. PP9 keeps the default window throughout.
    const struct { const char* submodel; const char* command; } cases[] = {
        {"  ", "!000000125000002500"}, {"11", "!000000012500002500"}, {"12", "!000000001200002500"},
        {"13", "!000000125000002500"},
    };
    for (const auto& c : cases) {
        d.printer.setText(layout::IMPRESORAS::SUBMODELO, c.submodel);
        EXPECT_EQ(Built(Family::Bixolon, d).field(101).substr(0, 19), c.command) << c.submodel;
        EXPECT_EQ(Built(Family::DT230, d).field(101).substr(0, 19), c.command) << c.submodel;
        EXPECT_EQ(Built(Family::PP9, d).field(101).substr(0, 19), "!000000125000002500") << c.submodel;
    }
}

TEST(FiscalFields, TaxCharactersByRateAndKind) {
    // The sales and credit characters are read from Bixolon commands, the digit from Bmc. The
    // blank for rate 0.00 is a real code, not an empty field.
    const struct { const char* rate; char sales, credit, digit; } cases[] = {
        {"16.00", '!', '1', '1'}, {"0.00", ' ', '0', '0'}, {"31.00", '"', '2', '2'}, {"8.00", '#', '3', '3'},
    };
    for (const auto& c : cases) {
        FiscalDocument d = sampleDocument();
        d.lines = {sampleLine(1, "P01", "PIZZA", "1.000", "1.00", c.rate, "X")};
        EXPECT_EQ(Built(Family::Bixolon, d).field(101)[0], c.sales) << c.rate;
        EXPECT_EQ(Built(Family::Bmc, d).field(101)[0], c.digit) << c.rate;
        d.creditNote = true;
        // On a credit note "d" comes first and the tax character second.
        EXPECT_EQ(Built(Family::Bixolon, d).field(101).substr(0, 2), std::string("d") + c.credit) << c.rate;
    }
    // Two equal rates: the later test wins.
    FiscalDocument same = sampleDocument();
    same.rates.setNum(layout::TASASIVA::TASA_3, dec("8.00"));
    same.lines = {sampleLine(1, "P01", "PIZZA", "1.000", "1.00", "8.00", "X")};
    EXPECT_EQ(Built(Family::Bixolon, same).field(101)[0], '#');
}

TEST(FiscalFields, DocumentsThePrinterCannotTakeAreRefused) {
    FiscalDocument big = sampleDocument();
    big.lines.clear();
    // Fifty lines fill the table exactly, so the sample's service charge makes the document one
    // item too long. Removing the charge lets it through.
    for (int i = 1; i <= 50; ++i) big.lines.push_back(sampleLine(i, "P01", "PIZZA", "1.000", "1.00", "16.00", "X"));
    EXPECT_EQ(Built(Family::Bixolon, big).result.refused, kTooManyItems);   // 50 lines and the service
    big.header.setNum(T::MONTO_PORCENTAJE, dec("0"));
    EXPECT_TRUE(Built(Family::Bixolon, big).result.ok());
    EXPECT_EQ(Built(Family::Bixolon, big).result.items, 50);

    FiscalDocument price = sampleDocument();
    price.lines = {sampleLine(1, "P01", "YATE", "1.000", "123456789.00", "16.00", "X")};
    EXPECT_EQ(Built(Family::PP9, price).result.refused, kPriceTooLarge);
    EXPECT_EQ(Built(Family::Bmc, price).result.refused, kPriceTooLarge);
    // The window then starts at 3 and holds 12 - 3 = 9 whole digits, the length of 123456789.
    price.printer.setText(layout::IMPRESORAS::SUBMODELO, "11");   // nine whole digits fit
    EXPECT_TRUE(Built(Family::Bixolon, price).result.ok());

    FiscalDocument rate = sampleDocument();
    // 12.00 is none of the sample's rates, so a family that sends a tax character has nothing to
    // send for this line.
    rate.lines.push_back(sampleLine(3, "P09", "VINO", "1.000", "5.00", "12.00", "X"));
    EXPECT_EQ(Built(Family::Bixolon, rate).result.refused, kUnknownRate);
    EXPECT_TRUE(Built(Family::Epson, rate).result.ok());   // Epson sends the rate itself
}

TEST(FiscalFields, LinesLeftOutServiceItemAndLinesPerItem) {
    FiscalDocument d = sampleDocument();
    d.lines.insert(d.lines.begin() + 1, sampleLine(2, "C01", "CONTORNO", "1.000", "0.00", "16.00", "X"));
    d.lines[1].setNum(layout::FACTURAS_R::MARCA_GRUPO, 1);
    // Here 0 turns the omission on and 1 turns it off, the reverse of option 291 further down.
    d.station.setNum(C::OPCION_163, 0);
    Built b(Family::Bixolon, d);
    EXPECT_EQ(b.result.items, 3);                        // the marked zero-price line is left out
    // The description starts after 1 tax character, 10 price digits and 8 of quantity, at offset
    // 19. Finding the water in block 111 shows that the omitted line leaves no gap.
    EXPECT_EQ(b.field(111).substr(19, 12), "AGUA MINERAL");
    // The service item: the blank exempt character, 2.25 as ten digits, then one unit.
    EXPECT_EQ(b.field(121).substr(0, 19), " 000000022500001000");
    d.station.setNum(C::OPCION_163, 1);
    EXPECT_EQ(Built(Family::Bixolon, d).result.items, 4);
    d.station.setNum(C::OPCION_IMPRESION_291, 1);        // every zero-price line
    EXPECT_EQ(Built(Family::Bixolon, d).result.items, 3);
    // The cash box's option keeps the service out of PP9 and DT 230 documents only.
    d.cashBox.setNum(C::OPCION_FISCAL_255, 1);
    EXPECT_EQ(Built(Family::PP9, d).result.items, 2);
    EXPECT_EQ(Built(Family::Bixolon, d).result.items, 3);
    EXPECT_EQ(Built(Family::Epson, d).result.items, 2);  // no service item at all

    FiscalDocument two = sampleDocument();
    two.cashBox.setNum(C::LINEAS_RENGLONES, 2);
    EXPECT_EQ(Built(Family::Bixolon, two).result.linesPerItem, 2);
    // Only the second line loses its second description, yet the whole document drops to one line
    // per item. Bmc keeps the cash box's 2.
    two.lines[1].setText(layout::FACTURAS_R::DESCRIPCION_2, "");
    EXPECT_EQ(Built(Family::Bixolon, two).result.linesPerItem, 1);
    EXPECT_EQ(Built(Family::Bmc, two).result.linesPerItem, 2);
}

TEST(FiscalFields, AmountsInOtherUnits) {
    FiscalDocument d = sampleDocument();
    d.header.setNum(T::TOTAL, dec("100.00"));
    const Built b(Family::Bixolon, d);
    EXPECT_EQ(b.shown(82), "2.74");    // 100 / 36.50 = 2.739
    EXPECT_EQ(b.shown(49), "2.74");
    EXPECT_EQ(b.shown(13), "2.52");    // 2.739 x 0.92 = 2.51988
    // The adjustment is added after the division: 2.739 - 5.00 is -2.26 when rounded. Field 49
    // shows the sign behind the number and field 82 drops it.
    d.company.setNum(layout::EMPRESAS::AJUSTE_REFERENCIAL, dec("-5.00"));
    const Built negative(Family::Bixolon, d);
    EXPECT_EQ(negative.shown(49), "2.26-");
    EXPECT_EQ(negative.shown(82), "2.26");
    // A zero exchange factor gives 0.00, even with the adjustment still at -5.00.
    d.header.setNum(T::FACTOR_CAMBIO_1, dec("0"));
    EXPECT_EQ(Built(Family::Bixolon, d).shown(49), "0.00");
    d.company.setNum(layout::EMPRESAS::USA_VALOR_REFERENCIAL, 0);
    EXPECT_EQ(Built(Family::Bmc, d).shown(82), "0.00");
}

TEST(FiscalFields, CustomerNameSplitOfTheBmcFamily) {
    FiscalDocument d = sampleDocument();
    // The name has 49 characters. Split at 30 it leaves 19 for field 77, and at Bixolon's fixed 40
    // it leaves 9, so neither half is cut short.
    d.customer->setText(layout::CLIENTES::NOMBRE, std::string(45, 'A') + "BCDE");
    d.company.setNum(layout::EMPRESAS::ANCHO_BMC, 30);
    const Built bmc(Family::Bmc, d);
    EXPECT_EQ(bmc.field(76), std::string(30, 'A'));
    EXPECT_EQ(bmc.field(77), std::string(15, 'A') + "BCDE");
    const Built bixolon(Family::Bixolon, d);
    EXPECT_EQ(bixolon.field(76), std::string(40, 'A'));
    EXPECT_EQ(bixolon.field(77), std::string(5, 'A') + "BCDE");
    d.company.setNum(layout::EMPRESAS::ANCHO_BMC, 75);   // out of range: 40
    EXPECT_EQ(Built(Family::Bmc, d).field(76), std::string(40, 'A'));
}

TEST(FiscalFields, CustomerDataCarriesNoControlBytes) {
    FiscalDocument d = sampleDocument();
    // The literal is broken after \x1B because a hex escape takes all hex digits that follow, and
    // the E would become part of it. The same goes for the 5 after \x07.
    d.customer->setText(layout::CLIENTES::NOMBRE, "JUAN\x1B" "E\r\nPEREZ");
    d.customer->put(75, "CALLE\x07" "5");
    const Built b(Family::Bixolon, d);
    // The carriage return and line feed become one blank each, hence two blanks before PEREZ.
    EXPECT_EQ(b.field(51), "JUAN E  PEREZ");
    EXPECT_EQ(b.field(76), "JUAN E  PEREZ");
    EXPECT_EQ(b.field(56), "CALLE 5, LOS PALOS GRANDES");
}

TEST(FiscalFormat, Digits) {
    // Digits that don't fit are lost from the left without an error: the leading 1 disappears.
    // This is why the builder checks with exceeds() first.
    EXPECT_EQ(digits(dec("12345.678"), 4, 3), "2345678");
    EXPECT_EQ(digits(dec("50.00"), 10, 2), "000000005000");
    EXPECT_TRUE(exceeds(dec("123456789.00"), 8));
    // Only whole digits count: 99999999.99 has eight and fits, whatever its cents.
    EXPECT_FALSE(exceeds(dec("99999999.99"), 8));
}
