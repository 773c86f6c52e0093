/*
 * Creates the report file, writes the lines in their order and finishes it, returning false at
 * once when it cannot be created.
 */
#include "forms/cashcount/report_writer.h"

#include "app/runtime.h"
#include "forms/common/report_output.h"

namespace ludramek {

bool writeReport(Runtime& rt, std::string_view name, const std::vector<ReportLineOut>& lines) {
    printing::ReportFile file;
    if (!createReport(rt, file, name)) return false;
    for (const ReportLineOut& line : lines) file.write(line.text, line.advancing);
    return finishReport(rt, file, name);
}

} // namespace ludramek
