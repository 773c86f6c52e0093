/*
 * Turns one fiscal document into the text fields that a family's print templates and printer
 * commands use. A builder made for a single call blanks the table, picks the lines that print, and
 * checks the item count, prices and VAT rates. Only then does it write the header, customer,
 * payment and item fields, so a refused document leaves a blank table. The family's row decides
 * which optional fields exist and how an item is laid out. Header fields are written before
 * payment fields, and some numbers are shared, so the later write stays.
 */
#include "printing/fiscal/fiscal_fields.h"

#include "data/layouts/cajas.h"
#include "data/layouts/clientes.h"
#include "data/layouts/empresas.h"
#include "data/layouts/facturas_r.h"
#include "data/layouts/facturas_t.h"
#include "data/layouts/impresoras.h"
#include "data/layouts/tasasiva.h"
#include "data/layouts/usuarios.h"
#include "data/picture.h"
#include "data/text1252.h"
#include "printing/fiscal/fiscal_format.h"
#include "printing/templates/printed_values.h"

#include <array>

namespace ludramek::printing::fiscal {

namespace {

namespace C = layout::CAJAS;
namespace E = layout::EMPRESAS;
namespace R = layout::FACTURAS_R;
namespace T = layout::FACTURAS_T;

// Customer data goes to the printer as typed text only: a control byte
// (below 32, or 127) becomes a blank, so it cannot act as a printer command.
std::string printable(std::string_view text) {
    std::string out(text);
    // The cast matters where char is signed: bytes from 128 up, such as accented letters, would
    // otherwise compare as negative and be blanked. One byte is replaced by one blank, so the
    // length and later cut positions don't change.
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 32 || c == 127) c = ' ';
    return out;
}

std::string part(const Record& r, const Field& f) { return printable(r.text(f)); }
// Tolerates short text: a start at or past the end gives an empty view, where substr alone throws
// once the start is past the end. The result points into the caller's text and must not outlive
// it.
std::string_view cut(std::string_view s, size_t from, size_t n) {
    return from >= s.size() ? std::string_view() : s.substr(from, n);
}

// A payment kind: its label (field 070), its mark in field 071 and the field
// of its amount (0: none).
struct PaymentKind { std::string_view label, mark; int markAt, amountField; std::string_view shortText; };
// Indexed by payment kind minus 1, so the order of the rows is part of the data. markAt is a
// 1-based position in the 17 characters of field 071: EF/ takes 1-3, TC/ 4-6, TD/ 7-9, CH/ 10-12,
// BO/ 13-15 and OT 16-17. Kinds 7 and 8 share position 7 and amount field 69 with debit cards, so
// the last of them paid is what shows there.
constexpr std::array<PaymentKind, 8> kPaymentKinds{{
    {"EFECTIVO", "EF/", 1, 67, "EFECTIVO"},
    {"CHEQUES", "CH/", 10, 68, "CHEQUE"},
    {"TARJETA DEBITO", "TD/", 7, 69, "DEBITO"},
    {"TARJETA CREDITO", "TC/", 4, 81, "CREDITO"},
    {"BONOS", "BO/", 13, 0, "BONOS"},
    {"OTROS", "OT", 16, 0, "OTROS"},
    {"DIVISAS", "DI/", 7, 69, ""},
    {"DIVISAS2", "DI/", 7, 69, ""},
}};

class Builder {
public:
    Builder(const FamilyRow& row, const FiscalDocument& doc, FieldTable& fields)
        : row_(row), doc_(doc), f_(fields), h_(doc.header) {}

