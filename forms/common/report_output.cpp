/*
 * Carries a report from its file to the screen or the printer. A builder calls createReport,
 * writes its lines, then calls finishReport, and may go on to previewReport or printReport only
 * when both returned true. Failures are told to the user here, so a caller has only to stop.
 * reportHeading and reportNumber supply the heading values and the edited amounts.
 */
#include "forms/common/report_output.h"

#include "app/command.h"
#include "app/runtime.h"
#include "app/session.h"
#include "data/clock.h"
#include "data/layouts/empresas.h"
#include "data/picture.h"
#include "data/safe_file.h"
#include "forms/common/used_length.h"

#include <filesystem>
#include <system_error>

namespace ludramek {

namespace E = layout::EMPRESAS;

printing::ReportHeading reportHeading(Runtime& rt) {
    const Session& s = rt.session();
    return printing::ReportHeading::make(s.regEmpPar.text(E::CODIGO), s.regEmpPar.text(E::NOMBRE),
                                         s.fechaSistema.str(), rt.clock().timeHHMMSSCC());
}

bool createReport(Runtime& rt, printing::ReportFile& file, std::string_view name) {
    if (file.create(openName(rt.paths(), name, MissingFolders::Make))) return true;
    // finish() is called on the file that did not start for the outcome it returns, which gives
    // the message its cause.
    reportNotWritten(rt, name, file.finish());
    return false;
}

bool finishReport(Runtime& rt, printing::ReportFile& file, std::string_view name) {
    const FileOutcome placed = file.finish();
    if (!placed) reportNotWritten(rt, name, placed);
    return placed.done();
}

// The magnitude is edited first and the sign put in afterwards: -12.5 edited as "   12.50" becomes
// "  -12.50". The sign takes over a position and never widens the text, so choose a picture that
// leaves a blank at the left of the largest amount.
std::string reportNumber(const Decimal& value, std::string_view picture, bool blankWhenZero) {
    std::string out = editNumber(value.abs(), picture, DecimalMark::Point, blankWhenZero);
    // An amount edited to blanks stays blank, without a lone sign.
    if (!value.isNegative() || out.find_first_not_of(' ') == std::string::npos) return out;
    const size_t first = out.find_first_not_of(' ');
    out[first == 0 ? 0 : first - 1] = '-';
    return out;
}

void reportNotWritten(Runtime& rt, std::string_view name, const FileOutcome& outcome) {
    rt.message("No se pudo escribir el reporte " + fileAndCause(name, outcome) + "!", "Ludramek", MsgIcon::Exclamation);
}

void previewReport(Runtime& rt, std::string_view name) {
    const std::string_view program = rt.session().regEmpPar.text(E::COMANDO_REPORTES);
    // The viewer is the installation's own; a blank one shows nothing.
    if (const auto command = printCommand(program, name)) rt.commands().run(*command, false);
}

// The printer's command parts are words of an argument list: nothing in the
// record can turn into a redirection or a second command.
void printReport(Runtime& rt, std::string_view name, std::string_view comando, std::string_view comandoFinal) {
    const auto command = printCommand(comando, name, comandoFinal);
    // Unlike the preview, a print without a usable command is told to the user, who would
    // otherwise wait for paper.
    if (!command) {
        rt.message("Comandos de impresora inválidos!", "Ludramek", MsgIcon::Exclamation);
        return;
    }
    rt.commands().run(*command, false);
}

} // namespace ludramek
