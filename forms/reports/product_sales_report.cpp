/*
 * Writes the text report of what each product sold, from the documents' lines and, for some cash
 * boxes, the tables' open orders. Builder reads the box's and user's options, then writes a
 * section per source: section() walks the products in the chosen order and asks a SumsOf function
 * for the figures of each. summedOnce reads the source beforehand into a map, walkedPerProduct
 * reads it again at every question; both pick documents with forEachDocument and add with
 * Sums::add, so a change there reaches both. The file is created before the sections and finished
 * after them, with the reads in between under one snapshot.
 */
#include "forms/reports/product_sales_report.h"

#include "app/runtime.h"
#include "app/session.h"
#include "data/layouts/cajas.h"
#include "data/layouts/empresas.h"
#include "data/layouts/facturas_r.h"
#include "data/layouts/facturas_t.h"
#include "data/layouts/grupos.h"
#include "data/layouts/historico_r.h"
#include "data/layouts/historico_t.h"
#include "data/layouts/pedidos_r.h"
#include "data/layouts/pedidos_t.h"
#include "data/layouts/productos.h"
#include "data/layouts/usuarios.h"
#include "data/picture.h"
#include "data/record_read.h"
#include "forms/reports/counted_documents.h"
#include "forms/common/report_output.h"
#include "forms/common/report_rules.h"

#include <functional>
#include <unordered_map>

namespace ludramek {

namespace P = layout::PRODUCTOS;
namespace T = layout::FACTURAS_T;
namespace R = layout::FACTURAS_R;
namespace C = layout::CAJAS;
namespace E = layout::EMPRESAS;
namespace G = layout::GRUPOS;
using printing::ReportLine;
using Criteria = ProductSalesCriteria;

namespace {

// What one product sold in a section.
struct Sums {
    Decimal qty{0, 3}, amount{0, 2}, vat{0, 2};
    int lines = 0;   // counted lines: a plate or weighed product's plates

