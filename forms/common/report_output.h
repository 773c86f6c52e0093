// What every report builder of the forms shares: the heading values of this
// run, the report file under REPORTES\ (the folder made when missing), the
// amounts edited for a report line, and the preview and print commands.
#pragma once
#include "data/decimal.h"
#include "printing/reports/report_file.h"

#include <string>
#include <string_view>

namespace ludramek {

class Runtime;

// The heading of a report built now: the company of REG-EMP-PAR,
// FECHA-SISTEMA and the clock's time.
printing::ReportHeading reportHeading(Runtime& rt);

// Starts the report file `name` ("REPORTES\AUDITORIAS.TXT"), its folder
// made when missing. False, after telling it (reportNotWritten), when it
// cannot be started: the file is then not written and must not be printed.
bool createReport(Runtime& rt, printing::ReportFile& file, std::string_view name);
// Ends the report file `name` and puts it in place. False, after telling it
// (reportNotWritten), when it is not whole: it must not be printed.
bool finishReport(Runtime& rt, printing::ReportFile& file, std::string_view name);

// `value` in a report picture (thousands ",", decimals "."): its magnitude,
// and a "-" just before the first printed character when it is negative (a
// shortage never reads as a surplus). `blankWhenZero`: a zero prints blanks.
std::string reportNumber(const Decimal& value, std::string_view picture, bool blankWhenZero = false);

// "No se pudo escribir el reporte REPORTES\X.TXT: <cause>!": a report file
// that could not be written is said with its cause ("es un enlace", "el
// disco está lleno"), and neither shown nor printed.
void reportNotWritten(Runtime& rt, std::string_view name, const FileOutcome& outcome);

// Shows a report file that was written: the company's report program
// (EMPRESAS.COMANDO-REPORTES) with the file's name, not waited for.
void previewReport(Runtime& rt, std::string_view name);

// Prints a report file with a printer's command parts (IMPRESORAS.COMANDO,
// IMPRESORAS.COMANDO-FINAL), not waited for. A blank first part shows
// "Comandos de impresora inválidos!" and runs nothing.
void printReport(Runtime& rt, std::string_view name, std::string_view comando, std::string_view comandoFinal);

} // namespace ludramek
