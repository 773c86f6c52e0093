#include "forms/cashcount/report_writer.h"

#include "app/runtime.h"
#include "forms/common/report_output.h"

namespace ludramek {

bool writeReport(Runtime& rt, std::string_view name, const std::vector<ReportLineOut>& lines) {
    printing::ReportFile file;
    bool ok = createReport(rt, file, name);
    if (ok) {
        for (const ReportLineOut& line : lines) file.write(line.text, line.advancing);
        ok = file.finish();
    }
    if (!ok) reportNotWritten(rt, name);
    return ok;
}

} // namespace ludramek
