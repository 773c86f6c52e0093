// The close report REPORTES\CI-nnnnnnnn.TXT: the heading, the computer
// totals, the money counted, the differences, the document details, the
// summary, the sales per table type, per user, the kitchen-ticket counters
// and the users' entries and exits of the day, as 42-byte report lines.
//
// It prints the figures computeCloseValues left (sales/close_values.h); it
// reads TIPOSMESA for the table types' names and LOGIN for the day's
// entries.
// Amounts print with a comma between thousands and a point before the
// decimals; a negative amount (a shortage) with its "-". Names are printed
// with their control bytes blanked; the users' access keys are never
// printed.
#pragma once
#include "data/safe_file.h"
#include "sales/close_values.h"

#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace ludramek {

class Store;

struct CloseReportInput {
    const CloseValues* values = nullptr;
    const Record* empresa = nullptr;      // REG-EMP-PAR
    const Record* reg07 = nullptr;        // this workstation's CAJAS record (the switches)
    std::string closeKind;                // "CORTE X" / "CORTE Z", 20 characters
    std::string numeroCierre;             // 8 digits
    std::string fechaSistema;             // YYYYMMDD
    std::string horaActual;               // HHMMSScc when the report starts
    std::vector<std::string> userNames;   // the user table's names (28 characters), parallel to the sums
    std::array<std::string, 12> printerNames;    // printers 1 to 12 (20 characters, empty when none)
    std::array<long long, 12> kitchenCounters{}; // CONSECUTIVOS.CONTADOR-COMANDAS 1 to 12
};

// "REPORTES\CI-00000012.TXT".
std::string closeReportName(const std::string& numeroCierre);

// Writes the report whole to `file` (data/safe_file.h). Not Done when the
// file could not be written (or a record could not be read, Failed EIO: no
// report is put in place): the caller reports it and prints nothing.
FileOutcome writeCloseReport(Store& store, const CloseReportInput& in, OpenedName file);

} // namespace ludramek
