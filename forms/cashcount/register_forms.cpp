// Cash count and expenses.
#include "forms/all_forms.h"
#include "forms/cashcount/cash_count_screen.h"
#include "forms/cashcount/count_report.h"
#include "forms/cashcount/expenses.h"
#include "forms/cashcount/expenses_report.h"
#include "forms/common/report_startup.h"

namespace ludramek {
// The screens go into `r` as factories, while the two print-only forms are registered through
// setReportBuilder, which is not given `r`. The names must match those the callers start, such as
// "FRMREPGASTOS".
void registerCashCountForms(FormRegistry& r) {
    r.add("FRMCONTARDINERO", makeCashCountForm);
    r.add("FRMGASTOS", makeExpensesForm);
    setReportBuilder("FRMREPCONTARDINERO",
                     [](Runtime& rt, const std::string& cashBox) { return buildCountReport(rt, cashBox); });
    setReportBuilder("FRMREPGASTOS",
                     [](Runtime& rt, const std::string& cashBox) { return buildExpensesReport(rt, cashBox); });
}
}