    // The order is the contract: clear, count, check, then write. Both refusals come before
    // header(), so they leave only blanks.
    BuiltFields build() {
        f_.clear();
        BuiltFields out;
        out.linesPerItem = int(doc_.cashBox.num(C::LINEAS_RENGLONES).toInt());
        const std::vector<const Record*> printed = printedLines();
        const bool service = hasServiceItem();
        // The service charge takes an item block of its own after the last line, so it counts
        // against the capacity too.
        out.items = int(printed.size()) + (service ? 1 : 0);
        if (out.items > f_.itemCapacity()) return refuse(out, kTooManyItems);
        if (std::string why = checkLines(printed, service); !why.empty()) return refuse(out, why);

        header();
        customer();
        payments();
        // Each item owns ten field numbers: the first writes 101 to 109, the second 111 to 119,
        // and so on. base ends at the block after the last printed line, which is where the
        // service item goes.
        int base = 100;
        for (const Record* line : printed) {
            item(*line, base, out);
            base += 10;
        }
        if (service) serviceItem(base);
        return out;
    }

private:
    static BuiltFields refuse(BuiltFields out, std::string_view why) {
        out.refused = std::string(why);
        return out;
    }
    std::string amount(const Decimal& v) const { return printedAmount(v, row_.amountWidth == 18 ? AmountWidth::Wide : AmountWidth::Normal); }
    Decimal num(const Field& field) const { return h_.num(field); }

    // The lines that print: a zero-price line is left out when the station's
    // cash box says so (all of them, or those of a marked group).
    std::vector<const Record*> printedLines() const {
        // The two options work in opposite senses: 291 leaves out zero-price lines when it is 1,
        // while 163 leaves out the marked ones when it is 0. The pointers returned refer to
        // doc_.lines, so the document must stay unchanged while they are used.
        const bool skipZero = doc_.station.sw(C::OPCION_IMPRESION_291) == 1;
        const bool skipGroup = doc_.station.sw(C::OPCION_163) == 0;
        std::vector<const Record*> out;
        for (const Record& line : doc_.lines) {
            const bool zero = line.num(R::PRECIO).isZero();
            if (zero && (skipZero || (skipGroup && line.sw(R::MARCA_GRUPO) == 1))) continue;
            out.push_back(&line);
        }
        return out;
    }

    bool hasServiceItem() const {
        // Needs a charge above zero on a family that prints it. Option 255 of the document's own
        // cash box suppresses it only for rows with serviceOption255.
        return row_.serviceItem && num(T::MONTO_PORCENTAJE) > Decimal() &&
               !(row_.serviceOption255 && doc_.cashBox.sw(C::OPCION_FISCAL_255) == 1);
    }

    // Whole digits of a price that the printer's command holds.
    int priceWholeDigits() const {
        // The 13-digit amount has its whole digits in positions 1 to 11, so a window starting at 4
        // holds 12 - 4 = 8 of them, one starting at 3 holds 9, and one starting at 2 holds 10.
        switch (row_.items) {
        case ItemStyle::TaxCharacter: return 12 - priceStart(row_, doc_.printer);
        case ItemStyle::TaxDigit:
        case ItemStyle::Pieces: return 8;
        case ItemStyle::Separate: return 11;
        }
        return 11;
    }

    // Stops at the first problem and returns its message, or "" when all lines fit. It has to run
    // before item(), because digits() drops the leading digits that don't fit: a price too long
    // for the window would print as a smaller, plausible one.
    std::string checkLines(const std::vector<const Record*>& printed, bool service) const {
        const int whole = priceWholeDigits();
        for (const Record* line : printed) {
            if (exceeds(line->num(R::PRECIO), whole)) return std::string(kPriceTooLarge);
            // Pieces sends the quantity with four whole digits, so it is checked as well; the
            // refusal uses the price message.
            if (row_.items == ItemStyle::Pieces && exceeds(line->num(R::CANTIDAD), 4))
                return std::string(kPriceTooLarge);
            // A code of 0 means no rate matched and would put a zero byte at the head of the
            // command. A blank is a valid code and passes.
            if (usesTaxCode() && taxCode(line->num(R::TASA_IVA)) == 0) return std::string(kUnknownRate);
        }
        if (service && exceeds(num(T::MONTO_PORCENTAJE), whole)) return std::string(kPriceTooLarge);
        return {};
    }

    bool usesTaxCode() const { return row_.items == ItemStyle::TaxCharacter || row_.items == ItemStyle::TaxDigit; }

    // The VAT characters of this document's item commands (the row's).
    const TaxCharacters& taxCharacters() const { return doc_.creditNote ? row_.creditTax : row_.invoiceTax; }

