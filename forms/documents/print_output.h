// What the printing forms share around the template engine: the printer
// they print on, the output file in DOCUMENTOS\ and the command that hands
// it to the printer.
#pragma once
#include "app/command.h"
#include "data/record_read.h"
#include "printing/templates/document.h"
#include "printing/templates/printer_sequences.h"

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

// The printer a cash box names, read into the session's shared IMPRESORAS
// area. A missing or deactivated printer is told under `title` and prints
// nothing: its document is still written, with no control sequences, and no
// command runs (never an earlier printer's).
struct PrintingPrinter {
    ReadResult read;      // failed(): the printer file could not be read (already told)
    bool active = false;
    printing::PrinterSequences sequences;
};
PrintingPrinter lookUpPrintingPrinter(Runtime& rt, const Decimal& code, const std::string& title);

// The line counts of a cash box (CAJAS.LINEAS-ENCABEZADO, -RENGLONES, -PIE)
// for a document of `items` items.
printing::DocumentSizes boxSizes(const Record& box, int items);

// "DOCUMENTOS\" + first + "-" + second + extension; nullopt when a part is
// not a safe name part (letters, digits, blanks and "-" only).
std::optional<std::string> outputFileName(std::string_view first, std::string_view second,
                                          std::string_view extension);

// Writes `text` byte for byte as the installation file `windowsName`
// (making DOCUMENTOS\ when it is missing). False, after telling the user,
// when it cannot be written.
bool writePrintFile(Runtime& rt, std::string_view windowsName, std::string_view text);

// Hands `file` to the active printer in the session's IMPRESORAS area by its
// command parts (with the final part when `withFinal`), without waiting.
// A blank command part is told and runs nothing. True when the command started.
bool runPrinterCommand(Runtime& rt, std::string_view file, bool withFinal);

} // namespace ludramek::documents
