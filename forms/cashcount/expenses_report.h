// FRMREPGASTOS's builder: the expenses of a cash box that no Z close has moved yet, as REPORTES\GASTOS.TXT:
// heading, one line per expense by time of day, the signed total. A box
// without expenses gives an empty file.
#pragma once
#include "data/record.h"
#include "forms/cashcount/report_writer.h"
#include "printing/reports/report_file.h"

#include <vector>

namespace ludramek {

class Runtime;

// The lines of the report of `gastos` (one box's records in key order).
std::vector<ReportLineOut> expensesReportLines(const std::vector<Record>& gastos, std::string_view caja,
                                               const printing::ReportHeading& heading,
                                               std::string_view etiquetaRif, std::string_view rif);

// Writes REPORTES\GASTOS.TXT for the box `cashBox` ("02"). False (after telling the user) when the
// expenses could not be read or the file could not be written whole.
bool buildExpensesReport(Runtime& rt, std::string_view cashBox);

} // namespace ludramek
