/*
 * Builds two text reports of what waiters sold in one cash box. Each builder creates its file,
 * then constructs a BoxSales, which sums the box's documents by waiter and their lines by waiter
 * and product. It then walks the active waiters in code order and looks their sums up instead of
 * reading the store again. The page heading waits for the first active waiter, so with none the
 * file gets no text.
 */
#include "forms/reports/waiter_products_report.h"

#include "app/runtime.h"
#include "app/session.h"
#include "data/layouts/empresas.h"
#include "data/layouts/facturas_r.h"
#include "data/layouts/facturas_t.h"
#include "data/layouts/mesoneros.h"
#include "data/layouts/productos.h"
#include "data/picture.h"
#include "data/record_read.h"
#include "forms/reports/counted_documents.h"
#include "forms/common/report_output.h"
#include "forms/common/report_rules.h"

#include <map>

namespace ludramek {

namespace T = layout::FACTURAS_T;
namespace R = layout::FACTURAS_R;
namespace M = layout::MESONEROS;
namespace P = layout::PRODUCTOS;
namespace E = layout::EMPRESAS;
using printing::ReportLine;

namespace {

// Nine characters wide: a quantity put at column 16 ends at 24, which leaves a blank before the
// amount at 26. The single-product report keeps the same gap with columns 14 and 24.
constexpr std::string_view kQuantity = "ZZZZZ.999";
constexpr std::string_view kAmount = "ZZ,ZZZ,ZZZ,ZZ9.99";

std::string quantity(const Decimal& q) { return editNumber(q, kQuantity, DecimalMark::Point, true); }
std::string amount(const Decimal& a) { return reportNumber(a, kAmount); }

// Sums taken from the document headers, not from the lines, so they cover a waiter's whole
// documents whichever products get printed.
struct WaiterDocuments {
    Decimal subtotal{0, 2}, servicio{0, 2}, iva{0, 2}, total{0, 2};
};
struct Sold {
    Decimal qty{0, 3}, amount{0, 2};
};

// The open period of one cash box, read once: each waiter's document sums
// and what each waiter sold of each product.
struct BoxSales {
    // A waiter has an entry only after one of his documents counted, so readers test for the key
    // before using at().
    std::map<int, WaiterDocuments> documents;                           // by waiter
    // The transparent std::less<> lets find() take a string_view, so no string is built for each
    // line read.
    std::map<int, std::map<std::string, Sold, std::less<>>> sold;      // by waiter, then product

    // Documents have to be read before lines: a line is matched by document number alone, and only
    // the first pass knows which documents count and whose they are.
    BoxSales(Runtime& rt, const std::string& caja) {
        CountedDocuments<int> waiterOf;   // counted document -> its waiter
        Record from(T::def);
        from.setText(T::DOCUMENTO, "0000000000");
        forEach(rt.store(), from, 0, StartCond::NotLess, [&](const Record& d) {
            // Returning true passes over this document and goes on with the scan; returning false
            // would end it.
            if (!countsAsSale(d.text(T::ESTADO)[0]) || !sameCashBox(d.text(T::DOCUMENTO), caja)) return true;
            const int waiter = int(d.num(T::MESONERO).toInt());
            WaiterDocuments& w = documents[waiter];
            w.subtotal = add13(w.subtotal, d.num(T::SUBTOTAL));
            w.servicio = add13(w.servicio, d.num(T::MONTO_PORCENTAJE));
            w.iva = add13(w.iva, d.num(T::MONTO_IVA));
            w.total = add13(w.total, d.num(T::TOTAL));
            waiterOf.add(d.text(T::DOCUMENTO), waiter);
            return true;
        });
        // Adding ends here and the lookups begin. With no counted document there is no first() to
        // start the lines from, so both maps stay empty.
        waiterOf.seal();
        if (waiterOf.empty()) return;
        Record lines(R::def);
        lines.setText(R::DOCUMENTO, waiterOf.first());
        forEach(rt.store(), lines, 0, StartCond::NotLess, [&](const Record& l) {
            // The lookup comes first and done() is asked after it, which ends the scan once no
            // counted document can follow. A null waiter only means that this line belongs to a
            // document that was not counted.
            const int* waiter = waiterOf.lookUp(l.text(R::DOCUMENTO));
            if (waiterOf.done()) return false;
            if (!waiter) return true;
            auto& products = sold[*waiter];
            const std::string_view product = l.text(R::PRODUCTO);
            auto it = products.find(product);
            if (it == products.end()) it = products.emplace(std::string(product), Sold{}).first;
            // Digits above the limit are dropped, so an overflowing sum loses its high part
            // instead of failing.
            it->second.qty = (it->second.qty + l.num(R::CANTIDAD)).dropHighDigits(11);
            it->second.amount = add13(it->second.amount, l.num(R::SUBTOTAL));
            return true;
        });
    }

