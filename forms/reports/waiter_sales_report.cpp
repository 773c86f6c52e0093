/*
 * Sums the subtotals of closed documents per waiter and prints a percentage of each sum. A first
 * scan puts names into a table indexed by waiter code, a second adds the documents to the same
 * slots, and the table is then printed in code order. The cash box and the dates in the criteria
 * only appear in the heading; they select no documents.
 */
#include "forms/reports/waiter_sales_report.h"

#include "app/runtime.h"
#include "app/session.h"
#include "data/layouts/empresas.h"
#include "data/layouts/facturas_t.h"
#include "data/layouts/mesoneros.h"
#include "data/record_read.h"
#include "forms/common/report_output.h"
#include "forms/common/report_rules.h"

#include <array>

namespace ludramek {

namespace F = layout::FACTURAS_T;
namespace M = layout::MESONEROS;
namespace E = layout::EMPRESAS;
using printing::ReportLine;

namespace {

constexpr std::string_view kAmount = "ZZ,ZZZ,ZZZ,ZZ9.99";

// The defaults show when documents name a waiter the first scan did not find: his sales print
// under code 000 with no name.
struct Waiter {
    std::string code = "000";
    std::string name;
    Decimal sales{0, 2};
};

// Fills with zeros on the left, 7 to 007. The min() keeps the unsigned subtraction from wrapping
// on longer numbers, which pass unchanged.
std::string threeDigits(int n) {
    std::string s = std::to_string(n);
    return std::string(3 - std::min<size_t>(3, s.size()), '0') + s;
}

} // namespace

bool buildWaiterSalesReport(Runtime& rt, const WaiterSalesCriteria& c) {
    const printing::ReportHeading heading = reportHeading(rt);
    std::array<Waiter, 1000> waiters;   // by code; 0 unused
    printing::ReportFile file;
    if (!createReport(rt, file, kWaiterSalesReportFile)) return false;
    const bool bounded = c.mesoneroFinal != 0;

    Record from(M::def);
    from.setText(M::CODIGO, threeDigits(c.mesoneroInicial));
    forEach(rt.store(), from, 0, StartCond::NotLess, [&](const Record& r) {
        const int code = int(r.num(M::CODIGO).toInt());
        // Waiters arrive in code order, so the first one past the limit ends the scan.
        if (bounded && code > c.mesoneroFinal) return false;
        // Guards the array index; slot 0 is never filled.
        if (code >= 1 && code <= 999) {
            waiters[size_t(code)].code = std::string(r.text(M::CODIGO));
            waiters[size_t(code)].name = std::string(r.text(M::NOMBRE));
        }
        return true;
    });

    bool counted = false;
    Record doc(F::def);
    // Index 2 is read from the first waiter wanted, with a zero date so that none of his documents
    // is skipped.
    doc.setText(F::MESONERO, threeDigits(c.mesoneroInicial));
    doc.setText(F::FECHA_MESONERO, "00000000");
    forEach(rt.store(), doc, 2, StartCond::NotLess, [&](const Record& r) {
        if (r.text(F::ESTADO)[0] != 'C') return true;
        const int code = int(r.num(F::MESONERO).toInt());
        if (bounded && code > c.mesoneroFinal) return true;
        // The heading is written at the first document that counts, so a run without any leaves
        // the file without text.
        if (!counted) {
            const Session& s = rt.session();
            file.write(heading.companyLine(), 1);
            file.write(printing::ReportHeading::fiscalIdLine(s.regEmpPar.text(E::ETIQUETA_RIF), s.regEmpPar.text(E::RIF)), 1);
            // The box number lands in the last two of the five blanks before the closing
            // asterisks.
            file.write(ReportLine().put(3, "** Ventas por Mesoneros..:     **").put(32, first(c.caja, 2)), 2);
            file.write(heading.dateTimeLine(), 2);
            file.write(ReportLine().put(3, "Desde:").put(10, first(c.fechaDesdeTexto, 10)).put(20, " al ")
                           .put(24, first(c.fechaHastaTexto, 10)),
                       2);
            file.write(printing::reportRule(), 2);
            file.write(ReportLine().put(3, "Mesonero").put(38, "Monto"), 1);
            file.write(printing::reportRule(), 1);
        }
        counted = true;
        if (code >= 1 && code <= 999) waiters[size_t(code)].sales = add13(waiters[size_t(code)].sales, r.num(F::SUBTOTAL));
        return true;
    });

    if (counted) {
        Decimal total{0, 3};
        for (size_t n = 1; n < waiters.size(); ++n) {
            const Waiter& w = waiters[n];
            if (w.sales.isZero()) continue;
            // Multiplies before dividing: sales of 32.50 at 10 give 325.0000, then 3.25. At
            // percentage 0 the waiter is still listed, with a share of zero.
            const Decimal amount = c.porcentaje.isZero() ? Decimal(0, 2) : (w.sales * c.porcentaje).truncated(4);
            const Decimal share = Decimal::divide(amount, Decimal::integer(100), 2, false).value_or(Decimal(0, 2));
            total = (total + share).dropHighDigits(14);
            file.write(ReportLine().put(3, w.code).put(8, first(w.name, 17)).put(26, reportNumber(share, kAmount)), 1);
        }
        // Left out when the shares add up to nothing, as at percentage 0.
        if (!total.isZero()) {
            file.write(ReportLine().put(8, "Totales:").put(26, reportNumber(total.truncated(2), kAmount)), 2);
            file.write("", 1);
        }
        file.write("", 10);
    }
    return finishReport(rt, file, kWaiterSalesReportFile);
}

} // namespace ludramek
