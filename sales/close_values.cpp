/*
 * Adds up one cash box's day in a single CloseValues that every reading step shares.
 * computeCloseValues clears it, then runs the steps one after another inside one snapshot: the
 * money count, the documents, expenses, receivable payments, audit records and open orders. The
 * steps only accumulate, and along the way copy the records a close may move. Totals and
 * differences are derived after the last step, because they need the finished sums. The first
 * failed read ends the work with `computed` still false.
 */
#include "sales/close_values.h"
#include "data/layouts/auditorias.h"
#include "data/layouts/conteodinero.h"
#include "data/layouts/cuentasporcobrar.h"
#include "data/layouts/empresas.h"
#include "data/layouts/facturas_t.h"
#include "data/layouts/gastos.h"
#include "data/layouts/pedidos_t.h"
#include "data/money.h"
#include "data/store.h"
#include "data/text1252.h"
#include "sales/change_rule.h"
#include "sales/close_fields.h"

namespace ludramek {

namespace T = layout::FACTURAS_T;
namespace E = layout::EMPRESAS;
namespace P = layout::PEDIDOS_T;
namespace G = layout::GASTOS;
namespace CD = layout::CONTEODINERO;
namespace CX = layout::CUENTASPORCOBRAR;
namespace AU = layout::AUDITORIAS;
namespace SW = close_fields::cajas;

// The amount keeps its magnitude, not its sign: 10.00 followed by -25.00 gives 15.00.
void CountAndAmount::add(const Decimal& v) {
    count = (count + 1) % 1000;
    amount = (amount + v).abs();
}

namespace {

// An unsigned item keeps the magnitude of what is stored into it.
void addUnsigned(Decimal& item, const Decimal& v) { item = (item + v).abs(); }

// The computer value of payment kinds 1 to 6 (nullptr for any other kind).
Decimal* kindTotal(CloseValues& v, int kind) {
    // Kinds 7 and 8 get no total here; Document::take adds them to the currency figures itself.
    switch (kind) {
    case 1: return &v.efectivo;
    case 2: return &v.cheques;
    case 3: return &v.debitos;
    case 4: return &v.creditos;
    case 5: return &v.bonos;
    case 6: return &v.otros;
    default: return nullptr;
    }
}

// The change handed back with a payment (a document's or a receivable's)
// leaves the drawer's cash, whatever kinds paid.
void changeGiven(CloseValues& v, const Decimal& vuelto) { v.efectivo -= vuelto; }

void addPayment(CloseValues& v, int kind, const Decimal& amount) {
    // The cash is told apart by its address because change may already have taken it below zero:
    // at -30.00 a payment of 20.00 must give -10.00, where addUnsigned would give 10.00.
    Decimal* total = kindTotal(v, kind);
    if (!total) return;
    if (total == &v.efectivo)
        *total += amount;   // the cash is signed
    else
        addUnsigned(*total, amount);
}

// Holds references to the caller's values and inputs, so it must not outlive the scan that uses
// it.
struct Document {
    CloseValues& v;
    const CloseInputs& in;
    bool perUser;

    // The user's key must match byte for byte; a user not in the table adds to no row. The loop
    // does not stop at a match, so a key listed twice gets the amount in both rows.
    void userAdd(std::vector<Decimal>& table, std::string_view user, const Decimal& amount) {
        for (size_t i = 0; i < in.userKeys.size() && i < table.size(); ++i)
            if (in.userKeys[i] == user) addUnsigned(table[i], amount);
    }

    // The currency amounts of one document converted into units of the
    // currency at the document's exchange factors.
    Decimal currencyAmount(const Record& doc, const Decimal& divisa1, const Decimal& divisa2) {
        // Both currencies are divided by the document's first factor; the first adds the company's
        // adjustment setting, the second the document's own second factor. A currency without a
        // positive amount is not converted.
        const Decimal factor1 = doc.num(T::FACTOR_CAMBIO_1);
        Decimal calculated{0, 2};
        if (divisa1 > Decimal{}) {
            calculated =
                convertedAmount(divisa1, {.divisor = factor1, .adjustment = in.empresa->num(E::AJUSTE_REFERENCIAL)});
            addUnsigned(v.divisa1Moneda, calculated);
        }
        if (divisa2 > Decimal{}) {
            calculated = convertedAmount(divisa2, {.divisor = factor1, .factor = doc.num(T::FACTOR_CAMBIO_2)});
            addUnsigned(v.divisa2Moneda, calculated);
        }
        return calculated;
    }