    void add(const Decimal& q, const Decimal& subtotal, const Decimal& lineVat) {
        qty = (qty + q).dropHighDigits(11);
        amount = add13(amount, subtotal);
        vat = add13(vat, lineVat);
        // Counts lines, not units: three lines of 0.350 give a quantity of 1.050 and 3 lines, and
        // a line of quantity 0 still adds one.
        ++lines;
    }
};
using SumsOf = std::function<Sums(std::string_view code)>;

// A line's VAT: subtotal x rate / 100 cut to the cent (nothing is rounded).
Decimal lineVat(const Record& line) {
    // The cut is made per line, before adding: 9.99 at 16 % is 1.5984, cut to 1.59, so three such
    // lines give 4.77, while 29.97 taxed at once would give 4.79. A division without a result
    // counts as no VAT.
    return Decimal::divide(line.num(R::SUBTOTAL) * line.num(R::TASA_IVA), Decimal::integer(100), 2, false)
        .value_or(Decimal(0, 2));
}

bool everyBox(std::string_view caja) { return sameCashBox(caja, "00"); }

// What the report reads of the records it walks in bulk (the rest comes
// blank): of a document header whether and where it counts, of a line what
// it sold, of a product how it is listed.
const Fields kHeaderFields = Fields::of({&T::ESTADO, &T::DOCUMENTO, &T::FECHA, &T::DOCUMENTO_2, &T::NUMERO_CIERRE, &T::HORA});
// A field newly read in one of these walks has to be added to its list first, or the callback
// works with a blank.
const Fields kLineFields = Fields::of({&R::DOCUMENTO, &R::PRODUCTO, &R::CANTIDAD, &R::SUBTOTAL, &R::TASA_IVA});
const Fields kProductFields = Fields::of({&P::ESTADO, &P::CODIGO, &P::NOMBRE, &P::GRUPO, &P::PESADO, &P::PLATO});

// Hands every document of the criteria's origin that counts (a sale, of
// the report's box, in the range) to `each` with the file of its lines.
void forEachDocument(Runtime& rt, const Criteria& c,
                     const std::function<void(const FileDef& lines, std::string_view documento)>& each) {
    // The box is told from the document's number: 0200000001 belongs to box 02.
    const auto ofBox = [&](const Record& d) { return everyBox(c.caja) || sameCashBox(d.text(T::DOCUMENTO), c.caja); };
    switch (c.origin) {
    case Criteria::ByDates: {
        if (c.fechaDesde.size() != 8 || c.fechaHasta.size() != 8) return;
        // History records are read through FACTURAS_T's fields, here and for the closes, so both
        // layouts must agree on the fields used.
        Record from(layout::HISTORICO_T::def);
        from.setText(T::FECHA, c.fechaDesde);
        from.setText(T::DOCUMENTO_2, "0000000000");
        forEach(rt.store(), from, 1, kHeaderFields, [&](const Record& d) {
            if (!countsAsSale(d.text(T::ESTADO)[0])) return true;
            const std::string_view fecha = d.text(T::FECHA), hora = d.text(T::HORA);
            // The hours bound only the first and the last day. From 20240301 to 20240302 with
            // horaHasta 22000000, a sale at 23:00 on the 2nd is left out and one at 23:00 on the
            // 1st counts. The default horaHasta, 00000000, keeps nothing of the last day after
            // midnight.
            if (fecha == c.fechaDesde && hora < std::string_view(c.horaDesde)) return true;
            if (fecha == c.fechaHasta && hora > std::string_view(c.horaHasta)) return true;
            if (!ofBox(d)) return true;
            // The walk goes by date, so the first document past the last day ends it. Void
            // documents and those of other boxes are skipped before this test and do not end it.
            if (fecha > std::string_view(c.fechaHasta)) return false;
            each(layout::HISTORICO_R::def, d.text(T::DOCUMENTO_2));
            return true;
        });
        return;
    }
    case Criteria::ByCloses: {
        Record from(layout::HISTORICO_T::def);
        // Key 6 goes by close number, which allows the stop past cierreHasta. Document numbers
        // need not rise along the way, so summedOnce cannot rely on their order.
        from.setNum(T::NUMERO_CIERRE, Decimal::integer(c.cierreDesde));
        forEach(rt.store(), from, 6, kHeaderFields, [&](const Record& d) {
            if (!countsAsSale(d.text(T::ESTADO)[0]) || !ofBox(d)) return true;
            if (d.num(T::NUMERO_CIERRE) > Decimal::integer(c.cierreHasta)) return false;
            each(layout::HISTORICO_R::def, d.text(T::DOCUMENTO_2));
            return true;
        });
        return;
    }
    // Takes any other origin value as the open box and walks the whole file, with no end test:
    // dates and closes play no part.
    default: {
        Record from(T::def);
        from.setText(T::DOCUMENTO, "0000000000");
        forEach(rt.store(), from, 0, kHeaderFields, [&](const Record& d) {
            if (countsAsSale(d.text(T::ESTADO)[0]) && ofBox(d)) each(R::def, d.text(T::DOCUMENTO));
            return true;
        });
    }
    }
}

void forEachLine(Runtime& rt, const FileDef& lines, std::string_view documento,
                 const std::function<void(const Record&)>& each) {
    Record from(lines);
    from.setText(R::DOCUMENTO, documento);
    from.setText(R::RENGLON, "000");
    forEach(rt.store(), from, 0, StartCond::NotLess, [&](const Record& line) {
        if (line.text(R::DOCUMENTO) != documento) return false;
        each(line);
        return true;
    });
}

// The open orders of every table (their headers not void or removed).
void forEachOrderLine(Runtime& rt, const std::function<void(const Record&)>& each) {
    namespace PT = layout::PEDIDOS_T;
    namespace PR = layout::PEDIDOS_R;
    static const Fields headerFields = Fields::of({&PT::ESTADO, &PT::MESA});
    static const Fields lineFields = Fields::of({&PR::MESA, &PR::PRODUCTO, &PR::CANTIDAD, &PR::SUBTOTAL});
    Record from(PT::def);
    from.setText(PT::MESA, std::string(20, '0'));
    // There is no criteria here: the orders of all tables are walked, whatever box the report is
    // for.
    forEach(rt.store(), from, 0, headerFields, [&](const Record& order) {
        const char status = order.text(PT::ESTADO)[0];
        if (status == 'A' || status == '*') return true;
        Record line(PR::def);
        line.setText(PR::MESA, order.text(PT::MESA));
        line.setText(PR::HORA_RENGLON, "00000000");
        forEach(rt.store(), line, 0, lineFields, [&](const Record& l) {
            if (l.text(PR::MESA) != order.text(PT::MESA)) return false;
            each(l);
            return true;
        });
        return true;
    });
}

// Per product code; looked up with the line's bytes, no copy.
struct CodeHash {
    using is_transparent = void;
    // Stored strings and sought views must hash alike; the standard guarantees it for equal
    // characters. Together with std::equal_to<>, is_transparent lets find() take a view without
    // building a string.
    size_t operator()(std::string_view code) const { return std::hash<std::string_view>{}(code); }
};
using SumsByProduct = std::unordered_map<std::string, Sums, CodeHash, std::equal_to<>>;

void addTo(SumsByProduct& sums, std::string_view product, const Decimal& q, const Decimal& subtotal,
           const Decimal& vat) {
    auto it = sums.find(product);
    if (it == sums.end()) it = sums.emplace(std::string(product), Sums{}).first;
    it->second.add(q, subtotal, vat);
}

// One read of the section's source, summed per product.
SumsOf summedOnce(Runtime& rt, const Criteria& c, bool orders) {
    // Shared because the returned function outlives this call and std::function needs a callable
    // it can copy; the copies look into the same map.
    auto sums = std::make_shared<SumsByProduct>();
    if (orders) {
        namespace PR = layout::PEDIDOS_R;
        forEachOrderLine(rt, [&](const Record& l) {
            addTo(*sums, l.text(PR::PRODUCTO), l.num(PR::CANTIDAD), l.num(PR::SUBTOTAL), Decimal(0, 2));
        });
    } else {
        // The documents that count, then one walk of their lines, from the
        // first of them to the last.
        CountedDocuments<> counted;
        // Stays null when no document counts, and then no line is read. An origin hands over the
        // same file throughout, so keeping the latest is enough.
        const FileDef* lines = nullptr;
        forEachDocument(rt, c, [&](const FileDef& file, std::string_view documento) {
            lines = &file;
            counted.add(documento);
        });
        // Comes after the last add and before first() and lookUp(). Closes 7 to 8 may add
        // documents ...20, ...11 and ...15 in that order; the walk of the lines still has to start
        // at ...11 and run to ...20.
        counted.seal();
        if (lines) {
            Record from(*lines);
            from.setText(R::DOCUMENTO, counted.first());
            forEach(rt.store(), from, 0, kLineFields, [&](const Record& line) {
                // lookUp() is given the line's document before done() is asked whether to stop.
                // Lines of a void document lying between two that count are read and passed over.
                const bool counts = counted.lookUp(line.text(R::DOCUMENTO)) != nullptr;
                if (counted.done()) return false;
                if (counts) addTo(*sums, line.text(R::PRODUCTO), line.num(R::CANTIDAD), line.num(R::SUBTOTAL), lineVat(line));
                return true;
            });
        }
    }
    return [sums](std::string_view code) {
        const auto it = sums->find(code);
        return it == sums->end() ? Sums{} : it->second;
    };
}

// The source read again for each product.
SumsOf walkedPerProduct(Runtime& rt, const Criteria& c, bool orders) {
    // Nothing is read yet: each call of the returned function walks the source from its start, so
    // the work grows with products times documents. rt is held by reference and must outlive the
    // function; the criteria are copied.
    return [&rt, c, orders](std::string_view code) {
        Sums s;
        if (orders) {
            namespace PR = layout::PEDIDOS_R;
            forEachOrderLine(rt, [&](const Record& l) {
                if (l.text(PR::PRODUCTO) == code) s.add(l.num(PR::CANTIDAD), l.num(PR::SUBTOTAL), Decimal(0, 2));
            });
        } else {
            forEachDocument(rt, c, [&](const FileDef& lines, std::string_view documento) {
                forEachLine(rt, lines, documento, [&](const Record& line) {
                    if (line.text(R::PRODUCTO) == code) s.add(line.num(R::CANTIDAD), line.num(R::SUBTOTAL), lineVat(line));
                });
            });
        }
        return s;
    };
}

std::string q3(const Decimal& v) { return editNumber(v, "ZZZZZ.999", DecimalMark::Point, true); }
// Cut, not rounded: 1.050 and 1.999 both print as 1.
std::string q0(const Decimal& v) { return editNumber(v.truncated(0), "ZZZZZ", DecimalMark::Point, true); }
std::string amountA(const Decimal& v) { return editNumber(v, "ZZZZ,ZZ9.99", DecimalMark::Point); }

class Builder {
public:
    Builder(Runtime& rt, const Criteria& c) : rt_(rt), c_(c), heading_(reportHeading(rt)) {
        const Session& s = rt.session();
        codeLine_ = s.regEmpPar.sw(E::REPORTE_PRODUCTOS_CORTO) == 1;
        hideAmount_ = s.regUsrPar.sw(layout::USUARIOS::OPCION_REPORTE_PRODUCTOS) != 0;
        // The report's cash box shapes the lines; every box, or a box that is
        // not there, prints whole quantities, no plates and no orders.
        Record caja(C::def);
        caja.setText(C::CAJA, c.caja);
        if (readRecord(rt.store(), caja).found()) {
            decimals_ = caja.sw(C::CANTIDAD_CON_DECIMALES) == 1;
            plates_ = caja.sw(C::REPORTE_PLATOS) == 1;
            orders_ = caja.sw(C::OPCION_213) == 1;
        }
    }

