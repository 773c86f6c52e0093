/*
 * Lays out the unmoved expenses of a cash box as report lines and passes them to writeReport.
 * buildExpensesReport reads the records first, and a failed read returns before the report file is
 * touched. expensesReportLines uses neither store nor disk: it turns the records, the heading and
 * the fiscal id into text, each line with its advance, so its result depends on its arguments
 * alone.
 */
#include "forms/cashcount/expenses_report.h"

#include "app/runtime.h"
#include "app/session.h"
#include "data/layouts/empresas.h"
#include "data/layouts/gastos.h"
#include "data/text1252.h"
#include "forms/common/cash_codes.h"
#include "forms/cashcount/expenses.h"
#include "data/picture.h"
#include "forms/common/report_output.h"
#include "forms/common/report_rules.h"
#include "forms/common/read_problem.h"

namespace ludramek {

namespace {

namespace G = layout::GASTOS;
namespace E = layout::EMPRESAS;
using printing::ReportLine;

// An amount in "ZZZ,ZZZ,ZZ9.99-": its low nine integer digits, the sign last.
std::string amount(const Decimal& v) { return editNumber(v.dropHighDigits(9), "ZZZ,ZZZ,ZZ9.99-", DecimalMark::Point); }

} // namespace

std::vector<ReportLineOut> expensesReportLines(const std::vector<Record>& gastos, std::string_view caja,
                                               const printing::ReportHeading& heading,
                                               std::string_view etiquetaRif, std::string_view rif) {
    std::vector<ReportLineOut> out;
    if (gastos.empty()) return out;
    auto add = [&](std::string text, int advancing) { out.push_back({std::move(text), advancing}); };
    add(heading.companyLine(), 1);
    add(printing::ReportHeading::fiscalIdLine(etiquetaRif, rif), 1);
    add(ReportLine().put(3, "** Reporte de Gastos Caja:").put(29, caja.substr(0, 2)).put(34, "**").text(), 2);
    add(heading.dateTimeLine(), 2);
    add(ReportLine().put(3, "Caja Abierta").text(), 2);
    add(shortRule(), 2);
    add(ReportLine().put(3, "Concepto").put(36, "Monto").text(), 1);
    add(shortRule(), 1);
    Decimal total(0, 2);
    for (const Record& g : gastos) {
        const Decimal monto = g.num(G::MONTO);
        // The running total is cut to nine integer digits after each addition, the width amount()
        // prints: 999,999,999.99 plus 0.01 goes on from 0.00.
        total = (total + monto).dropHighDigits(9);
        // Twenty-two characters from column 3 end at column 24, which leaves column 25 blank
        // before the amount.
        const std::string concepto = blankControls(g.text(G::CONCEPTO).substr(0, 22));
        add(ReportLine().put(3, concepto).put(26, amount(monto)).text(), 1);
    }
    add(shortRule(), 1);
    add(ReportLine().put(3, "Total.....:").put(26, amount(total)).text(), 1);
    add(ReportLine().text(), 10);
    add(ReportLine().text(), 10);
    return out;
}

bool buildExpensesReport(Runtime& rt, std::string_view cashBox) {
    const Record& emp = rt.session().regEmpPar;
    const printing::ReportHeading heading = reportHeading(rt);
    std::vector<Record> gastos;
    // A text that cashBoxCode does not accept reads nothing, so `gastos` stays empty and the
    // outcome is an empty report, not an error.
    if (const auto caja = cashBoxCode(cashBox)) {
        if (readFailed(rt, expensesOf(rt.store(), *caja, gastos))) return false;
    }
    return writeReport(rt, kExpensesReportFile,
                       expensesReportLines(gastos, cashBox, heading, emp.text(E::ETIQUETA_RIF),
                                           emp.text(E::RIF)));
}

} // namespace ludramek
