/*
 * Works out the opening, entries, exits and closing of each active product by going through its
 * movements anew. For a product, list() passes one Figures through currentSales, closedSales and
 * documents, which each walk one file by product code and add their share; the closing is then
 * computed from the sum of the three. Nothing is read from a stored stock balance. The heading is
 * written by the first product listed, so a run without active products writes no text.
 */
#include "forms/reports/inventory_movements_report.h"

#include "app/runtime.h"
#include "app/session.h"
#include "data/layouts/detalles.h"
#include "data/layouts/empresas.h"
#include "data/layouts/facturas_r.h"
#include "data/layouts/facturas_t.h"
#include "data/layouts/historico_r.h"
#include "data/layouts/historico_t.h"
#include "data/layouts/productos.h"
#include "data/picture.h"
#include "data/record_read.h"
#include "forms/common/report_output.h"

namespace ludramek {

namespace P = layout::PRODUCTOS;
namespace R = layout::FACTURAS_R;
namespace T = layout::FACTURAS_T;
namespace D = layout::DETALLES;
namespace E = layout::EMPRESAS;
using printing::ReportLine;

namespace {

// The four figures of one product, each kept in 5 integer digits.
struct Figures {
    Decimal inicial{0, 3}, entradas{0, 3}, salidas{0, 3};
    // Digits above the fifth are lost, not reported: 99999 + 2 is kept as 1. Each step of a
    // running sum goes through here.
    static Decimal keep(const Decimal& v) { return v.dropHighDigits(5); }
    // Computed from the three-decimal figures, not the printed ones: 7.495 + 4.000 - 4.005 =
    // 7.490.
    Decimal final() const { return keep(inicial + entradas - salidas); }
};

// "ZZZZ9.99" and a trailing sign position: 1.005 prints 1.00, -3.25 "3.25-".
std::string quantity(const Decimal& v) {
    // Cutting first keeps the edit from rounding. A small negative such as -0.004 is cut to zero,
    // and abs() keeps a minus sign from printing after it.
    const Decimal cut = v.truncated(2);
    return editNumber(cut.isZero() ? cut.abs() : cut, "ZZZZ9.99-", DecimalMark::Point);
}

class Builder {
public:
    Builder(Runtime& rt, const InventoryPeriod& p) : rt_(rt), p_(p), heading_(reportHeading(rt)) {}

    bool run() {
        if (!createReport(rt_, file_, kInventoryMovementsReportFile)) return false;
        Record from(P::def);
        forEach(rt_.store(), from, 0, StartCond::NotLess, [&](const Record& product) {
            // Deactivated products are passed over; returning true goes on to the next code.
            if (product.sw(P::ESTADO) == 1) return true;
            list(product);
            return true;
        });
        if (listed_) file_.write("", 10);
        return finishReport(rt_, file_, kInventoryMovementsReportFile);
    }

private:
    // Whether the line's invoice counts: a header that is missing counts as
    // a valid one; a void one ("A") does not.
    bool headerCounts(const FileDef& headers, std::string_view documento) {
        // Serves the current and the closed headers alike, so both layouts must take the document
        // number and the status under the names of T.
        Record h(headers);
        h.setText(T::DOCUMENTO, documento);
        return !(readRecord(rt_.store(), h).found() && h.text(T::ESTADO)[0] == 'A');
    }

    // Counts the sold lines of the current invoices as exits whatever their date: a line dated
    // before the period still raises f.salidas and leaves the opening alone.
    void currentSales(std::string_view code, Figures& f) {
        Record from(R::def);
        from.setText(R::PRODUCTO, code);
        forEach(rt_.store(), from, 2, StartCond::NotLess, [&](const Record& line) {
            if (line.text(R::PRODUCTO) != code) return false;
            // An annulled line is skipped without ending the walk, as later lines of the product
            // may count.
            if (line.text(R::ESTADO)[0] == 'A') return true;
            if (headerCounts(T::def, line.text(R::DOCUMENTO))) f.salidas = Figures::keep(f.salidas + line.num(R::CANTIDAD));
            return true;
        });
    }

