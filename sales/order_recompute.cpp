/*
 * Recomputes one table's open order: it reads the lines, reprices them if the company's switch
 * asks for it, numbers them, adds them to the sums, and then writes the header, creating it with a
 * fresh order number if there is none. A Display object carries the pass and writes straight into
 * the result that recomputeOrder returns. The order of steps is fixed: lines before header, since
 * the totals come from the sums, and the commit before the reference amount. When the pass fails,
 * the messages say why and nothing is committed here.
 */
#include "sales/order_recompute.h"
#include "data/clock.h"
#include "data/money.h"
#include "data/layouts/cajas.h"
#include "data/layouts/consecutivos.h"
#include "data/layouts/empresas.h"
#include "data/layouts/mesas.h"
#include "data/layouts/pedidos_r.h"
#include "data/layouts/productos.h"
#include "data/layouts/tasasiva.h"
#include "data/record_read.h"
#include "data/store.h"
#include "sales/line_pricing.h"
#include "sales/order_lines.h"
#include "sales/order_totals.h"
#include "sales/station.h"
#include <chrono>
#include <memory>
#include <thread>

namespace ludramek {

namespace P = layout::PRODUCTOS;
namespace R = layout::PEDIDOS_R;
namespace T = layout::PEDIDOS_T;
namespace E = layout::EMPRESAS;
namespace C = layout::CAJAS;
namespace M = layout::MESAS;
namespace I = layout::TASASIVA;
namespace K = layout::CONSECUTIVOS;

namespace {

constexpr const char* kHeaderProblem = "Problemas al actualizar Pedidos Titulos!";

struct PriceFields {
    const Field *foreign, *foreignWithVat;
};
// Indexed by price level less one, so the level must first be checked to be 1 to 3.
const PriceFields kForeign[3] = {{&P::PRECIO1_DIVISA, &P::PRECIO1_DIVISA_IVA},
                                 {&P::PRECIO2_DIVISA, &P::PRECIO2_DIVISA_IVA},
                                 {&P::PRECIO3_DIVISA, &P::PRECIO3_DIVISA_IVA}};

// One recomputation of one table. It keeps references to the store, clock, station records, inputs
// and result, all of which must outlive it; header, counters and messages are parts of the result,
// so each change shows there at once.
class Display {
public:
    Display(Store& store, const Station& station, const Clock& clock, const RecomputeInputs& in,
            OrderRecomputation& out)
        : store_(store), clock_(clock), in_(in), emp_(station.company), caja_(station.cashBox),
          table_(station.tableCode), mesa_(station.table), offScreen_(in.pass == RecomputeFor::AnotherTable),
          decreeRate_(in.decreeRate), out_(out), header_(out.header), entry_(out.counters),
          messages_(out.messages) {}
    // The pass inside the caller's unit of work. False, with the result's
    // messages saying why, when a line or the header could not be read or a
    // write failed: then nothing of it may land (the caller rolls back), and
    // no header was written from a partial walk. The files stay open, and the
    // lines and header held, while the Display lives.
    bool run();

private:
    bool fail(std::string message) {
        messages_.push_back(std::move(message));
        return false;
    }
    bool sw1(const Record& r, const Field& f) const { return r.sw(f) == 1; }
    void reprice(Record& line, RecordFile& products);
    Decimal headerFactor();
    void totals(const OrderSums& sums, bool created);
    long long takeOrderNumber(RecordFile& counters);

