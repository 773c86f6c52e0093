// The customer's debt report (REPORTES\PCOBDEUDA.TXT: one block per open
// debt, the totals, what is overdue) and account statement
// (REPORTES\EDOCUENTA.TXT: one block per movement), as variable files for
// the report viewer.
#pragma once
#include "data/record.h"
#include "forms/receivables/variable_report.h"

#include <string_view>
#include <vector>

namespace ludramek {

class Runtime;
struct Debt;

struct ReportCustomer {
    std::string codigo;        // the 12-character code and 8 blanks
    std::string nombre;        // "???.." for a code with no customer
    std::string cedula, direccion;
};

VariableReport debtReport(const ReportCustomer& customer, std::string_view empresaRif, std::string_view empresaNombre,
                          const std::vector<Debt>& openDebts, std::string_view fechaSistema);
VariableReport accountStatement(const ReportCustomer& customer, std::string_view empresaRif,
                                std::string_view empresaNombre, const std::vector<Record>& movements);

// CONSTRUYEDEUDA / CONSTRUYEESTADOCUENTA for the typed customer code, then
// the viewer (RPTVIEW, not waited for) on the file written.
void showDebtReport(Runtime& rt, std::string_view typedCode);
void showAccountStatement(Runtime& rt, std::string_view typedCode);

} // namespace ludramek
