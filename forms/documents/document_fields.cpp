/*
 * Fills the numbered fields of a printed document from its header record, its lines and the
 * records they refer to. Four stages share one field table and run in a fixed order, because a
 * later one may write a field again: 47 is set from the header and then by the items. The stages
 * take their differences from the rules in the input and do not ask which file the header came
 * from. A failed read ends the build, while a missing customer just leaves its fields as the
 * caller cleared them.
 */
#include "forms/documents/document_fields.h"

#include "app/session.h"
#include "data/layouts/clientes.h"
#include "data/layouts/cajas.h"
#include "data/layouts/empresas.h"
#include "data/layouts/facturas_r.h"
#include "data/layouts/facturas_t.h"
#include "data/picture.h"
#include "data/text1252.h"
#include "forms/documents/common_fields.h"

#include <array>

namespace ludramek::documents {

namespace C = layout::CAJAS;
namespace E = layout::EMPRESAS;
namespace R = layout::FACTURAS_R;
namespace T = layout::FACTURAS_T;
using printing::FieldTable;

namespace {

// Gives an empty view when the text is too short, where a plain substr would throw for a start
// beyond the end.
std::string_view part(std::string_view s, size_t from, size_t n) {
    return from < s.size() ? s.substr(from, n) : std::string_view();
}

// The payment kinds: name (field 070 and the line), summary text and its
// place in field 071, and whether the kind has a payment line.
struct PaymentKind {
    const char* name;
    const char* summary;
    size_t position;   // from 0 in field 071
    bool line;
};
// The index is the stored payment kind less one, so the order of the rows must not change.
// Positions follow another order, and kinds 6 and 7 share position 15, where the later entry
// overwrites the earlier.
constexpr std::array<PaymentKind, 7> kPaymentKinds{{
    {"EFECTIVO", "EF/", 0, true},
    {"CHEQUES", "CH/", 9, false},
    {"TARJETA DEBITO", "TD/", 6, true},
    {"TARJETA CREDITO", "TC/", 3, true},
    {"BONOS", "BO/", 12, false},
    {"OTROS", "OT", 15, false},
    {"DIVISAS", "OI", 15, true},
}};
// Amounts go to 85 to 89 and names to 90 to 94. The summary lines also use 90 to 94, so a row of
// rules can turn on just one of the two.
constexpr int kFirstPaymentLine = 85;
constexpr int kPaymentLines = 5;
constexpr std::string_view kNoPrint = "NOSEIMPRIME";

} // namespace

// The sign is dropped and digits beyond the cents are cut. For 126.00 the digits are 12600, so k
// is 3: "Bs" goes to index 37, "126" to 40 and ",00" to 43. An amount of 0.05 has the single digit
// 5, which becomes "0" and "05". The limit keeps k at nine or less, so "Bs" starts no further left
// than index 31 and a shorter label stays whole.
std::string summaryLine(std::string_view label, const Decimal& amount) {
    std::string line = padRight(label, 46);
    const Decimal a = amount.abs().truncated(2);
    if (a < Decimal(100000000000, 2)) {
        const std::string digits = std::to_string(static_cast<long long>(a.unitsAt(2)));
        const std::string cents = digits.size() >= 2 ? digits.substr(digits.size() - 2) : "0" + digits;
        std::string whole = digits.size() > 2 ? digits.substr(0, digits.size() - 2) : "0";
        const size_t k = whole.size();
        // Positions counted from 1: "Bs" at 41-k, the integer digits from 44-k.
        line.replace(40 - k, 2, "Bs");
        line.replace(43 - k, k, whole);
        line.replace(43, 3, "," + cents);
    }
    return line + "    ";
}

ReadResult documentHeaderFields(Store& store, Session& s, const DocumentInput& in, FieldTable& f,
                                BuiltDocument& out) {
    const Record& h = in.header;
    userAndCompanyFields(f, s);
    f.set(2, showDate(h.text(T::FECHA), '-'));
    TableLookup table;
    const ReadResult read = tableAndWaiterFields(store, f, h.text(T::MESA), h.num(T::MESONERO), table);
    if (read.failed()) return read;
    // The table record is kept for the caller, which takes the number of copies from it. A table
    // that was not found is no failure here.
    out.table = table.table;
    out.tableFound = table.read.found();
    const std::string_view ref = in.reference;
    // Reference 0100001234 gives "01" for the box and "00001234" for the number, and its last two
    // digits "34" go to 44 and 48.
    f.set(9, part(ref, 0, 2));
    f.set(10, part(ref, 2, 8));
    f.set(11, std::string(part(ref, 0, 2)) + "-" + std::string(part(ref, 2, 8)));
    f.set(12, editNumber(readZoned(part(ref, 2, 8), 0, false), "ZZZZZZZZ", DecimalMark::Point));
    f.set(35, showTime(h.text(T::HORA)));
    f.set(44, part(ref, 8, 2));
    f.set(48, part(ref, 8, 2));
    return {};
}

ReadResult documentTotalFields(Store& store, Session& s, const DocumentInput& in, FieldTable& f) {
    const DocumentFieldRules& rules = in.rules;
    const Record& h = in.header;
    const Decimal total = h.num(T::TOTAL);
    f.set(30, printedWhole(h.num(T::PORCENTAJE_SERVICIO)));
    f.set(31, printedAmount(h.num(T::SUBTOTAL)));
    f.set(32, printedAmount(h.num(T::MONTO_PORCENTAJE)));
    f.set(33, printedAmount(total));
    f.set(43, printedAmount(h.num(T::MONTO_IVA)));
    f.set(45, printedAmount(h.num(T::SUBTOTAL) + h.num(T::MONTO_IVA)));
    f.set(47, printedAmount(h.num(T::TASA_IVA_2602)));
    if (rules.currencyFields) {
        f.set(19, printedAmount(h.num(T::DESCUENTO)));
        f.set(20, printedAmount(h.num(T::RECARGO)));
        currencyFields(f, s.regEmpPar, total, h.num(T::FACTOR_CAMBIO_1), h.num(T::FACTOR_CAMBIO_2));
    } else {
        // With currency fields on, 46 is left to the item stage, which must first sum the special
        // product. A row with currencyFields but no specialProduct would leave 46 unset.
        f.set(46, printedAmount(h.num(T::MONTO_EXENTO)));
    }

    const CustomerLookup customer = lookUpCustomer(store, h.text(T::RIF_CLIENTE));
    if (customer.read.failed()) return customer.read;
    if (customer.found) customerFields(f, customer.customer, rules.customerNameField, rules.addressWidth, true);

    if (rules.summaryLines) {
        // The decree rate last chosen on the order screen, two integer digits.
        const std::string rate = editNumber(s.ivaDecreto2602, "99", DecimalMark::Point);
        // The rate overwrites the two digits after the bracket, so a rate of 8 turns "(12,00%)"
        // into "(08,00%)". The offsets 6 and 7 depend on the exact label texts.
        std::string base = summaryLine("BI G (12,00%)", h.num(T::BASE_IMPONIBLE));
        base.replace(6, 2, rate);
        std::string vat = summaryLine("IVA G (12,00%)", h.num(T::MONTO_IVA));
        vat.replace(7, 2, rate);
        f.set(90, summaryLine("EXENTO (E)", h.num(T::MONTO_PORCENTAJE) + h.num(T::MONTO_EXENTO)));
        f.set(91, base);
        f.set(92, vat);
        f.set(93, summaryLine("TOTAL", total));
        f.set(94, summaryLine("EFECTIVO", total));
    }
    return {};
}

// For cash of 100.00 and a cheque of 26.00 with 0.78 of IGTF, field 70 ends as CHEQUES, 71 holds
// EF/ and CH/, 95 gets 0.78, and 96 the total of 126.00 plus that, 126.78. The result is 2, though
// only the cash has a line.
int documentPaymentFields(const DocumentInput& in, FieldTable& f) {
    const DocumentFieldRules& rules = in.rules;
    const Record& h = in.header;
    std::string summary(50, ' ');
    int slot = 0;
    Decimal igtf(0, 2);
    // All five names start with the no-print mark, so a slot without a line of its own keeps it.
    if (rules.paymentLines)
        for (int n = 0; n < kPaymentLines; ++n) f.set(kFirstPaymentLine + kPaymentLines + n, kNoPrint);
    if (!h.num(T::TOTAL_PAGOS).isZero()) {
        for (int i = 0; i < layout::kPaymentEntries; ++i) {
            const size_t e = size_t(i);
            const Decimal amount = h.num(T::PAGO.MONTO[e]);
            if (amount <= Decimal(0, 2)) continue;
            const int kind = h.sw(T::PAGO.TIPO[e]);
            if (kind >= 1 && kind <= rules.lastNamedPaymentKind) {
                const PaymentKind& k = kPaymentKinds[size_t(kind - 1)];
                f.set(70, k.name);
                const std::string_view text = k.summary;
                summary.replace(k.position, text.size(), text);
                if (rules.paymentLines && k.line && slot < kPaymentLines) {
                    f.set(kFirstPaymentLine + kPaymentLines + slot, k.name);
                    f.set(kFirstPaymentLine + slot, paymentAmountText(amount));
                }
            }
            if (!rules.paymentLines) continue;
            if (!h.num(T::PAGO.PORCENTAJE_IGTF[e]).isZero())
                igtf = (igtf + h.num(T::PAGO.MONTO_IGTF[e])).fitted(10, 2);
            // A slot is used up even by a kind that prints no line, which leaves a gap, and the
            // count goes on past five so that the caller can refuse the document.
            ++slot;
        }
    }
    f.set(71, summary);
    if (rules.paymentLines) {
        f.set(95, printedAmount(igtf));
        f.set(96, printedAmount(h.num(T::TOTAL) + igtf));
    }
    return slot;
}

ReadResult documentItemFields(Store& store, const Session& s, const DocumentInput& in, FieldTable& f,
                              int& items) {
    const DocumentFieldRules& rules = in.rules;
    const Record& box = in.printingBox;
    const Record& station = s.reg07Par;
    const Record& emp = s.regEmpPar;
    QuantityForm quantityForm = box.sw(C::CANTIDAD_CON_DECIMALES) == 0 ? QuantityForm::Whole : QuantityForm::TwoDecimals;
    if (rules.quantityMayHaveThree) {
        if (quantityForm == QuantityForm::TwoDecimals && box.sw(C::CANTIDAD_TRES_DECIMALES) == 1)
            quantityForm = QuantityForm::ThreeDecimals;
        // The label is compared at its full padded width of ten characters. It wins over the box,
        // even one that asks for whole quantities.
        if (emp.text(E::ETIQUETA_RIF) == "NIT       ") quantityForm = QuantityForm::ThreeDecimals;
    }
    const bool dropMarked = station.sw(C::OPCION_163) == 0;
    const bool dropZero = rules.dropAllZeroPrices && station.sw(C::OPCION_IMPRESION_291) == 1;
    const std::string document(in.header.text(T::DOCUMENTO));
    const std::string_view special = emp.text(E::PRODUCTO_ESPECIAL);
    Decimal specialSum(0, 2);
    items = 0;

    // Line number 0 places the start before the document's first line, and the walk stops at the
    // first line of another document.
    Record from(in.linesFile);
    from.setText(R::DOCUMENTO, document);
    from.setNum(R::RENGLON, 0);
    const ReadResult walk = forEach(store, from, 0, StartCond::NotLess, [&](const Record& line) {
        if (line.text(R::DOCUMENTO) != document) return false;
        const bool zeroPrice = line.num(R::PRECIO).isZero();
        // A line with a price is never dropped. A zero-price line goes when it is marked and
        // option 163 is 0, or when the rules and option 291 drop them all. Dropped lines take no
        // number, so the printed items stay consecutive.
        if (zeroPrice && ((dropMarked && line.sw(R::MARCA_GRUPO) == 1) || dropZero)) return true;
        ++items;
        if (items > f.itemCapacity()) return true;   // counted: the size check refuses the document
        const int n = items;
        if (rules.sequenceInFirstField) f.setItem(n, 1, editNumber(Decimal::integer(n), "999", DecimalMark::Point));
        else f.setItem(n, 1, line.text(R::NUMERO_PRECIO));
        itemFields(f, n,
                   {line.text(R::PRODUCTO), line.text(R::DESCRIPCION), line.num(R::CANTIDAD), line.num(R::PRECIO),
                    line.num(R::SUBTOTAL), line.num(R::PRECIO_IVA), line.num(R::TASA_IVA)},
                   quantityForm);
        if (rules.specialProduct && line.text(R::PRODUCTO) == special)
            specialSum = (specialSum + line.num(R::SUBTOTAL)).fitted(9, 2);
        return true;
    });
    if (walk.failed()) return walk;
    if (rules.specialProduct) {
        // An exempt amount of 5.00 less a special sum of 20.00 prints as 15.00, without a sign.
        f.set(46, printedAmount((in.header.num(T::MONTO_EXENTO) - specialSum).abs()));
        f.set(78, printedAmount(specialSum));
    }
    return {};
}

// On a failure the table is left partly filled, so the caller must check it before using the
// fields or counts. The payment stage reads no file and cannot fail.
BuiltDocument buildDocumentFields(Store& store, Session& session, const DocumentInput& in, FieldTable& fields) {
    BuiltDocument out;
    out.failure = documentHeaderFields(store, session, in, fields, out);
    if (out.failure.failed()) return out;
    out.failure = documentTotalFields(store, session, in, fields);
    if (out.failure.failed()) return out;
    out.paymentSlots = documentPaymentFields(in, fields);
    out.failure = documentItemFields(store, session, in, fields, out.items);
    return out;
}

} // namespace ludramek::documents
