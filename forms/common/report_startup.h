// The print-only report forms: each exists only to write one report text file
// for the screen that calls it. Calling one runs its report builder
// (CONSTRUYEREPORTE) on the request's cash box and closes it at once, so that
// the call returns with the file written (and whether it is whole).
//
// The builders belong to the report's own area; it hands its builder over with
// setReportBuilder() when it registers its forms. A form whose builder is not
// there writes nothing and says so.
#pragma once
#include "app/calls/common.h"
#include "app/form.h"
#include <functional>
#include <string>
#include <vector>

namespace ludramek {

class FormRegistry;

// Writes the report file of one report form for a cash box; false when the
// file is not whole (the caller prints nothing).
using ReportBuilder = std::function<bool(Runtime&, const std::string& cashBox)>;

struct ReportFormInfo {
    const char* formName;     // "frmRepGastos"; the program name is its upper case
    const char* title;        // the form's title
    const char* reportFile;   // the file the builder writes ("REPORTES\GASTOS.TXT")
};

// The five print-only report forms.
const std::vector<ReportFormInfo>& reportForms();

// Sets (or, with an empty function, removes) the builder of the report form
// with program name `programName` (any case).
void setReportBuilder(const std::string& programName, ReportBuilder builder);

class ReportStartupForm : public Called<BoxReportCall> {
public:
    explicit ReportStartupForm(const ReportFormInfo& info);

private:
    void opening();
    const ReportFormInfo& info_;
};

// Registers the five forms under their program names.
void registerReportStartupForms(FormRegistry& r);

} // namespace ludramek