    Store& store_;
    const Clock& clock_;
    const RecomputeInputs& in_;
    const Record& emp_;
    const Record& caja_;
    std::string table_;
    const Record& mesa_;
    // Another table's pass (RecomputeFor::AnotherTable).
    bool offScreen_;
    // The decree rate as the lines met so far leave it.
    Decimal decreeRate_;
    OrderRecomputation& out_;
    Record& header_;
    LineCounters& entry_;
    std::vector<std::string>& messages_;
    // Empty until the first open price asks for it; zero once the header was looked for and not
    // read.
    std::optional<Decimal> headerFactor_;
    // Members and not locals, so that the connections are still open when recomputeOrder commits.
    std::unique_ptr<RecordFile> lines_, products_, headers_, counters_;
};

// The line again from its product, at the line's own level: the foreign
// price converted, then an open price carried from the header's exchange
// factor to the company's.
void Display::reprice(Record& line, RecordFile& products) {
    const Record& emp = emp_;
    Record product(P::def);
    product.setText(P::CODIGO, line.text(R::PRODUCTO));
    products.read(product);
    if (!products.ok()) return;
    const int n = line.sw(R::NUMERO_PRECIO);
    // Conversion needs a level from 1 to 3 with a foreign price other than zero, and a table
    // without symbolic prices.
    if (sw1(emp, E::PRECIOS_EN_DIVISA) && n >= 1 && n <= 3 && !product.num(*kForeign[n - 1].foreign).isZero() &&
        !sw1(mesa_, M::PRECIO_SIMBOLICO)) {
        const auto base = convertedBase(product.num(*kForeign[n - 1].foreign),
                                        product.num(*kForeign[n - 1].foreignWithVat), emp.num(E::FACTOR_DIVISA_1),
                                        line.num(R::TASA_IVA), sw1(emp, E::PRECIOS_CON_IVA));
        const auto amount = base ? lineAmount(line.num(R::CANTIDAD), *base) : std::nullopt;
        // Price, price with VAT and subtotal change together or not at all: a base price or amount
        // that does not fit leaves the line's figures as they were.
        if (amount) {
            line.setNum(R::PRECIO, *base);
            line.setNum(R::PRECIO_IVA, product.num(*kForeign[n - 1].foreignWithVat));
            line.setNum(R::SUBTOTAL, *amount);
        }
    }
    if (sw1(product, P::PRECIO_ABIERTO)) {
        const Decimal factor = headerFactor();
        if (factor > Decimal()) {
            // The price goes back to foreign currency at the old factor and forward at the
            // company's: 365.00 / 36.50 is 10.00, and at 40.00 it becomes 400.00. The check above
            // keeps the divisor from being zero.
            const Decimal foreign = *Decimal::divide(line.num(R::PRECIO), factor, 2, true);
            const auto price = fitsMoney((foreign * emp.num(E::FACTOR_DIVISA_1)).rounded(2));
            const auto amount = price ? lineAmount(line.num(R::CANTIDAD), *price) : std::nullopt;
            if (amount) {
                line.setNum(R::PRECIO, *price);
                line.setNum(R::SUBTOTAL, *amount);
            }
        }
    }
}

Decimal Display::headerFactor() {
    // Read once and kept for the other lines. It has to be the stored factor, because totals()
    // later puts the company's present one in the header.
    if (!headerFactor_) {
        auto file = store_.connect(T::def);
        file->open(OpenMode::Input);
        Record header(T::def);
        header.setText(T::MESA, table_);
        file->read(header);
        // Zero makes reprice() skip the open price, as for an order with no header yet.
        headerFactor_ = file->ok() ? header.num(T::FACTOR_CAMBIO_1) : Decimal();
        file->close();
    }
    return *headerFactor_;
}

// Returns the number found in the counter and stores the next: 41 is given out and 42 kept, and
// after 99999999 comes 0. As 0 may also be a real number, a failure is told by the messages and
// not by the result.
long long Display::takeOrderNumber(RecordFile& counters) {
    Record rec(K::def);
    rec.setText(K::CLAVE, "01");
    // Another workstation taking a number holds the record for a moment.
    for (int tries = 0; tries < 100; ++tries) {
        counters.read(rec, 0);
        if (!counters.locked()) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (!counters.ok()) {
        messages_.push_back(counters.locked() ? "Tabla consecutivos bloqueada por otra estación!"
                                              : failureMessage(counters, "Tabla consecutivos no existe!"));
        return 0;
    }
    const long long number = rec.num(K::CONTADOR_PEDIDOS).toInt();
    rec.setNum(K::CONTADOR_PEDIDOS, nextCounter8(number));
    counters.rewrite(rec);
    if (!counters.ok()) messages_.push_back(failureMessage(counters, "Problemas al actualizar consecutivos!"));
    return number;
}

void Display::totals(const OrderSums& sums, bool created) {
    const Record& emp = emp_;
    const Record& mesa = mesa_;
    const Record& iva = in_.vatRates;
    Record& h = header_;
    h.setNum(T::BASE_IMPONIBLE, sums.taxable);
    h.setNum(T::MONTO_EXENTO, sums.exempt);
    h.setNum(T::SUBTOTAL, sums.subtotal);
    // A pass over another table leaves the waiter of an existing header alone.
    if (!offScreen_ || created)
        h.setNum(T::MESONERO, Decimal::integer(std::atoi(std::string(in_.waiter).c_str())));
    // The table's own percentage goes before the cash box's; zero in the table means it has none.
    int pct = mesa.num(M::PORCENTAJE_SERVICIO).isZero() ? int(caja_.num(C::PORCENTAJE_SERVICIO).toInt())
                                                        : int(mesa.num(M::PORCENTAJE_SERVICIO).toInt());
    Decimal service = money(0);
    if (sw1(mesa, M::APLICA_PORCENTAJE))
        service = serviceCharge(sums.subtotal, sums.noService, pct);
    else
        pct = 0;
    h.setNum(T::PORCENTAJE_SERVICIO, pct);
    h.setNum(T::MONTO_PORCENTAJE, service);

    Decimal vat;
    if (sw1(emp, E::DECRETO_2602)) {
        vat = vatByRate(sums.taxableByRate);
        h.setNum(T::TASA_IVA_2602, decreeRate_);
    } else if (sw1(caja_, C::OPCION_52) && !sw1(emp, E::PRECIOS_EN_DIVISA)) {
        // Filled only when run() saw the same two switches, so the conditions there and here must
        // stay alike.
        vat = sums.linesVat;
        h.setNum(T::TASA_IVA_2602, iva.num(I::TASA_1));
    } else {
        vat = vatByRate(sums.taxableByRate);
        h.setNum(T::TASA_IVA_2602, iva.num(I::TASA_1));
    }
    h.setNum(T::MONTO_IVA, vat);
    Decimal total = sums.subtotal + service + vat;
    // Only the total is rounded: 1249.99 becomes 1200.00 while subtotal, service and VAT keep
    // their cents.
    if (sw1(emp, E::REDONDEA_TOTALES)) total = redondear(total);
    h.setNum(T::TOTAL, total);
    // The next repricing takes this as the factor the open prices were made at.
    h.setNum(T::FACTOR_CAMBIO_1, emp.num(E::FACTOR_DIVISA_1));
    h.setNum(T::FACTOR_CAMBIO_2, emp.num(E::FACTOR_DIVISA_2));
    if (created) {
        h.setNum(T::HORA, std::stoll(clock_.timeHHMMSSCC()));
        h.setText(T::PRECUENTA_IMPRESA, "N");
    }
}

bool Display::run() {
    const Record& emp = emp_;
    const Record& iva = in_.vatRates;
    OrderListing& out = out_.listing;
    LineCounters& e = entry_;
    Store& store = store_;
    lines_ = store.connect(R::def);
    products_ = store.connect(P::def);
    headers_ = store.connect(T::def);
    counters_ = store.connect(K::def);
    lines_->open(OpenMode::InputOutput);
    products_->open(OpenMode::Input);
    const bool repricing = sw1(emp, E::RECALCULA_PRECIOS);
    const bool decree = sw1(emp, E::DECRETO_2602);
    const bool linesVat = sw1(caja_, C::OPCION_52) && !sw1(emp, E::PRECIOS_EN_DIVISA);
    const std::string& table = table_;

    OrderSums sums;
    // The lines are all read before any is renumbered: the walk goes along
    // the table and line number, so a line given a higher number than it had
    // (one numbered 0, or a number repeated) would be met again further on.
    // A walk that could not read every line writes nothing.
    const TableLines walked = readTableLines(*lines_, table);
    if (walked.read.failed()) return fail(failedReadMessage(walked.read));
    for (const Record& before : walked.lines) {
        Record line = before;
        if (repricing) reprice(line, *products_);
        // Wraps from 999 to 0, as the number has three digits.
        e.contadorRenglones = (e.contadorRenglones + 1) % 1000;
        line.setNum(R::RENGLON, e.contadorRenglones);
        e.ultimoRenglon = e.contadorRenglones;
        out.rows.push_back({e.contadorRenglones, line.sw(R::CONTORNO) == 1, line.num(R::CANTIDAD),
                            line.num(R::SUBTOTAL), std::string(line.text(R::DESCRIPCION)),
                            line.sw(R::NUMERO_PRECIO)});
        const Decimal rate = line.num(R::TASA_IVA);
        // A description that starts with an asterisk and a blank marks the line's amount as free
        // of service charge.
        sums.add(line.num(R::SUBTOTAL), rate, line.text(R::DESCRIPCION).substr(0, 2) == "* ");
        if (line.sw(R::MARCA_GRUPO) == 0) e.renglonRepetible = e.contadorRenglones;
        // The last line whose rate matches decides, and within a line the later rate wins if two
        // are equal. The first rate reports the decree as not active, the others as active.
        if (decree && !offScreen_) {
            const std::pair<const Field*, bool> rates[] = {
                {&I::TASA_1, false}, {&I::TASA_2, true}, {&I::TASA_3, true}};
            for (const auto& [f, active] : rates)
                if (rate == iva.num(*f)) {
                    decreeRate_ = iva.num(*f).dropHighDigits(2);
                    out_.decree = DecreeRate{.rate = decreeRate_, .active = active};
                }
        }
        if (linesVat) sums.addLineVat(line.num(R::CANTIDAD), line.num(R::PRECIO_IVA), line.num(R::SUBTOTAL));
        // Lines that come out byte for byte the same are not written.
        if (line.bytes() != before.bytes()) {
            lines_->rewrite(line);
            if (!lines_->ok()) return fail(failureMessage(*lines_, "Problemas al actualizar pedidos renglones!"));
        }
    }

    headers_->open(OpenMode::InputOutput);
    if (const ReadResult opened = readResultOf(*headers_); opened.failed())
        return fail(failedReadMessage(opened));
    Record& h = header_;
    Record stored(T::def);
    stored.setText(T::MESA, table);
    const ReadResult found = readRecord(*headers_, stored);
    if (found.failed()) return fail(failedReadMessage(found));
    const bool created = !found.found();
    // Another table with neither lines nor header gets no empty order.
    if (created && offScreen_ && out.rows.empty()) return true;
    if (created) {
        // A new order: the header starts cleared, with what the opening set.
        Record fresh(T::def);
        // Only the customer's RIF and the payment form pass from the header area to a new header;
        // the rest starts cleared.
        fresh.setText(T::RIF_CLIENTE, in_.headerArea.text(T::RIF_CLIENTE));
        fresh.setNum(T::FORMA_PAGO_2602, in_.headerArea.num(T::FORMA_PAGO_2602));
        h = fresh;
    } else {
        // The stored header is the base, so fields that totals() does not set survive.
        h = stored;
    }
    h.setText(T::MESA, table);
    totals(sums, created);
    if (created) {
        counters_->open(OpenMode::InputOutput);
        // Taken after the lines have succeeded and only for a new header, so an existing order
        // keeps its number.
        h.setNum(T::NUMERO_PEDIDO, takeOrderNumber(*counters_));
        if (!messages_.empty()) return false;
        headers_->write(h);
        if (!headers_->ok()) return fail(failureMessage(*headers_, "Problemas al agregar pedidos titulos!"));
    } else {
        headers_->rewrite(h);
        if (!headers_->ok()) return fail(failureMessage(*headers_, kHeaderProblem));
    }
    return true;
}

// The amount shown beside the total: the order's total in the reference
// value, or in the first currency when the company uses it.
void referenceOf(const Record& emp, const Record& header, OrderListing& out) {
    const Decimal total = header.num(T::TOTAL);
    // When both switches are on, the second call overwrites the first and the currency factor is
    // the one shown.
    const auto shownReference = [&](const Decimal& divisor) {
        out.referenceShown = true;
        out.reference = convertedAmount(total, {.divisor = divisor, .adjustment = emp.num(E::AJUSTE_REFERENCIAL)});
    };
    if (emp.sw(E::USA_VALOR_REFERENCIAL) == 1) shownReference(emp.num(E::VALOR_REFERENCIAL));
    if (emp.sw(E::USA_DIVISA_1) == 1) shownReference(emp.num(E::FACTOR_DIVISA_1));
}

} // namespace

OrderRecomputation recomputeOrder(Store& store, const Station& station, const Clock& clock,
                                  const RecomputeInputs& inputs, UnitOfWork* commit) {
    OrderRecomputation out;
    out.header = inputs.headerArea;
    Display display(store, station, clock, inputs, out);
    if (!display.run()) return out;
    // Without a unit of work the commit is left to the caller. The Display is still alive here, so
    // its lines stay held until the commit.
    if (commit && !commit->commit()) {
        out.messages.push_back(failureMessage(*commit, kHeaderProblem));
        return out;
    }
    referenceOf(station.company, out.header, out.listing);
    return out;
}

} // namespace ludramek
