// Writing the report files of the cash count and the expenses (the
// print-only forms FRMREPCONTARDINERO and FRMREPGASTOS): the builder lays
// out its lines, writeReport puts them into the file and says whether it is
// whole (the file may be printed).
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace ludramek {

class Runtime;

struct ReportLineOut {
    std::string text;   // Windows-1252, at most 42 bytes
    int advancing = 1;  // written after advancing this many lines
};

// Writes `lines` as the report file `name` ("REPORTES\CONTEO.TXT"); no lines
// give an empty file. False, after saying so, when the file could not be
// written whole.
bool writeReport(Runtime& rt, std::string_view name, const std::vector<ReportLineOut>& lines);

inline constexpr std::string_view kCountReportFile = "REPORTES\\CONTEO.TXT";
inline constexpr std::string_view kExpensesReportFile = "REPORTES\\GASTOS.TXT";

} // namespace ludramek
