/*
 * Runs report builders behind forms that ask the user nothing. setReportBuilder fills a map from
 * program name to builder, and registration turns the table of report forms into factories. An
 * opened form looks up its builder, hands it the request's cash box, puts the result in
 * answer().written and closes. The builder must be set before its form opens, but may be set after
 * the form is registered.
 */
#include "forms/common/report_startup.h"

#include "app/runtime.h"
#include "data/text1252.h"
#include <map>

namespace ludramek {

namespace {

std::map<std::string, ReportBuilder>& builders() {
    // A static inside the function is built on first use, so a builder may be set even while other
    // static objects are being constructed.
    static std::map<std::string, ReportBuilder> map;
    return map;
}

// Setting a builder and registering a form both use this, so "frmRepGastos" and "FRMREPGASTOS"
// name the same entry.
std::string programNameOf(std::string_view name) { return upper1252(name); }

FormDef reportFormDef(const ReportFormInfo& info) {
    FormDef d;
    d.name = info.formName;
    d.title = info.title;
    d.width = 4800;
    d.height = 1200;
    return d;
}

} // namespace

const std::vector<ReportFormInfo>& reportForms() {
    // The factories and the open forms hold references to these elements, so the vector must stay
    // const and live as long as the program.
    static const std::vector<ReportFormInfo> forms = {
        {"frmRepVentasProdsMesons", "Reporte de Ventas de Productos por Mesoneros",
         "REPORTES\\VPRODSMESONS.TXT"},
        {"frmRepVentasProdMeson", "Reporte de Ventas de Productos por Mesoneros",
         "REPORTES\\VPRODMESON.TXT"},
        {"frmRepGastos", "Reporte de Gastos por caja", "REPORTES\\GASTOS.TXT"},
        {"frmRepContarDinero", "Reporte de Contar Dinero", "REPORTES\\CONTEO.TXT"},
        {"frmRepAuditorias", "Reporte de Auditoria por Caja", "REPORTES\\AUDITORIAS.TXT"},
    };
    return forms;
}

void setReportBuilder(const std::string& programName, ReportBuilder builder) {
    // An empty function is erased, not stored: opening() would find it and calling it would throw,
    // instead of telling that the report is unavailable.
    if (builder)
        builders()[programNameOf(programName)] = std::move(builder);
    else
        builders().erase(programNameOf(programName));
}

ReportStartupForm::ReportStartupForm(const ReportFormInfo& info)
    : Called(reportFormDef(info)), info_(info) {
    title = def().title;
    onForm(Event::Opened, [this] { opening(); });
}

// Builds the report and closes in every case; the form asks nothing. A
// report not available writes no file: nothing is whole.
void ReportStartupForm::opening() {
    auto it = builders().find(programName());
    if (it != builders().end()) {
        answer().written = it->second(rt(), std::string(request().cashBox.view()));
    } else {
        answer().written = false;
        rt().message(std::string("El reporte \"") + info_.title +
                         "\" no está disponible en esta versión; no se escribió " +
                         info_.reportFile + ".",
                     "Ludramek", MsgIcon::Information);
    }
    close();
}

void registerReportStartupForms(FormRegistry& r) {
    for (const ReportFormInfo& info : reportForms())
        r.add(programNameOf(info.formName),
              [&info] { return std::make_unique<ReportStartupForm>(info); });
}

} // namespace ludramek