    bool run(bool onePass) {
        if (!createReport(rt_, file_, kProductSalesReportFile)) return false;
        // The report's reads share one view of the records.
        const auto snapshot = rt_.store().readSnapshot();
        section(false, onePass ? summedOnce(rt_, c_, false) : walkedPerProduct(rt_, c_, false));
        if (c_.origin == Criteria::OpenBox && orders_)
            section(true, onePass ? summedOnce(rt_, c_, true) : walkedPerProduct(rt_, c_, true));
        return finishReport(rt_, file_, kProductSalesReportFile);
    }

private:
    // A line of a label, a quantity (none for the VAT and grand total) and an
    // amount, in the box's layout; without the amount when the user's option
    // hides it.
    void line(std::string_view label, const Decimal* qty, const Decimal& amount) {
        // With decimals the label gets 18 places, the quantity 9 from column 22 and the amount 11
        // from column 32; without them it is 21 places, 5 from column 25 and 11 from column 31.
        // The blank at column 42 brings the second layout to the width of the first.
        ReportLine l;
        if (decimals_)
            l.put(3, first(label, 18)).put(22, qty ? q3(*qty) : "").put(32, amountA(amount));
        else
            l.put(3, first(label, 21)).put(25, qty ? q0(*qty) : "").put(31, amountA(amount)).put(42, " ");
        std::string text = l.text();
        // Offset 30 and length 12 are columns 31 to 42: they cover the amount of either layout and
        // leave the quantity, which ends at 30 or 29, alone. If the columns move, this has to move
        // with them.
        if (hideAmount_) text.replace(30, 12, 12, ' ');
        file_.write(text, 1);
    }

