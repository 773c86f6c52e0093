/*
 * Answers false to every fiscal report request, sending no command.
 */
#include "forms/close/fiscal_report.h"

namespace ludramek {

bool sendFiscalReport(Runtime&, FiscalReport, const Record&) { return false; }

} // namespace ludramek
