// The audit report, REPORTES\AUDITORIAS.TXT: every audit record of one cash
// box (removed order lines and cancelled orders) in key order, each as a
// block of when, where and by whom, when the line was ordered, who
// authorized it, what it was and why; then the totals. Built by the print-only
// form FRMREPAUDITORIAS for the box in CAJA-GLOBAL-EXTERNAL. No record of the
// box leaves the file empty.
#pragma once
#include <string>

namespace ludramek {

class Runtime;

inline constexpr const char* kAuditReportFile = "REPORTES\\AUDITORIAS.TXT";

// Writes the report of cash box `caja`; false when the file could not be written.
bool buildAuditReport(Runtime& rt, const std::string& caja);

} // namespace ludramek
