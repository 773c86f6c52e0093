// What the printing forms share around the template engine: the printer
// they print on, the output file in DOCUMENTOS\ and the command that hands
// it to the printer.
#pragma once
#include "app/command.h"
#include "data/layouts/impresoras.h"
#include "data/record.h"
#include "data/record_read.h"
#include "printing/templates/document.h"
#include "printing/templates/printer_sequences.h"
#include "printing/templates/template_set.h"

#include <optional>
#include <string>
#include <string_view>

namespace ludramek {
class Runtime;
}

namespace ludramek::documents {

inline constexpr std::string_view kPrinterMissing = "Impresora asignada a caja no existe!";
inline constexpr std::string_view kBadPrinterCommand = "Comandos de impresora inválidos!";
inline constexpr std::string_view kNoCopies = "Nro. de copias es Cero (0)!";
inline constexpr std::string_view kTableNoPrint = "Mesa tiene en configuración no imprime documento!";

// A printing form's message box: OK button, exclamation icon.
void tell(Runtime& rt, std::string_view text, const std::string& title = "Ludramek");

// The printer a cash box names. A missing or deactivated printer is told under `title` and prints
// nothing: its document is still written, with no control sequences, and no
// command runs (never an earlier printer's).
struct PrintingPrinter {
    ReadResult read;      // failed(): the printer file could not be read (already told)
    bool active = false;
    Record printer{layout::IMPRESORAS::def};   // as read (blank "<NINGUNA>" when missing)
    printing::PrinterSequences sequences;
};
PrintingPrinter lookUpPrintingPrinter(Runtime& rt, const Decimal& code, const std::string& title);

// The template set `code` of the row; nullopt, after telling the user, when
// the code is not a safe name part or a file of the set is missing.
std::optional<printing::TemplateSet> loadTemplatesOrTell(Runtime& rt, const printing::TemplateParams& params,
                                                         std::string_view code);

// The line counts of a cash box (CAJAS.LINEAS-ENCABEZADO, -RENGLONES, -PIE)
// for a document of `items` items.
printing::DocumentSizes boxSizes(const Record& box, int items);

// "DOCUMENTOS\" + first + "-" + second + extension; nullopt when a part is
// not a safe name part (letters, digits, blanks and "-" only).
std::optional<std::string> outputFileName(std::string_view first, std::string_view second,
                                          std::string_view extension);

// Writes `text` byte for byte as the installation file `windowsName`, whole
// and synced before it is printed (making DOCUMENTOS\ when it is missing;
// data/safe_file.h). False, after telling the user with its cause, when it
// cannot be written.
bool writePrintFile(Runtime& rt, std::string_view windowsName, std::string_view text);

// Runs a print command without waiting; a command that cannot start is
// told ("Problemas al imprimir ..."). True when it started.
bool startPrintCommand(Runtime& rt, const CommandSpec& command, std::string_view file);

// Hands `file` to `printer` by its command parts (with the final part when `withFinal`), without waiting.
// A blank command part is told and runs nothing. True when the command started.
bool runPrinterCommand(Runtime& rt, const Record& printer, std::string_view file, bool withFinal);

} // namespace ludramek::documents