    // What `waiter` sold of `product`; nullptr when nothing.
    const Sold* soldOf(int waiter, std::string_view product) const {
        // Uses find() because operator[] would insert empty entries and is not allowed on a const
        // map. The pointer returned points into the map and lasts as long as this BoxSales.
        const auto w = sold.find(waiter);
        if (w == sold.end()) return nullptr;
        const auto p = w->second.find(product);
        return p == w->second.end() ? nullptr : &p->second;
    }
};

// Shared by both reports, which differ only in the title, the rule and the column captions. The
// company's fiscal id comes from the session.
void writeHeading(Runtime& rt, printing::ReportFile& file, const printing::ReportHeading& heading,
                  const std::string& title, const std::string& rule, const std::string& columns) {
    const Session& s = rt.session();
    file.write(heading.companyLine(), 1);
    file.write(printing::ReportHeading::fiscalIdLine(s.regEmpPar.text(E::ETIQUETA_RIF), s.regEmpPar.text(E::RIF)), 1);
    file.write(title, 2);
    file.write(heading.dateTimeLine(), 2);
    file.write(ReportLine().put(3, "Caja Abierta"), 2);
    file.write(rule, 2);
    file.write(ReportLine().put(3, columns), 1);
    file.write(rule, 1);
}

// Every active waiter in code order.
void forEachActiveWaiter(Runtime& rt, const std::function<void(const Record&)>& each) {
    Record from(M::def);
    from.setText(M::CODIGO, "000");
    forEach(rt.store(), from, 0, StartCond::NotLess, [&](const Record& w) {
        // Waiters with the state switch at 1 are deactivated and passed over. The callback returns
        // nothing, so it cannot stop the scan.
        if (w.sw(M::ESTADO) != 1) each(w);
        return true;
    });
}

} // namespace

bool buildWaiterProductsReport(Runtime& rt, const std::string& caja) {
    const printing::ReportHeading heading = reportHeading(rt);
    printing::ReportFile file;
    // Creating the file first means a failure returns before any sales are read.
    if (!createReport(rt, file, kWaiterProductsReportFile)) return false;
    const BoxSales sales(rt, caja);
    // When on, the product's code gets a line of its own above its name, quantity and amount.
    const bool codeLine = rt.session().regEmpPar.sw(E::REPORTE_PRODUCTOS_CORTO) == 1;
    // The catalogue in code order, deactivated products included.
    std::vector<std::pair<std::string, std::string>> products;
    // Kept in memory because the whole catalogue is walked again for each active waiter.
    forEach(rt.store(), Record(P::def), 0, StartCond::NotLess, [&](const Record& p) {
        products.emplace_back(p.text(P::CODIGO), p.text(P::NOMBRE));
        return true;
    });
    // headed turns true at the first active waiter, even one with no sales; listed only when a
    // waiter has had a product printed. The closing write depends on listed.
    bool headed = false, listed = false;
    forEachActiveWaiter(rt, [&](const Record& w) {
        if (!headed)
            writeHeading(rt, file, heading, ReportLine().put(3, "** Ventas Productos x Mesoneros  **").text(),
                         printing::reportRule(), "Nombre             Cant.           Monto");
        headed = true;
        const int code = int(w.num(M::CODIGO).toInt());
        Decimal waiterQty{0, 3};
        bool waiterListed = false;
        for (const auto& [product, name] : products) {
            const Sold* sold = sales.soldOf(code, product);
            // A quantity of zero hides the product whatever its amount, so a waiter with nothing
            // but such lines is left out entirely, document sums included.
            if (!sold || sold->qty.isZero()) continue;
            // The waiter's own heading waits for his first printable product, so no name appears
            // with nothing under it.
            if (!waiterListed) {
                file.write("", 1);
                file.write(ReportLine().put(3, w.text(M::CODIGO)).put(8, w.text(M::NOMBRE)), 1);
                waiterListed = true;
            }
            if (codeLine) file.write(ReportLine().put(3, product), 1);
            file.write(ReportLine().put(3, first(name, 12)).put(16, quantity(sold->qty)).put(26, amount(sold->amount)), 1);
            waiterQty = (waiterQty + sold->qty).dropHighDigits(11);
        }
        if (!waiterListed) return;
        listed = true;
        const auto d = sales.documents.count(code) ? sales.documents.at(code) : WaiterDocuments{};
        file.write(printing::reportRule(), 1);
        // The quantity adds up the lines printed above; the subtotal comes from the documents.
        // Quantities 5.000 and 0.350 on documents of 20.00 and 12.50 give 5.350 and 32.50.
        file.write(ReportLine().put(3, "Cant. - Subt").put(16, quantity(waiterQty)).put(26, amount(d.subtotal)), 1);
        file.write(ReportLine().put(3, "Porcentaje..").put(26, amount(d.servicio)), 1);
        file.write(ReportLine().put(3, "Iva.........").put(26, amount(d.iva)), 1);
        file.write(ReportLine().put(3, "Total.......").put(26, amount(d.total)), 1);
        file.write("", 1);
    });
    if (listed) file.write("", 10);
    return finishReport(rt, file, kWaiterProductsReportFile);
}

bool buildWaiterSingleProductReport(Runtime& rt, const std::string& caja, const std::string& producto) {
    const printing::ReportHeading heading = reportHeading(rt);
    printing::ReportFile file;
    if (!createReport(rt, file, kWaiterSingleProductReportFile)) return false;
    const BoxSales sales(rt, caja);
    // The sums are keyed by the product field's text as read, and the comparison is exact, so the
    // short code is filled out with spaces to match.
    const std::string single = first(producto, 5) + std::string(15, ' ');
    Decimal totalQty{0, 3}, totalServicio{0, 2};
    bool headed = false;
    forEachActiveWaiter(rt, [&](const Record& w) {
        if (!headed)
            writeHeading(rt, file, heading,
                         ReportLine().put(3, "** Ventas Producto x Mesonero: ").put(34, first(producto, 3)).put(38, "**").text(),
                         shortRule(), "Nombre             Cant.    Porcentaje");
        headed = true;
        const int code = int(w.num(M::CODIGO).toInt());
        const Sold* sold = sales.soldOf(code, single);
        // Unlike the other report, a waiter who sold none of the product still gets a line, with
        // quantity zero. The service charge is that of all his counted documents, not just those
        // with the product.
        const Decimal qty = sold ? sold->qty : Decimal(0, 3);
        const Decimal servicio = sales.documents.count(code) ? sales.documents.at(code).servicio : Decimal(0, 2);
        // Quantities 5.000, 1.000 and 0.000 with charges 3.25, 4.00 and 0.00 end as 6.000 and
        // 7.25.
        totalQty = (totalQty + qty).dropHighDigits(11);
        totalServicio = (totalServicio + servicio).dropHighDigits(11);
        file.write(ReportLine().put(3, w.text(M::NOMBRE).substr(0, 10)).put(14, quantity(qty)).put(24, amount(servicio)), 1);
    });
    if (headed) {
        file.write(printing::reportRule(), 1);
        file.write(ReportLine().put(3, "Total.....").put(14, quantity(totalQty)).put(24, amount(Decimal(0, 2))), 1);
        file.write(ReportLine().put(3, "Porcentaje").put(24, amount(totalServicio)), 1);
        file.write("", 10);
        file.write("", 10);
    }
    return finishReport(rt, file, kWaiterSingleProductReportFile);
}

} // namespace ludramek