    std::string groupName(std::string_view code) {
        if (!groups_) {
            groups_ = rt_.store().connect(G::def);
            groups_->open(OpenMode::Input);
        }
        Record g(G::def);
        g.setText(G::CODIGO, code);
        // A group that is not on file or has ESTADO 1 keeps its products in the report, under this
        // title.
        if (!readRecord(*groups_, g).found() || g.sw(G::ESTADO) == 1) return "???..";
        return std::string(g.text(G::NOMBRE));
    }

    void heading(bool orders) {
        const Session& s = rt_.session();
        if (!orders) {
            file_.write(heading_.companyLine(), 1);
            file_.write(printing::ReportHeading::fiscalIdLine(s.regEmpPar.text(E::ETIQUETA_RIF), s.regEmpPar.text(E::RIF)), 1);
            file_.write(ReportLine().put(3, "** Ventas por Prod. de Caja:").put(32, first(c_.caja, 2)).put(36, "**"), 2);
        } else {
            file_.write(ReportLine().put(3, "** Ventas en Mesas  de Caja:").put(32, first(c_.caja, 2)).put(36, "**"), 2);
        }
        file_.write(heading_.dateTimeLine(), 2);
        const int origin = orders ? int(Criteria::OpenBox) : c_.origin;
        if (origin == Criteria::OpenBox)
            file_.write(ReportLine().put(3, "Caja Abierta"), 2);
        else if (origin == Criteria::ByCloses)
            file_.write(ReportLine().put(3, "Desde:").put(10, eightDigits(c_.cierreDesde)).put(21, "al")
                            .put(24, eightDigits(c_.cierreHasta)),
                        2);
        else
            file_.write(ReportLine().put(3, "Desde:").put(10, first(c_.fechaDesdeTexto, 10)).put(21, "al")
                            .put(24, first(c_.fechaHastaTexto, 10)),
                        2);
        file_.write(printing::reportRule(), 2);
        file_.write(ReportLine().put(3, "Nombre               Cant.         Monto"), 1);
        file_.write(printing::reportRule(), 1);
    }