    // The order of the status tests matters: removed and annulled documents return early and reach
    // neither the payments nor the summary. The other statuses go on to the end, so unpaid
    // documents and those sent to credit are in the summary as well as in their own counts.
    void take(const Record& doc) {
        const char estado = doc.text(T::ESTADO)[0];
        if (estado == '*') return;   // a removed document counts as missing
        const Decimal total = doc.num(T::TOTAL);
        if (estado == 'A') {
            v.anulados.add(total);
            return;
        }
        const std::string_view user = doc.text(T::USUARIO);
        if (estado == ' ' || estado == '0') v.noCobrados.add(total);
        if (estado == 'C') {
            v.cancelados.add(total);
            if (perUser) userAdd(v.ventasUsuario, user, total);
            const int tipo = int(doc.num(T::TIPO_MESA).toInt());
            // Guards the array of nine: a table type outside 1 to 9 adds to no row, though the
            // document is still in `cancelados`.
            if (tipo >= 1 && tipo <= 9) {
                TableTypeSums& t = v.tiposMesa[size_t(tipo - 1)];
                t.documentos += money(100);
                t.subtotal += doc.num(T::SUBTOTAL);
                t.servicio += doc.num(T::MONTO_PORCENTAJE);
                t.iva += doc.num(T::MONTO_IVA);
                t.total += total;
            }
        }
        if (estado == 'P') v.porCobrar.add(total);

        // A document sent to credit keeps in its header the received total,
        // change and tip the cashier had typed, but no money moved: it
        // adds no payment, tip or change.
        const bool moneyMoved = estado != 'P';
        Decimal divisa1{0, 2}, divisa2{0, 2};
        // With a zero payments total the entries are not read and the tip is not counted either.
        if (moneyMoved && !doc.num(T::TOTAL_PAGOS).isZero()) {
            for (int i = 0; i < layout::kPaymentEntries; ++i) {
                const int kind = int(doc.num(T::PAGO.TIPO[size_t(i)]).toInt());
                const Decimal amount = doc.num(T::PAGO.MONTO[size_t(i)]);
                addPayment(v, kind, amount);
                if (kind == kCurrency1Kind) {
                    addUnsigned(v.divisa1, amount);
                    // The total above takes the magnitude of any amount, but only positive amounts
                    // go on to be converted.
                    if (amount > Decimal{}) divisa1 += amount;
                } else if (kind == kCurrency2Kind) {
                    addUnsigned(v.divisa2, amount);
                    if (amount > Decimal{}) divisa2 += amount;
                }
                addUnsigned(v.igtf, doc.num(T::PAGO.MONTO_IGTF[size_t(i)]));
            }
            addUnsigned(v.propinas, doc.num(T::PROPINA));
        }
        // Outside the payment test, so a document sent to credit adds its sale here without adding
        // money.
        addUnsigned(v.resumenSubtotal, doc.num(T::SUBTOTAL));
        addUnsigned(v.resumenIva, doc.num(T::MONTO_IVA));
        addUnsigned(v.resumenMesoneros, doc.num(T::MONTO_PORCENTAJE));
        addUnsigned(v.resumenTotal, total);

        const Decimal converted = currencyAmount(doc, divisa1, divisa2);
        if (perUser) userAdd(v.divisasUsuario, user, converted);
        // Cash of 150.00 with 30.00 change leaves 120.00 in the drawer.
        if (moneyMoved) changeGiven(v, doc.num(T::VUELTO));
    }
};

ReadResult documents(Store& store, const CloseInputs& in, CloseValues& v) {
    Record from(T::def);
    // For box "01" the scan starts at "0100000000" and ends at the first document with another
    // prefix.
    from.setText(T::DOCUMENTO, in.caja + "00000000");
    Document d{v, in, in.reg07->sw(layout::CAJAS::CIERRE_VENTAS_USUARIOS) == 1};
    return forEach(store, from, 0, StartCond::NotLess, [&](const Record& doc) {
        if (doc.text(T::DOCUMENTO).substr(0, 2) != in.caja) return false;
        d.take(doc);
        const char estado = doc.text(T::ESTADO)[0];
        // Annulled and removed documents are listed too; only unpaid ones stay behind. The whole
        // record is copied, so that it can later be compared with what is on file.
        if (estado != ' ' && estado != '0') v.movable.documentos.emplace_back(doc.bytes());
        return true;
    }).missingAsEmpty();
}

ReadResult expenses(Store& store, const CloseInputs& in, CloseValues& v) {
    Record from(layout::GASTOS::def);
    from.setText(G::CAJA, in.caja);
    from.setNum(G::HORA, 0);
    return forEach(store, from, 0, StartCond::NotLess, [&](const Record& g) {
        if (g.text(G::CAJA) != in.caja) return false;
        // Summed with its sign; computeCloseValues takes the magnitude once all are in.
        v.gastos += g.num(G::MONTO);
        v.movable.gastos.emplace_back(g.bytes());
        return true;
    }).missingAsEmpty();
}

ReadResult receivables(Store& store, const CloseInputs& in, CloseValues& v) {
    Record from(layout::CUENTASPORCOBRAR::def);
    // These three fields give the starting point on the alternate key, so they must be set before
    // the scan.
    from.setText(CX::CAJA, in.caja);
    from.setNum(CX::NUMERO_CIERRE, 0);
    from.setNum(CX::FECHA_6, 0);
    return forEach(store, from, CX::kAltCajaCierre, StartCond::NotLess, [&](const Record& m) {
        if (m.text(CX::CAJA) != in.caja) return false;
        // Skips the record but goes on, unlike the test above, which ends the scan.
        if (!m.num(CX::NUMERO_CIERRE).isZero()) return true;   // taken by an earlier close
        const Decimal recibido = m.num(CX::TOTAL_RECIBIDO);
        if (!recibido.isZero())
            for (int i = 0; i < CX::kPagos; ++i)
                addPayment(v, int(m.num(CX::PAGO_TIPO[size_t(i)]).toInt()), m.num(CX::PAGO_MONTO[size_t(i)]));
        // Outside the test for a zero received total: such a payment still gives its change, is
        // counted and is listed to be moved.
        changeGiven(v, m.num(CX::VUELTO));
        v.cxcCobradas.add(recibido);
        v.movable.cuentas.emplace_back(m.bytes());
        return true;
    }).missingAsEmpty();
}

ReadResult audits(Store& store, const CloseInputs& in, CloseValues& v) {
    Record from(layout::AUDITORIAS::def);
    // The box followed by 17 zeros, to start ahead of the box's audit records.
    from.put(1, in.caja + std::string(17, '0'));
    return forEach(store, from, 0, StartCond::NotLess, [&](const Record& a) {
        if (a.text(AU::CAJA) != in.caja) return false;
        if (a.text(AU::ESTATUS) != "*") v.movable.auditorias.emplace_back(a.bytes());
        return true;
    }).missingAsEmpty();
}

// Not limited to the box: the orders of every box are counted, except those with a zero total.
ReadResult openOrders(Store& store, CloseValues& v) {
    Record from(P::def);
    return forEach(store, from, 0, StartCond::NotLess, [&](const Record& o) {
        const Decimal total = o.num(P::TOTAL);
        if (!total.isZero()) v.mesasAbiertas.add(total);
        return true;
    }).missingAsEmpty();
}

ReadResult counted(Store& store, const CloseInputs& in, CloseValues& v) {
    Record count(layout::CONTEODINERO::def);
    count.setText(CD::CAJA, in.caja);
    const ReadResult r = readRecord(store, count).missingAsEmpty();
    // Without a count record the counted figures stay zero, and this flag tells that from a count
    // of zero.
    v.existeConteo = r.found();
    if (!r.found()) return r;
    v.contEfectivo = count.num(CD::EFECTIVO);
    v.contDebitos = count.num(CD::DEBITOS);
    v.contCreditos = count.num(CD::CREDITOS);
    v.contBonos = count.num(CD::BONOS);
    v.contCheques = count.num(CD::CHEQUES);
    v.contOtros = count.num(CD::OTROS);
    v.contTotal = count.num(CD::TOTAL);
    // The count is in units of the currency and is valued at the company's first factor, then cut,
    // not rounded: 1.50 x 36.557 = 54.8355 gives 54.83.
    v.contDivisas = (count.num(CD::DIVISAS) * in.empresa->num(E::FACTOR_DIVISA_1)).truncated(2);
    return r;
}

// The client company's waiters' share: r - r x p / 100, cut to 2 decimals;
// a share above 100 percent leaves nothing.
Decimal lessWaitersShare(const Decimal& r, int percent) {
    if (percent > 100) return Decimal{0, 2};
    // The share keeps 4 decimals and only the result is cut: 33 percent of 10.01 is 3.3033, which
    // leaves 6.7067 and so 6.70.
    const Decimal share = *Decimal::divide(r * Decimal::integer(percent), Decimal::integer(100), 4, false);
    return (r - share).truncated(2);
}

} // namespace

bool isPercentageClient(const Record& empresa) {
    // The whole 120-character field must match, so a change in the company's registered name
    // switches the deduction off.
    return empresa.text(E::NOMBRE) == padRight("POSADA LAS QUEBRAS, C.A.", 120);
}

ReadResult computeCloseValues(Store& store, const CloseInputs& in, CloseValues& v) {
    // Cleared first because the steps only add: a second call on the same object would otherwise
    // double the figures.
    v = CloseValues{};
    v.caja = in.caja;
    // Sized before the documents are read, as userAdd skips rows the table does not have.
    v.ventasUsuario.assign(in.userKeys.size(), Decimal{0, 2});
    v.divisasUsuario.assign(in.userKeys.size(), Decimal{0, 2});

    // One view of the day for every figure of the close.
    const auto snapshot = store.readSnapshot();
    // The snapshot lives until the function returns, so the open orders below are read in it too.
    // They have their own call because that step takes no inputs.
    for (auto step : {&counted, &documents, &expenses, &receivables, &audits}) {
        const ReadResult r = step(store, in, v);
        if (r.failed()) return r;
    }
    const ReadResult orders = openOrders(store, v);
    if (orders.failed()) return orders;

    const bool gastosDelEfectivo = in.reg07->sw(SW::GASTOS_DEL_EFECTIVO) == 1;
    v.gastos = v.gastos.abs();
    // Expenses are taken off once, here or from `computador` below. With 500.00 cash and 20.00
    // expenses `computador` is 480.00 either way, but the cash to compare with the count is 480.00
    // or 500.00.
    if (gastosDelEfectivo) v.efectivo -= v.gastos;
    v.resumenSubtotalIva = v.resumenSubtotal + v.resumenIva;
    v.computador = v.efectivo + v.debitos + v.creditos + v.bonos + v.cheques + v.otros + v.divisa1 + v.divisa2 -
                   v.propinas;
    if (!gastosDelEfectivo) v.computador -= v.gastos;
    if (isPercentageClient(*in.empresa))
        v.resumenMesoneros = lessWaitersShare(v.resumenMesoneros, in.porcentajeTumbarMesonero);

    // Needs the final cash, after expenses. Counting 95.00 against 100.00 gives -5.00, a shortage.
    v.difEfectivo = v.contEfectivo - v.efectivo;
    v.difDebitos = v.contDebitos - v.debitos;
    v.difCreditos = v.contCreditos - v.creditos;
    v.difBonos = v.contBonos - v.bonos;
    v.difCheques = v.contCheques - v.cheques;
    v.difOtros = v.contOtros - v.otros;
    // Compared with the first currency alone, since the count was valued at that currency's
    // factor.
    v.difDivisas = v.contDivisas - v.divisa1;
    // Set last, so it is true only when every read and sum went through.
    v.computed = true;
    return ReadResult{ReadOutcome::Found, "", "00"};
}

} // namespace ludramek