    // The date decides where a closed sale goes: before desde it lowers the opening, up to hasta
    // it raises the exits. The walk is by product and date, starting from a date of zeros so that
    // the product's oldest line is included.
    void closedSales(std::string_view code, Figures& f) {
        Record from(layout::HISTORICO_R::def);
        from.setText(R::PRODUCTO_2, code);
        from.setText(R::FECHA, "00000000");
        forEach(rt_.store(), from, 3, StartCond::NotLess, [&](const Record& line) {
            if (line.text(R::PRODUCTO_2) != code) return false;
            if (line.text(R::ESTADO)[0] == 'A') return true;
            const std::string_view date = line.text(R::FECHA);
            if (headerCounts(layout::HISTORICO_T::def, line.text(R::DOCUMENTO))) {
                if (date < std::string_view(p_.desde))
                    f.inicial = Figures::keep(f.inicial - line.num(R::CANTIDAD));
                else if (date <= std::string_view(p_.hasta))
                    f.salidas = Figures::keep(f.salidas + line.num(R::CANTIDAD));
            }
            // Lines come in date order, so the first one past hasta ends the walk after counting
            // nowhere.
            return date <= std::string_view(p_.hasta);
        });
    }

    // Same split by date as closedSales, but the kind of document gives the direction, so an entry
    // before the period raises the opening and an exit lowers it.
    void documents(std::string_view code, Figures& f) {
        Record from(D::def);
        from.setText(D::PRODUCTO, code);
        from.setText(D::FECHA, "00000000");
        forEach(rt_.store(), from, 2, StartCond::NotLess, [&](const Record& line) {
            if (line.text(D::PRODUCTO) != code) return false;
            if (line.text(D::ESTADO)[0] == 'A') return true;
            const std::string_view date = line.text(D::FECHA);
            const int kind = int(line.num(D::TIPO).toInt());
            const Decimal q = line.num(D::CANTIDAD);
            // Other kinds move no quantity here, yet their date can still end the walk.
            if (kind == D::kEntrada || kind == D::kSalida) {
                const bool in = kind == D::kEntrada;
                if (date < std::string_view(p_.desde))
                    f.inicial = Figures::keep(in ? f.inicial + q : f.inicial - q);
                else if (date <= std::string_view(p_.hasta))
                    (in ? f.entradas : f.salidas) = Figures::keep((in ? f.entradas : f.salidas) + q);
            }
            return date <= std::string_view(p_.hasta);
        });
    }

    void list(const Record& product) {
        if (!listed_) heading();
        listed_ = true;
        // Code and name are cut to fit the line; the searches below use the full code.
        file_.write(ReportLine().put(3, product.text(P::CODIGO).substr(0, 5)).put(9, product.text(P::NOMBRE).substr(0, 24)), 1);
        const std::string_view code = product.text(P::CODIGO);
        // The opening may dip below zero on the way: a closed sale of 2 makes it -2.000, then
        // documents of 10 in and 0.505 out bring it to 8.000 and 7.495.
        Figures f;
        currentSales(code, f);
        closedSales(code, f);
        documents(code, f);
        file_.write(ReportLine()
                        .put(3, quantity(f.inicial))
                        .put(13, quantity(f.entradas))
                        .put(23, quantity(f.salidas))
                        .put(33, quantity(f.final())),
                    1);
    }

    void heading() {
        const Session& s = rt_.session();
        file_.write(heading_.companyLine(), 1);
        file_.write(printing::ReportHeading::fiscalIdLine(s.regEmpPar.text(E::ETIQUETA_RIF), s.regEmpPar.text(E::RIF)), 1);
        file_.write(ReportLine().put(3, "** Reporte de Kardex Lineal  **"), 2);
        file_.write(heading_.dateTimeLine(), 2);
        file_.write(ReportLine().put(3, "Desde:").put(10, p_.desdeTexto.substr(0, 10)).put(20, " al ").put(24, p_.hastaTexto.substr(0, 10)), 2);
        file_.write(printing::reportRule(), 2);
        file_.write(ReportLine().put(3, "Cod.  Nombre del Producto"), 1);
        file_.write(ReportLine().put(3, "Inicial   Entradas   Salidas     Final"), 1);
        file_.write(printing::reportRule(), 1);
    }

    Runtime& rt_;
    // Held by reference, so the period must outlive the Builder.
    const InventoryPeriod& p_;
    printing::ReportHeading heading_;
    printing::ReportFile file_;
    bool listed_ = false;
};

} // namespace

bool buildInventoryMovementsReport(Runtime& rt, const InventoryPeriod& period) {
    return Builder(rt, period).run();
}

} // namespace ludramek