    // The product's field the range is compared on.
    std::string_view rangeField(const Record& p) const {
        // Must return the field that the key chosen in section() sorts by: the range test ends the
        // walk at the first value above the bound, which would lose products in any other order.
        switch (c_.order) {
        case Criteria::ByCode: return p.text(P::CODIGO);
        case Criteria::ByName: return p.text(P::NOMBRE);
        default: return p.text(P::GRUPO);
        }
    }

    void section(bool orders, const SumsOf& sumsOf) {
        bool headed = false, printed = false;
        std::string previousGroup, groupTitle;
        Decimal groupQty{0, 3}, groupAmount{0, 2}, totalQty{0, 3}, totalAmount{0, 2}, totalVat{0, 2};
        const bool byGroup = c_.order == Criteria::ByGroup;
        const std::string hasta = c_.hasta;
        const bool bounded = hasta.find_first_not_of(' ') != std::string::npos;

        Record from(P::def);
        int key = 0;
        switch (c_.order) {
        case Criteria::ByCode: from.setText(P::CODIGO, c_.desde.substr(0, 20)); break;
        case Criteria::ByName: from.setText(P::NOMBRE, c_.desde); key = 1; break;
        default: from.setText(P::GRUPO, c_.desde.substr(0, 10)); key = 2; break;
        }
        auto groupTotal = [&] {
            // Uses the title and sums as they stand at the call, so it has to run before they pass
            // to the next group. "QUESOS Y PLATOS" gives "Total QUESO" with decimals.
            line("Total " + groupTitle.substr(0, decimals_ ? 5 : 7), &groupQty, groupAmount);
        };
        forEach(rt_.store(), from, key, kProductFields, [&](const Record& p) {
            // These products are left out of the totals too, so the grand total covers the
            // products walked, not whole documents.
            if (p.sw(P::ESTADO) == 1) return true;
            // The bound is compared as text over the field's width, not as a prefix: with "Q" as
            // the last name the walk ends before QUESILLO, which sorts after it.
            if (bounded && std::string(rangeField(p)) > first(hasta, rangeField(p).size())) return false;
            const std::string group(p.text(P::GRUPO));
            if (!headed) {
                heading(orders);
                if (byGroup) {
                    groupTitle = groupName(group);
                    file_.write(ReportLine().put(3, first(groupTitle, 30)), 2);
                    previousGroup = group;
                }
                headed = true;
            }
            if (byGroup && group != previousGroup) {
                // The finished group's total goes first, while title and sums are still its own.
                // printed is set even if nothing sold, so a group without sales shows its title
                // and a zero total, and a report that reaches a second group always gets its
                // closing totals.
                groupTotal();
                groupTitle = groupName(group);
                file_.write(ReportLine().put(3, first(groupTitle, 30)), 2);
                previousGroup = group;
                groupQty = Decimal(0, 3);
                groupAmount = Decimal(0, 2);
                printed = true;
            }
            const Sums s = sumsOf(p.text(P::CODIGO));
            // Added before the test for zero below: a line of quantity 0 and 5.00 at 16 % prints
            // nothing for its product, yet raises the amounts by 5.00 and the VAT by 0.80.
            groupQty = (groupQty + s.qty).dropHighDigits(11);
            groupAmount = add13(groupAmount, s.amount);
            totalQty = (totalQty + s.qty).dropHighDigits(11);
            totalAmount = add13(totalAmount, s.amount);
            totalVat = add13(totalVat, s.vat);
            if (!s.qty.isZero()) {
                if (codeLine_) file_.write(ReportLine().put(3, p.text(P::CODIGO)), 1);
                line(p.text(P::NOMBRE), &s.qty, s.amount);
                const bool plate = p.sw(P::PESADO) == 1 || p.sw(P::PLATO) == 1;
                if (plates_ && plate) {
                    // The number of lines, not the quantity: a single line of 3.000 plates prints
                    // 3.000 on the product's line and 1.000 here.
                    const Decimal plates = Decimal::integer(s.lines);
                    file_.write(ReportLine().put(5, "No Plats:").put(22, q3(plates)).put(32, amountA(Decimal(0, 2))), 1);
                }
                printed = true;
            }
            return true;
        });
        // When no product sold and the walk never changed group, the section ends here: its
        // heading may already be written, but no totals follow.
        if (!printed) return;
        // No further group comes to set off the last group's total.
        if (byGroup) groupTotal();
        if (!orders) {
            file_.write(printing::reportRule(), 1);
            line("Subtotal..:", &totalQty, totalAmount);
            line("IVA.......:", nullptr, totalVat);
            line("Total General:", nullptr, add13(totalAmount, totalVat));
        }
        file_.write("", 10);
    }

    Runtime& rt_;
    // Refers to the caller's criteria, which must outlive the Builder; the two entry points below
    // build and run it in one expression.
    const Criteria& c_;
    printing::ReportHeading heading_;
    printing::ReportFile file_;
    std::unique_ptr<RecordFile> groups_;   // opened at the first group's name
    bool decimals_ = false, plates_ = false, orders_ = false, codeLine_ = false, hideAmount_ = false;
};

} // namespace

ProductSalesCriteria ProductSalesCriteria::batch(std::string_view cashBox) {
    ProductSalesCriteria c;
    c.caja = std::string(cashBox);
    return c;
}

bool buildProductSalesReport(Runtime& rt, const ProductSalesCriteria& criteria) {
    return Builder(rt, criteria).run(true);
}

bool detail::buildProductSalesReportProductByProduct(Runtime& rt, const ProductSalesCriteria& criteria) {
    return Builder(rt, criteria).run(false);
}

} // namespace ludramek