    // The line's tax character: the last of the four tests that holds
    // (rate 1, zero, rate 3, rate 2); 0 when none does.
    char taxCode(const Decimal& rate) const {
        namespace I = layout::TASASIVA;
        // The tests are deliberately not chained with else: each match replaces the one before it.
        // When rates 3 and 2 are equal, a line at that rate gets the character of rate 2.
        const TaxCharacters& t = taxCharacters();
        char code = 0;
        if (rate == doc_.rates.num(I::TASA_1)) code = t.rate1;
        if (rate.isZero()) code = t.exempt;
        if (rate == doc_.rates.num(I::TASA_3)) code = t.rate3;
        if (rate == doc_.rates.num(I::TASA_2)) code = t.rate2;
        return code;
    }

    // Ten price digits of a 13-digit amount, from the row's start position.
    std::string priceDigits(const Decimal& amount) const {
        // For 12.50 the 13 digits are 0000000001250. Start 4 gives 0000001250, start 3 gives
        // 0000000125 without the last cent digit, and start 2 gives 0000000012 without cents.
        return digits(amount, 11, 2).substr(size_t(priceStart(row_, doc_.printer) - 1), 10);
    }

    void header() {
        // The reference is cut by position: two characters of cash box, then eight of number.
        // Characters 9 and 10, the end of the number, go to fields 44 and 48. A short reference
        // leaves the missing pieces empty.
        const std::string_view ref = doc_.referencia;
        f_.set(1, doc_.user.text(layout::USUARIOS::NOMBRE));
        f_.set(2, showDate(h_.text(T::FECHA), '-'));
        f_.set(3, doc_.company.text(E::CODIGO));
        f_.set(4, doc_.company.text(E::NOMBRE));
        f_.set(5, h_.text(T::MESA));
        f_.set(6, doc_.tableName);
        f_.set(7, h_.text(T::MESONERO));
        f_.set(8, doc_.waiterName);
        f_.set(9, cut(ref, 0, 2));
        f_.set(10, cut(ref, 2, 8));
        f_.set(11, std::string(cut(ref, 0, 2)) + "-" + std::string(cut(ref, 2, 8)));
        f_.set(30, printedWhole(num(T::PORCENTAJE_SERVICIO)));
        f_.set(31, amount(num(T::SUBTOTAL)));
        // The digit form is a zero and nine digits, ten characters without a decimal mark: 2.25
        // becomes 0000000225.
        f_.set(32, row_.serviceAmountDigits ? "0" + digits(num(T::MONTO_PORCENTAJE), 7, 2)
                                            : amount(num(T::MONTO_PORCENTAJE)));
        f_.set(33, row_.taxTextTotal ? digits(num(T::TOTAL), 11, 2) : amount(num(T::TOTAL)));
        const Decimal adjustment = doc_.company.num(E::AJUSTE_REFERENCIAL);
        // Field 82 is made positive with abs(), while field 49 below keeps its sign. With the
        // company's switch off it shows zero and not a blank.
        if (row_.referenceAmount) {
            const bool used = doc_.company.sw(E::USA_VALOR_REFERENCIAL) == 1;
            const Decimal reference =
                used ? convertedAmount(num(T::TOTAL), {.divisor = doc_.company.num(E::VALOR_REFERENCIAL),
                                                       .adjustment = adjustment})
                           .abs()
                     : Decimal(0, 2);
            f_.set(82, amount(reference));
        }
        f_.set(35, showTime(h_.text(T::HORA)));
        f_.set(36, doc_.company.text(E::NOMBRE));
        f_.set(38, doc_.company.text(E::DIRECCION));
        f_.set(41, doc_.company.text(E::DIRECCION_2));
        f_.set(42, doc_.company.text(E::RIF));
        f_.set(43, amount(num(T::MONTO_IVA)));
        f_.set(44, cut(ref, 8, 2));
        f_.set(45, amount(num(T::SUBTOTAL) + num(T::MONTO_IVA)));
        f_.set(46, amount(num(T::MONTO_EXENTO)));
        f_.set(48, cut(ref, 8, 2));
        f_.set(49, amount(convertedAmount(num(T::TOTAL), {.divisor = num(T::FACTOR_CAMBIO_1), .adjustment = adjustment})));
        if (row_.currency2Amount)
            f_.set(13, amount(convertedAmount(num(T::TOTAL), {.divisor = num(T::FACTOR_CAMBIO_1),
                                                              .factor = num(T::FACTOR_CAMBIO_2)})));
        // Runs after the reference amount, so on a credit note the date replaces it in field 82
        // when the row asks for both. Field 80 can in turn be replaced by a payment code in
        // payments().
        if (row_.creditNoteFields && doc_.creditNote) {
            f_.set(80, doc_.printer.text(layout::IMPRESORAS::NOMBRE));
            f_.set(81, cut(h_.text(T::DOCUMENTO), 2, 8));
            f_.set(82, h_.text(T::FECHA));
            const std::string_view hora = h_.text(T::HORA);
            f_.set(83, std::string(cut(hora, 0, 2)) + ":" + std::string(cut(hora, 2, 2)));
        }
        if (row_.dateTimeParts) {
            // The pieces are taken from the end of the date backwards: characters 7-8, 5-6 and
            // 3-4, which for a year-month-day text are the day, the month and the two-digit year.
            const std::string_view fecha = h_.text(T::FECHA), hora = h_.text(T::HORA);
            f_.set(84, cut(fecha, 6, 2));
            f_.set(85, cut(fecha, 4, 2));
            f_.set(86, cut(fecha, 2, 2));
            f_.set(87, cut(hora, 0, 2));
            f_.set(88, cut(hora, 2, 2));
            f_.set(89, cut(hora, 4, 2));
        }
    }

