#include "forms/cashcount/report_writer.h"

#include "app/runtime.h"
#include "app/session.h"
#include "forms/common/report_output.h"

namespace ludramek {

bool writeReport(Runtime& rt, std::string_view name, const std::vector<ReportLineOut>& lines) {
    printing::ReportFile file;
    bool ok = createReport(rt, file, name);
    if (ok) {
        for (const ReportLineOut& line : lines) file.write(line.text, line.advancing);
        ok = file.finish();
    }
    rt.session().reportWritten = ok;
    if (!ok) reportNotWritten(rt, name);
    return ok;
}

void reportNotBuilt(Runtime& rt) { rt.session().reportWritten = false; }

} // namespace ludramek
