/*
 * The steps that printing forms share between their checks and the printer: finding the printer,
 * loading templates, naming and writing the file, and starting the command. Each step that can
 * fail tells the user itself and returns an empty or false result, so a caller only has to stop
 * and must not show a second message. The file name alone is different: it is returned empty in
 * silence, and the caller words the refusal. A file has to be written before its command is
 * started.
 */
#include "forms/documents/print_output.h"

#include "app/runtime.h"
#include "app/session.h"
#include "data/layouts/cajas.h"
#include "data/layouts/impresoras.h"
#include "data/picture.h"
#include "data/text1252.h"
#include "forms/common/printer_lookup.h"
#include "forms/common/read_problem.h"
#include "forms/common/used_length.h"
#include "printing/templates/document.h"
#include "printing/templates/template_set.h"

#include <system_error>

namespace ludramek::documents {

namespace P = layout::IMPRESORAS;

void tell(Runtime& rt, std::string_view text, const std::string& title) {
    rt.message(std::string(text), title, MsgIcon::Exclamation);
}

PrintingPrinter lookUpPrintingPrinter(Runtime& rt, const Decimal& code, const std::string& title) {
    // The code is looked up as three digits with leading zeros, so 7 becomes "007".
    PrinterLookup looked = lookUpPrinter(rt.store(), editNumber(code, "999", DecimalMark::Point));
    PrintingPrinter out;
    out.read = looked.read;
    out.printer = std::move(looked.printer);
    if (readFailed(rt, out.read)) return out;
    // A printer with status "1" is treated like one that does not exist, with the same message.
    out.active = out.read.found() && out.printer.text(P::ESTATUS) != "1";
    if (out.active) out.sequences = printing::sequencesOf(out.printer);
    else tell(rt, kPrinterMissing, title);
    return out;
}

std::optional<printing::TemplateSet> loadTemplatesOrTell(Runtime& rt, const printing::TemplateParams& params,
                                                         std::string_view code) {
    std::optional<printing::TemplateSet> set = printing::loadTemplateSet(rt.paths(), params, code);
    // An empty result means that the code itself was refused; a set with missing templates is a
    // separate case with its own text below.
    if (!set) {
        tell(rt, "Código de formato inválido: " + cp1252ToUtf8(code) + "!");
        return std::nullopt;
    }
    if (!set->missing.empty()) {
        tell(rt, printing::missingTemplateText(*set));
        return std::nullopt;
    }
    return set;
}

printing::DocumentSizes boxSizes(const Record& box, int items) {
    namespace C = layout::CAJAS;
    auto count = [&](const Field& f) { return static_cast<int>(box.num(f).toInt()); };
    // The three line counts come from the box record, while the item count is passed through as
    // the caller took it.
    return {count(C::LINEAS_ENCABEZADO), count(C::LINEAS_RENGLONES), count(C::LINEAS_PIE), items};
}

std::optional<std::string> outputFileName(std::string_view first, std::string_view second,
                                          std::string_view extension) {
    // Both parts are checked before they are joined, since they come from stored data and become
    // part of a path.
    if (!printing::isSafeNamePart(first) || !printing::isSafeNamePart(second)) return std::nullopt;
    return "DOCUMENTOS\\" + std::string(first) + "-" + std::string(second) + std::string(extension);
}

bool writePrintFile(Runtime& rt, std::string_view windowsName, std::string_view text) {
    // Synced, because another program reads this file as soon as the command starts.
    const FileOutcome written = writeInstallationFile(rt.paths(), windowsName, text, Durability::Synced);
    if (!written) tell(rt, "No se pudo escribir el documento " + fileAndCause(windowsName, written) + "!");
    return written.done();
}

bool runPrinterCommand(Runtime& rt, const Record& printer, std::string_view file, bool withFinal) {
    // The printer's final command is included only on request.
    const auto command = printCommand(printer.text(P::COMANDO), file,
                                      withFinal ? printer.text(P::COMANDO_FINAL) : std::string_view());
    if (!command) {
        tell(rt, kBadPrinterCommand);
        return false;
    }
    return startPrintCommand(rt, *command, file);
}

bool startPrintCommand(Runtime& rt, const CommandSpec& command, std::string_view file) {
    const CommandResult result = rt.commands().run(command, false);
    // The result tells only whether the command started, not whether the paper came out.
    if (!result.started) tell(rt, "Problemas al imprimir " + std::string(file) + ": " + result.error);
    return result.started;
}

} // namespace ludramek::documents