    void customer() {
        if (!doc_.customer) return;   // the customer's fields stay blank
        namespace K = layout::CLIENTES;
        const Record& c = *doc_.customer;
        // Cleaned once and reused, so the whole name in field 51 and its two halves in 76 and 77
        // agree.
        const std::string name = printable(c.text(K::NOMBRE));
        f_.set(50, printable(c.text(K::RIF)));
        f_.set(51, name);
        f_.set(54, part(c, K::CEDULA));
        const std::string address = part(c, K::DIRECCION);
        // With a split of n, fields 56 and 57 take n characters each and anything past 2n is
        // dropped. Without a split the whole address goes to 56 and 57 stays blank.
        if (row_.customerAddressSplit > 0) {
            const size_t n = size_t(row_.customerAddressSplit);
            f_.set(56, cut(address, 0, n));
            f_.set(57, cut(address, n, n));
        } else {
            f_.set(56, address);
        }
        f_.set(59, part(c, K::TELEFONO));
        f_.set(60, part(c, K::DATO_ADICIONAL1));
        f_.set(62, part(c, K::DATO_ADICIONAL2));
        // A positive split is fixed by the row, zero means no halves, and a negative one asks for
        // the company's width. That width must be 1 to 50, else 40 is used, which also keeps 50 -
        // split from going negative and turning into a huge size_t. A width of 30 leaves up to 20
        // characters for field 77.
        int split = row_.customerNameSplit;
        if (split < 0) {
            split = int(doc_.company.num(E::ANCHO_BMC).toInt());
            if (split < 1 || split > 50) split = 40;
        }
        if (split > 0) {
            f_.set(76, cut(name, 0, size_t(split)));
            f_.set(77, cut(name, size_t(split), size_t(50 - split)));
        }
    }

