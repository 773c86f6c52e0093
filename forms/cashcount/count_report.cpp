/*
 * Prints a saved cash count: one record becomes a fixed sequence of text lines, and those lines
 * become the report file. buildCountReport reads the record by its box key and passes it with the
 * heading and the session's currency factor to countReportLines, whose result goes to writeReport.
 * countReportLines works from its arguments alone, without store or session. The amounts are
 * printed as stored except the foreign currency one, which is converted on the way.
 */
#include "forms/cashcount/count_report.h"

#include "app/runtime.h"
#include "app/session.h"
#include "data/layouts/conteodinero.h"
#include "data/layouts/empresas.h"
#include "data/record_read.h"
#include "data/text1252.h"
#include "forms/common/report_output.h"
#include "forms/common/read_problem.h"

namespace ludramek {

namespace {

namespace C = layout::CONTEODINERO;
namespace E = layout::EMPRESAS;
using printing::ReportLine;

// The print loop in countReportLines runs to a fixed 12 and uses one index for both this table and
// DENOMINACION_CANTIDAD, so a change in the number of entries must be made in all three places.
constexpr const char* kDenominationLabels[] = {
    "Billetes de 100.......:", "Billetes de 50........:", "Billetes de 20........:",
    "Billetes de 10........:", "Billetes de 5.........:", "Billetes de 2.........:",
    "Monedas de 1..........:", "Monedas de 0.5........:", "Monedas de 0.25.......:",
    "Monedas de 0.125......:", "Monedas de 0.10.......:", "Monedas de 0.05.......:",
};

// A label (UTF-8 here) in columns 1-23 and its value from column 27.
// Values print their low nine integer digits; a shortfall (cash below the
// fixed fund) with its "-".
std::string valueLine(std::string_view label, const Decimal& value) {
    // The label is converted before it is placed because an accented letter takes two bytes in
    // UTF-8 but one in code page 1252. The picture has nine integer places, so 1234567890.50
    // prints as 234,567,890.50.
    return ReportLine().put(1, utf8ToCp1252(label)).put(27, reportNumber(value.dropHighDigits(9), "ZZZ,ZZZ,ZZ9.99")).text();
}

} // namespace

std::vector<ReportLineOut> countReportLines(const Record& conteo, const printing::ReportHeading& heading,
                                            const Decimal& factorDivisa1) {
    std::vector<ReportLineOut> out;
    auto add = [&](std::string text, int advancing) { out.push_back({std::move(text), advancing}); };
    add(ReportLine().put(1, heading.numeroEmpresa).put(5, heading.nombreEmpresa).text(), 1);
    add(ReportLine().put(1, "Reporte de Conteo de Dinero de Caja:").put(39, conteo.text(C::CAJA)).text(), 2);
    add(ReportLine().put(1, "Fecha: ").put(8, heading.fecha).put(27, "Hora: ").put(33, heading.hora).text(), 2);
    add(ReportLine().put(1, "********* Valores del Cajero: **********").text(), 2);
    add(valueLine("Fondo Fijo............:", conteo.num(C::FONDO_FIJO)), 2);
    for (int k = 0; k < 12; ++k)
        add(valueLine(kDenominationLabels[k], conteo.num(C::DENOMINACION_CANTIDAD[size_t(k)])), 2);
    // The converted amount is cut, not rounded: a product of 365.678 prints as 365.67.
    const Decimal divisas = (conteo.num(C::DIVISAS) * factorDivisa1).truncated(2);
    const std::pair<const char*, Decimal> totals[] = {
        {"Total en Efectivo.....:", conteo.num(C::EFECTIVO)},
        {"Total de Cheques......:", conteo.num(C::CHEQUES)},
        {"Total de T. Créditos..:", conteo.num(C::CREDITOS)},
        {"Total de T. Débitos...:", conteo.num(C::DEBITOS)},
        {"Total de Bonos Alimen.:", conteo.num(C::BONOS)},
        {"Total de Otros........:", conteo.num(C::OTROS)},
        {"Total de Divisas......:", divisas},
    };
    for (const auto& [label, value] : totals) add(valueLine(label, value), 2);
    add(ReportLine().put(1, "  Efectivo + Tarjetas + Cheque - Fondo").text(), 2);
    // This is the stored total; it is not added up from the lines printed above.
    add(valueLine("Total.................:", conteo.num(C::TOTAL)), 1);
    add(ReportLine().put(1, "Firma del Cajero: ___________________").text(), 5);
    add(ReportLine().put(1, "C.I.  del Cajero: ___________________").text(), 5);
    add(ReportLine().text(), 10);
    return out;
}

bool buildCountReport(Runtime& rt, std::string_view cashBox) {
    const Session& s = rt.session();
    const printing::ReportHeading heading = reportHeading(rt);
    Record conteo(C::def);
    conteo.setText(C::CAJA, cashBox);
    // A missing record is turned into an empty result first, so readFailed stops the report only
    // for real read errors and found() then tells the two good outcomes apart.
    const ReadResult r = readRecord(rt.store(), conteo).missingAsEmpty();
    if (readFailed(rt, r)) return false;
    std::vector<ReportLineOut> lines;
    // Without a record the lines stay empty, but writeReport still runs.
    if (r.found()) lines = countReportLines(conteo, heading, s.regEmpPar.num(E::FACTOR_DIVISA_1));
    return writeReport(rt, kCountReportFile, lines);
}

} // namespace ludramek
