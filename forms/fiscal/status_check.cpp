#include "forms/fiscal/status_check.h"

#include "app/runtime.h"
#include "data/lineseq.h"
#include "forms/fiscal/fiscal_interface.h"
#include "forms/fiscal/working_form.h"
#include "printing/fiscal/fiscal_status.h"

namespace ludramek {

namespace {

namespace F = printing::fiscal;

constexpr size_t kAnswerWidth = 40;


} // namespace

bool statusFiscal(Runtime& rt) {
    for (const InterfaceCall& c : statusCheckCalls()) runCall(rt, c);
    const auto file = rt.paths().resolve(F::kStatusErrorFile);
    const bool ready = F::printerReady(file ? readLines(*file, kAnswerWidth) : std::nullopt);
    return ready;
}

StatusCheckForm::StatusCheckForm() : Called(workingFormDef("frmStatusFiscal", "Revisa Status Fiscal", "Revisando Status Fiscal")) {
    title = def().title;
    onForm(Event::Opened, [this] {
        answer().ready = statusFiscal(rt());
        close();
    });
}

} // namespace ludramek
