/*
 * Runs the check commands in order and reads readiness from the file they leave; the form does
 * this on opening and hands the result to its caller.
 */
#include "forms/fiscal/status_check.h"

#include "app/runtime.h"
#include "forms/fiscal/fiscal_interface.h"
#include "forms/fiscal/working_form.h"
#include "printing/fiscal/fiscal_status.h"

namespace ludramek {

bool statusFiscal(Runtime& rt) {
    // Only a refused output file stops the loop; after other failures the answer file decides.
    for (const InterfaceCall& c : statusCheckCalls()) {
        // The output file refused: the printer was not asked.
        if (const CommandResult run = runCall(rt, c); run.outputRefused) {
            rt.message(run.error + "!");
            return false;
        }
    }
    const auto file = rt.paths().resolve(printing::fiscal::kStatusErrorFile);
    return file && printing::fiscal::readReadyAnswer(*file).ready;
}

StatusCheckForm::StatusCheckForm() : Called(workingFormDef("frmStatusFiscal", "Revisa Status Fiscal", "Revisando Status Fiscal")) {
    title = def().title;
    onForm(Event::Opened, [this] {
        answer().ready = statusFiscal(rt());
        close();
    });
}

} // namespace ludramek
