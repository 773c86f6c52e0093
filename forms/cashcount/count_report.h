// FRMREPCONTARDINERO's builder: the saved count of a cash box as REPORTES\CONTEO.TXT, built from the record in the
// file (what is printed is the count as saved). A box with no saved count
// gives an empty file.
//
// The denomination lines carry fixed labels: entry k is printed as the k-th
// of the bills of 100, 50, 20, 10, 5, 2 and the coins of 1, 0.5, 0.25, 0.125,
// 0.10, 0.05, so DENOMINACIONES must list them in that key order.
#pragma once
#include "data/record.h"
#include "forms/cashcount/report_writer.h"
#include "printing/reports/report_file.h"

#include <vector>

namespace ludramek {

class Runtime;

// The lines of the report of `conteo`, each with its advancing.
std::vector<ReportLineOut> countReportLines(const Record& conteo, const printing::ReportHeading& heading,
                                            const Decimal& factorDivisa1);

// Writes REPORTES\CONTEO.TXT for the box `cashBox` ("02"). False (after telling the user) when the count
// could not be read or the file could not be written whole.
bool buildCountReport(Runtime& rt, std::string_view cashBox);

} // namespace ludramek