    void payments() {
        if (row_.payments == PaymentStyle::None) return;
        // When the header's payment total is zero, the entries are not read by the two loops that
        // use this flag, whatever they hold.
        const bool anyPaid = !num(T::TOTAL_PAGOS).isZero();
        const bool account = h_.text(T::ESTADO) == "P";
        // This style writes only field 70. Each paid entry overwrites it, so the last one with a
        // kind from 1 to 6 is shown.
        if (row_.payments == PaymentStyle::KindText) {
            for (int i = 0; anyPaid && i < layout::kPaymentEntries; ++i) {
                const long long kind = h_.num(T::PAGO.TIPO[size_t(i)]).toInt();
                if (kind >= 1 && kind <= 6 && h_.num(T::PAGO.MONTO[size_t(i)]) > Decimal())
                    f_.set(70, kPaymentKinds[size_t(kind - 1)].shortText);
            }
            return;
        }
        std::string marks(17, ' ');
        bool marked = false;
        // Commands fill fields from 90 on without gaps, because next advances only for entries
        // with a positive amount.
        int next = 90;
        for (int i = 0; anyPaid && i < layout::kPaymentEntries; ++i) {
            const Decimal paid = h_.num(T::PAGO.MONTO[size_t(i)]);
            if (!(paid > Decimal())) continue;
            const long long kind = h_.num(T::PAGO.TIPO[size_t(i)]).toInt();
            // An unknown kind keeps three blanks in place of "2" and its code, so with a
            // two-character code the twelve amount digits start in the same column. Kind 1 with
            // code 01 and 50.00 gives 201000000005000.
            std::string command = "   ";
            if (kind >= 1 && kind <= 8) {
                const PaymentKind& k = kPaymentKinds[size_t(kind - 1)];
                f_.set(70, k.label);
                marks.replace(size_t(k.markAt - 1), k.mark.size(), k.mark);
                marked = true;
                if (k.amountField) f_.set(k.amountField, amount(paid));
                command = "2" + std::string(h_.text(T::PAGO.CODIGO_FISCAL[size_t(i)]));
            }
            f_.set(next++, command + digits(paid, 10, 2));
        }
        // An account sale with nothing paid still needs a payment command, so one is made for the
        // whole total with the cash box's own code.
        if (!anyPaid && account)
            f_.set(90, "2" + std::string(doc_.cashBox.text(C::OPCION_FISCAL_295)) + digits(num(T::TOTAL), 10, 2));
        if (marked) f_.set(71, marks);
        f_.set(75, account ? "102" : "101");
        if (!row_.paymentCodes) return;
        // The code comes from the entry's position, not its kind: an amount in the second entry
        // gives 102. The last non-zero entry stays, and an account sale then replaces it with 107.
        for (int i = 0; i < 6; ++i)
            if (!h_.num(T::PAGO.MONTO[size_t(i)]).isZero()) f_.set(80, "10" + std::to_string(i + 1));
        if (account) {
            f_.set(80, "107");
            f_.set(70, "CREDITO");
            f_.set(71, "CREDITO");
        }
    }

    // Switch 0 prints the quantity without decimals. Otherwise Separate shows three decimals after
    // a comma and the other styles use the two-decimal form.
    std::string quantityField(const Decimal& qty) const {
        if (doc_.cashBox.sw(C::CANTIDAD_CON_DECIMALES) == 0) return printedWhole(qty);
        if (row_.items == ItemStyle::Separate) return editNumber(qty, "ZZZZ9,999", DecimalMark::Comma);
        return printedQuantity(qty, QuantityForm::TwoDecimals);
    }

