/*
 * Prints one cash box's audit records and their totals in a single pass over the store. The walk
 * starts at the lowest key of the box and ends at the first unmarked record of another box, so it
 * depends on the records coming in key order. The heading waits for the first record that counts,
 * and the same flag decides whether totals are printed.
 */
#include "forms/reports/audit_report.h"

#include "app/runtime.h"
#include "app/session.h"
#include "data/clock.h"
#include "data/layouts/auditorias.h"
#include "data/layouts/empresas.h"
#include "data/picture.h"
#include "data/record_read.h"
#include "forms/common/report_output.h"
#include "forms/common/report_rules.h"

namespace ludramek {

namespace A = layout::AUDITORIAS;
namespace E = layout::EMPRESAS;
using printing::ReportLine;

namespace {

constexpr std::string_view kQuantity = "ZZZZ.999";
constexpr std::string_view kAmount = "ZZZZZ,ZZZ.99";

// Quantities print with three decimals and amounts with two; the records and the totals line share
// both helpers, so their columns line up.
std::string quantity(const Decimal& q) { return editNumber(q.fitted(4, 3), kQuantity, DecimalMark::Point, true); }
std::string amount(const Decimal& a) { return reportNumber(a.fitted(8, 2), kAmount, true); }

} // namespace

bool buildAuditReport(Runtime& rt, const std::string& caja) {
    const printing::ReportHeading heading = reportHeading(rt);
    printing::ReportFile file;
    if (!createReport(rt, file, kAuditReportFile)) return false;
    // The quantities keep their fractions in the total (1.75 and 2.50 make 4.250).
    Decimal totalQuantity{0, 2}, totalAmount{0, 2};
    bool listed = false;
    // Zeros in the date, time and record type put the start key ahead of the box's own records,
    // and NotLess takes the first key at or after it.
    Record from(A::def);
    from.setText(A::CAJA, caja);
    from.setText(A::FECHA, "00000000");
    from.setText(A::HORA, "00000000");
    from.setText(A::TIPO_REGISTRO, "0");
    forEach(rt.store(), from, 0, StartCond::NotLess, [&](const Record& r) {
        // Returning true skips the marked record and goes on. This comes before the box check, so
        // a marked record never ends the walk, whichever box it belongs to.
        if (r.text(A::ESTATUS)[0] == '*') return true;
        // Returning false stops the whole walk, not just this record.
        if (!sameCashBox(r.text(A::CAJA), caja)) return false;
        if (!listed) {
            const Session& s = rt.session();
            file.write(heading.companyLine(), 1);
            file.write(printing::ReportHeading::fiscalIdLine(s.regEmpPar.text(E::ETIQUETA_RIF), s.regEmpPar.text(E::RIF)), 1);
            file.write(ReportLine().put(3, "** Reporte de Auditorias:").put(29, first(caja, 2)).put(33, "**"), 2);
            file.write(heading.dateTimeLine(), 2);
            file.write(ReportLine().put(3, "Caja Abierta"), 2);
            file.write(printing::reportRule(), 2);
            file.write(ReportLine().put(3, "Fecha Hora  Mesa Usuario   Cant.   Monto"), 1);
            file.write(printing::reportRule(), 1);
            listed = true;
        }
        const std::string_view fecha = r.text(A::FECHA), hora = r.text(A::HORA), ordered = r.text(A::HORA_RENGLON);
        file.write(ReportLine()
                       .put(3, showDate(fecha).substr(0, 5))   // DD/MM
                       .put(9, showTime(hora, TimeForm::HoursMinutes))
                       .put(15, r.text(A::MESA).substr(0, 3))
                       .put(19, r.text(A::USUARIO).substr(0, 2)),
                   1);
        file.write(ReportLine().put(3, "Inicio Er:").put(14, showTime(ordered, TimeForm::HoursMinutes)), 1);
        file.write(ReportLine().put(3, "Autoriza:").put(13, r.text(A::AUTORIZADO_POR).substr(0, 7)), 1);
        // The cuts keep the columns apart: 13 characters from column 8 end before 22, and the
        // eight of the quantity end before 31.
        file.write(ReportLine()
                       .put(8, r.text(A::DESCRIPCION).substr(0, 13))
                       .put(22, quantity(r.num(A::CANTIDAD)))
                       .put(31, amount(r.num(A::MONTO))),
                   1);
        // The sums add the stored values, not the printed text, and are cut back after each
        // addition so they stay bounded.
        totalQuantity = (totalQuantity + r.num(A::CANTIDAD)).dropHighDigits(7);
        totalAmount = (totalAmount + r.num(A::MONTO)).dropHighDigits(9);
        // A blank reason gets no line; a longer one is cut at 30 characters, with no second line.
        if (r.text(A::MOTIVO).find_first_not_of(' ') != std::string_view::npos)
            file.write(ReportLine().put(3, r.text(A::MOTIVO).substr(0, 30)), 1);
        return true;
    });
    if (listed) {
        file.write(ReportLine().put(3, "TOTAL AUDITORIAS..").put(22, quantity(totalQuantity)).put(31, amount(totalAmount)), 2);
        file.write("", 10);
    }
    return finishReport(rt, file, kAuditReportFile);
}

} // namespace ludramek
