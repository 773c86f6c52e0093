/*
 * Builds the two customer reports as variable files and opens the viewer on them. Both have the
 * same shape: the company and customer values with an INCLUDE directive, one detail block per
 * line, then the totals and the footer directive. debtReport and accountStatement only compute and
 * return a VariableReport. showReport does the work around them: it reads the customer and the
 * movements, calls the builder it was given, writes the file and starts the viewer.
 */
#include "forms/receivables/debt_reports.h"

#include "app/command.h"
#include "app/runtime.h"
#include "app/session.h"
#include "data/layouts/clientes.h"
#include "data/layouts/cuentasporcobrar.h"
#include "data/layouts/empresas.h"
#include "data/text1252.h"
#include "forms/common/read_problem.h"
#include "forms/receivables/debts.h"

namespace ludramek {

namespace C = layout::CUENTASPORCOBRAR;
namespace K = layout::CLIENTES;
namespace E = layout::EMPRESAS;

namespace {

// Both reports set the same six values and differ here only in the directive, which names the
// report's own definition file.
void header(VariableReport& v, const ReportCustomer& c, std::string_view rif, std::string_view nombre,
            std::string_view include) {
    v.value("RIF", rif);
    v.value("EMPRESA", nombre);
    v.value("CODIGO", c.codigo);
    v.value("NOMBRE", c.nombre);
    v.value("CEDULA", c.cedula);
    v.value("DIRECCION", c.direccion);
    v.directive(include);
}

// The values go ahead of the PRINT directive because the next block sets the same names again. The
// callers pass the amount as either debito or credito and zero as the other.
void block(VariableReport& v, long long referencia, std::string_view descripcion, const Decimal& debito,
           const Decimal& credito, std::string_view tipo, std::string_view emision, std::string_view vence) {
    v.value("REFERENCIA", referenceValue(referencia));
    // A debt's description can be 80 characters long and this column is 50 wide, so longer text is
    // cut and shorter text is filled with blanks.
    v.value("DESCRIPCION", padRight(descripcion.substr(0, 50), 50));
    v.value("DEBITODET", columnAmount(debito));
    v.value("CREDITODET", columnAmount(credito));
    v.value("TIPO", tipo);
    v.value("EMISION", dateValue(emision));
    v.value("DISFIELD1", dateValue(vence));
    v.directive("<PRINT 'DETALLE'>");
}

} // namespace

// Prints one block per debt, its balance as a magnitude in the column its sign picks: 60,00 gives
// debit 60,00 and credit 0, while -25,00 gives debit 0 and credit 25,00. The totals are gathered
// in the same pass.
VariableReport debtReport(const ReportCustomer& customer, std::string_view empresaRif, std::string_view empresaNombre,
                          const std::vector<Debt>& openDebts, std::string_view fechaSistema) {
    VariableReport v;
    header(v, customer, empresaRif, empresaNombre, "<INCLUDE 'Deuda.def'>");
    DebtTotals totals;
    Decimal vencido(0, 2);
    int cuotas = 0;
    for (const Debt& d : openDebts) {
        const Decimal magnitude = d.saldo.abs();
        totals.add(d.saldo);
        // Both dates are YYYYMMDD text, so comparing them as text puts them in calendar order. A
        // debt due on the system date itself is not overdue: with 20240305 as the system date,
        // 20240304 counts and 20240305 does not.
        if (d.vence < std::string(fechaSistema)) {
            vencido += magnitude;
            // The count stays within three digits: after 999 it goes on with 0.
            cuotas = (cuotas + 1) % 1000;
        }
        const bool debit = d.saldo > Decimal();
        block(v, d.referencia, d.descripcion, debit ? magnitude : Decimal(), debit ? Decimal() : magnitude, d.tipo,
              d.emision, d.vence);
    }
    v.value("TOTAL-DEBITOS", totalAmount(totals.debitos));
    v.value("TOTAL-CREDITOS", totalAmount(totals.creditos));
    v.value("TOTAL-SALDO", totalAmount(totals.saldo()));
    v.value("TOTAL-VENCIDO", totalAmount(vencido));
    v.value("CUOTAS-VENCIDAS", countValue(cuotas));
    v.directive("<PRINT 'PIEPAGINA'>");
    return v;
}

// Prints one block per movement, settled debts included. A charge of 60,00 and its payment of
// -60,00 appear as two blocks, one in each column, and together bring the balance to zero.
VariableReport accountStatement(const ReportCustomer& customer, std::string_view empresaRif,
                                std::string_view empresaNombre, const std::vector<Record>& movements) {
    VariableReport v;
    header(v, customer, empresaRif, empresaNombre, "<INCLUDE 'EstadoCuenta.def'>");
    DebtTotals totals;
    for (const Record& m : movements) {
        const Decimal monto = m.num(C::MONTO);
        totals.add(monto);
        const bool debit = monto > Decimal();
        block(v, m.num(C::DOCUMENTO).toInt(), m.text(C::DESCRIPCION), debit ? monto : Decimal(),
              debit ? Decimal() : monto.abs(), m.text(C::TIPO), m.text(C::FECHA_EMISION), m.text(C::FECHA_VENCE));
    }
    v.value("TOTAL-DEBITOS", totalAmount(totals.debitos));
    v.value("TOTAL-CREDITOS", columnAmount(totals.creditos));
    v.value("TOTAL-SALDO", columnAmount(totals.saldo()));
    v.directive("<PRINT 'PIEPAGINA'>");
    return v;
}

namespace {

// The customer of a typed code, or the code with the name "???..".
bool readCustomer(Runtime& rt, std::string_view typedCode, ReportCustomer& out) {
    Record c(K::def);
    // The key is cut and blank-padded to exactly 12 characters, the width in which it is looked up
    // and also printed.
    const std::string key = padRight(typedCode.substr(0, 12), 12);
    c.setText(K::RIF, key);
    // A missing customer file counts as a code not found, so the report still comes out, with the
    // placeholder name. Other read failures end it.
    const ReadResult r = readRecord(rt.store(), c).missingAsEmpty();
    if (readFailed(rt, r)) return false;
    if (!r.found()) c.setText(K::NOMBRE, "???..");
    out.codigo = key + std::string(8, ' ');
    out.nombre = c.text(K::NOMBRE);
    out.cedula = c.text(K::CEDULA);
    out.direccion = c.text(K::DIRECCION);
    return true;
}

// Builds one of the two reports and starts the viewer on it.
template <class Build>
void showReport(Runtime& rt, std::string_view typedCode, std::string_view file, Build build) {
    ReportCustomer customer;
    std::vector<Record> movements;
    // The order matters: the movements are read only after the customer read went well, so the
    // first failure ends the report before a second read is tried.
    if (!readCustomer(rt, typedCode, customer) || readFailed(rt, movementsOf(rt.store(), typedCode, movements))) return;
    const Record& emp = rt.session().regEmpPar;
    const VariableReport v = build(customer, emp.text(E::RIF), emp.text(E::NOMBRE), movements);
    // The file name is fixed for each report, so starting the viewer after a failed write could
    // show what an earlier run left there.
    if (!v.write(rt, file)) return;
    // The viewer of the installation, the file one argument.
    rt.commands().run({"RPTVIEW", {std::string(file)}}, false);
}

} // namespace

void showDebtReport(Runtime& rt, std::string_view typedCode) {
    // The lambda below captures this string by reference. That holds because showReport calls the
    // builder before it returns.
    const std::string fecha = rt.session().fechaSistema.str();
    showReport(rt, typedCode, "REPORTES\\PCOBDEUDA.TXT",
               [&](const ReportCustomer& c, std::string_view rif, std::string_view nombre,
                   const std::vector<Record>& movements) {
                   return debtReport(c, rif, nombre, openDebts(movements), fecha);
               });
}

void showAccountStatement(Runtime& rt, std::string_view typedCode) {
    // The movements go to the builder as they were read, whereas the debt report first reduces
    // them to the debts still open.
    showReport(rt, typedCode, "REPORTES\\EDOCUENTA.TXT",
               [](const ReportCustomer& c, std::string_view rif, std::string_view nombre,
                  const std::vector<Record>& movements) { return accountStatement(c, rif, nombre, movements); });
}

} // namespace ludramek