    // Writes the fields common to all styles, then those whose form depends on the row. Only the
    // two tax styles build a whole command in base + 1. checkLines() must have passed, since
    // nothing here tests the width of a price or a missing tax code.
    void item(const Record& line, int base, BuiltFields& out) {
        const Decimal price = line.num(R::PRECIO), qty = line.num(R::CANTIDAD), rate = line.num(R::TASA_IVA);
        const Decimal priceVat = line.num(R::PRECIO_IVA);
        const std::string_view description = line.text(R::DESCRIPCION);
        f_.set(base + 2, line.text(R::PRODUCTO));
        f_.set(base + 3, description);
        f_.set(base + 6, amount(line.num(R::SUBTOTAL)));
        f_.set(base + 7, amount(priceVat));
        switch (row_.items) {
        case ItemStyle::TaxCharacter: {
            // One tax character, ten price digits, eight quantity digits and 35 of description
            // make 54 characters. At 12.50, a quantity of 2.500 starts with the tax character and
            // 000000125000002500. A credit note puts "d" in front.
            const std::string command = std::string(1, taxCode(rate)) + priceDigits(price) + digits(qty, 5, 3) +
                                        padRight(cut(description, 0, 35), 35);
            f_.set(base + 1, doc_.creditNote ? "d" + command : command);
            f_.set(base + 4, quantityField(qty));
            f_.set(base + 5, amount(price));
            f_.set(base + 8, line.text(R::DESCRIPCION_2));
            f_.set(base + 9, amount(rate));
            break;
        }
        case ItemStyle::TaxDigit:
            // The price is always eight whole digits and two decimals here; the printer's
            // sub-model plays no part.
            f_.set(base + 1, std::string(1, taxCode(rate)) + digits(price, 8, 2) + digits(qty, 5, 3) +
                                 padRight(cut(description, 0, 29), 29));
            f_.set(base + 4, quantityField(qty));
            f_.set(base + 5, amount(price));
            // Cut, not rounded: 1.500 at 1.45 is 2.175 and gives 2.17.
            f_.set(base + 8, amount((qty * priceVat).truncated(2)));
            f_.set(base + 9, amount(rate));
            break;
        case ItemStyle::Pieces:
            f_.set(base + 4, digits(qty, 4, 3));
            f_.set(base + 5, digits(price, 8, 2));
            // Four digits without a mark, so 16.00 is sent as 1600; a rate of zero or less is sent
            // as 0000.
            f_.set(base + 8, rate > Decimal() ? digits(rate, 2, 2) : std::string("0000"));
            f_.set(base + 9, amount(rate));
            break;
        case ItemStyle::Separate: {
            f_.set(base + 4, quantityField(qty));
            f_.set(base + 5, editNumber(price, "ZZZZZZZZZZ9,99", DecimalMark::Comma));
            f_.set(base + 8, amount((qty * priceVat).truncated(2)));
            // Puts the decimal comma into the four digits: 1600 becomes 16,00.
            const std::string r = digits(rate, 2, 2);
            f_.set(base + 9, r.substr(0, 2) + "," + r.substr(2));
            break;
        }
        }
        // One printed line with a blank second description sets the value for the whole document,
        // and no later line raises it again.
        if (row_.blankSecondDescriptionOneLine && trimRight(line.text(R::DESCRIPCION_2)).empty())
            out.linesPerItem = 1;
    }

    // Uses the same layout as item() for each style, with the exempt character or a zero rate,
    // because the charge is written as untaxed.
    void serviceItem(int base) {
        const Decimal charge = num(T::MONTO_PORCENTAJE);
        // A quantity of 1.000 as five whole digits and three decimals, the form digits(qty, 5, 3)
        // gives.
        const std::string one = "00001000";
        switch (row_.items) {
        case ItemStyle::TaxCharacter: {
            const std::string command =
                std::string(1, taxCharacters().exempt) + priceDigits(charge) + one + padRight("SERVICIO", 35);
            f_.set(base + 1, doc_.creditNote ? "d" + command : command);
            break;
        }
        case ItemStyle::TaxDigit:
            f_.set(base + 1, std::string(1, taxCharacters().exempt) + digits(charge, 8, 2) + one + padRight("SERVICIO", 29));
            break;
        case ItemStyle::Separate:
            f_.set(base + 2, "SER");
            f_.set(base + 3, "SERVICIO");
            f_.set(base + 4, doc_.cashBox.sw(C::CANTIDAD_CON_DECIMALES) == 0 ? printedWhole(Decimal::integer(1))
                                                                             : std::string("1,000"));
            f_.set(base + 5, editNumber(charge, "ZZZZZZZZZZ9,99", DecimalMark::Comma));
            f_.set(base + 9, "00,00");
            break;
        case ItemStyle::Pieces:
            break;
        }
    }

    // References only: the row, document and table belong to the caller and must outlive the
    // builder. h_ is the document's header under a short name.
    const FamilyRow& row_;
    const FiscalDocument& doc_;
    FieldTable& f_;
    const Record& h_;
};

} // namespace

int priceStart(const FamilyRow& row, const Record& printer) {
    if (!row.priceWindowBySubmodel) return 4;
    // A printer record without bytes has no sub-model to read and takes the default window, as
    // does any sub-model other than 11 and 12.
    const std::string_view sub = printer.bytes().empty() ? std::string_view() : printer.text(layout::IMPRESORAS::SUBMODELO);
    if (sub == "11") return 3;
    if (sub == "12") return 2;
    return 4;
}

BuiltFields buildFields(const FamilyRow& row, const FiscalDocument& doc, FieldTable& fields) {
    return Builder(row, doc, fields).build();
}

} // namespace ludramek::printing::fiscal
