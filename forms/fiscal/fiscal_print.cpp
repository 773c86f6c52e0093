/*
 * Prints one fiscal document or credit note by writing the files its interface program reads and
 * then running that program. FiscalPrintForm passes its request to imprimirFiscal, which makes a
 * Printing object for a single run. The run gathers the cash box, templates, printer and document,
 * composes the text in memory, writes the files and sends them, in that order, because later steps
 * use what earlier ones stored. The checks on settings, templates, sizes and copies come before
 * the first write, so a document they refuse leaves no files. The ending travels back as a
 * FiscalPrint, which the form turns into its answer.
 */
#include "forms/fiscal/fiscal_print.h"

#include "app/runtime.h"
#include "app/session.h"
#include "data/layouts/cajas.h"
#include "data/layouts/clientes.h"
#include "data/layouts/facturas_r.h"
#include "data/layouts/facturas_t.h"
#include "data/layouts/historico_r.h"
#include "data/layouts/historico_t.h"
#include "data/layouts/impresoras.h"
#include "data/layouts/mesas.h"
#include "data/record_read.h"
#include "data/text1252.h"
#include "forms/common/credit_note.h"
#include "forms/common/read_problem.h"
#include "sales/print_lookups.h"
#include "forms/fiscal/fiscal_interface.h"
#include "forms/fiscal/read_back.h"
#include "forms/fiscal/working_form.h"
#include "printing/fiscal/fiscal_document.h"
#include "printing/fiscal/fiscal_fields.h"
#include "printing/fiscal/fiscal_status.h"
#include "printing/templates/document.h"

#include <filesystem>

namespace ludramek {

namespace {

namespace F = printing::fiscal;
namespace C = layout::CAJAS;
namespace I = layout::IMPRESORAS;
namespace T = layout::FACTURAS_T;
namespace R = layout::FACTURAS_R;


// Header fields are set and read by their FACTURAS-T names whichever file is chosen, so both
// layouts must keep those fields alike; the same holds for the lines and FACTURAS-R.
const FileDef& headerFile(FiscalSource source) {
    return source == FiscalSource::History ? layout::HISTORICO_T::def : T::def;
}
const FileDef& lineFile(FiscalSource source) {
    return source == FiscalSource::History ? layout::HISTORICO_R::def : R::def;
}

// What a print that stopped says could not be done: an owed print goes at
// the next start.
std::string notSent(const FiscalPrintCall::Request& request) {
    return request.owed ? creditNoteOwedWords(request.document.trimmed())
                        : "El documento no fue enviado a la impresora fiscal.";
}

// Serves one print: readDocument() appends to doc_.lines, so a second run() would double them. The
// runtime, the row and the table are held by reference and must outlive the object. The private
// steps tell the user themselves before returning false, so run() only has to pass on the ending.
class Printing {
public:
    Printing(Runtime& rt, const F::FamilyRow& row, const FiscalPrintCall::Request& request, FiscalSource source)
        : rt_(rt), s_(rt.session()), row_(row), ref_(request.document.trimmed()),
          credit_(request.kind == FiscalPrintCall::FiscalKind::CreditNote), table_(request.table),
          notSent_(notSent(request)), source_(source) {}

    FiscalPrint run() {
        // The number makes file names and command lines: ten digits only.
        if (!F::isDocumentNumber(ref_)) return refuse(row_.documentMissing, std::string(row_.documentTitle));
        doc_.referencia = ref_;
        doc_.creditNote = credit_;
        doc_.cashBox = Record(C::def);
        // The first two digits name the issuing box: 0100000042 is looked up under box 01, not
        // under the workstation's own.
        doc_.cashBox.setText(C::CAJA, ref_.substr(0, 2));
        const auto box = read(doc_.cashBox);
        // An empty optional is a failed read, already told; a false inside it means the box was
        // not found, which is told below.
        if (!box) return FiscalPrint::Failed;
        if (!*box || doc_.cashBox.text(C::ESTATUS) == "1")
            return refuse("Caja no existe!", "Ludramek - " + std::string(row_.boxTitle));
        if (doc_.cashBox.sw(C::IMPRIME_DOCUMENTOS) == 0)
            return refuse("Caja tiene en configuración no imprime documento!");
        if (table_.sw(layout::MESAS::NO_IMPRIME_DOCUMENTO) == 1)
            return refuse("Mesa tiene en configuración no imprime documento!");
        if (!loadTemplates()) return FiscalPrint::Refused;
        if (!readPrinter()) return stopped_;
        if (!readDocument()) return stopped_;

        printing::FieldTable fields(F::kFieldCount, row_.fieldWidth);
        // Besides filling the table, this counts the items and the lines each one takes, which the
        // sizes below need.
        const F::BuiltFields built = F::buildFields(row_, doc_, fields);
        if (!built.ok()) return refuse(built.refused);
        const F::FiscalSizes sizes{int(doc_.cashBox.num(C::LINEAS_ENCABEZADO).toInt()), built.linesPerItem,
                                   int(doc_.cashBox.num(C::LINEAS_PIE).toInt()), built.items,
                                   doc_.cashBox.sw(C::COPIAS)};
        if (!F::fiscalSizesFit(row_, credit_, sizes)) return refuse(printing::kDocumentSizeMessage);
        if (sizes.copies == 0) return refuse("Nro. de copias es Cero (0)!");
        const F::FiscalFiles files = F::composeFiscal(row_, templates_, fields, sequences_, credit_, sizes);
        if (!files.ok()) return refuse(files.refused);

        // With 0100000042 a credit note is written as DOCUMENTOS\01-00000042.NCR, while an invoice
        // takes .FAC; a Bematech row uses its own name for both.
        const std::string file = row_.bematechFile ? F::bematechFile(ref_)
                                                   : F::documentFile(ref_, credit_ ? ".NCR" : ".FAC");
        // The command file and its payments file are handed over whole and
        // together: the interface program, or one that polls the folder,
        // never finds one without the other.
        const std::string payments = F::documentFile(ref_, ".PAG");
        std::vector<FileBytes> toWrite{{file, files.commands}};
        // Rows without this flag write the command file alone.
        if (row_.footerToPayments) toWrite.push_back({payments, files.payments});
        // written.failed is the position in toWrite of the file that could not be written, so the
        // message names that one. The Refused that refuse() returns is dropped here, because the
        // caller must see Failed.
        if (const FilesOutcome written = writeInstallationFiles(rt_.paths(), toWrite, Durability::Synced);
            !written.outcome) {
            refuse("No se pudo escribir " + fileAndCause(toWrite[written.failed].windowsName, written.outcome) + "! " +
                   notSent_);
            return FiscalPrint::Failed;
        }
        // No program is started for these rows; the written file is the whole result.
        if (row_.interface == F::Interface::FileOnly) return FiscalPrint::Written;

        if (!send(file)) return FiscalPrint::Failed;
        // Comes after the send, since the numbers are asked of the printer. Passing the header
        // file of the same source makes a history reprint store them in HISTORICO-T instead of
        // looking in FACTURAS-T.
        if (row_.readBack && s_.reg07Par.sw(C::LEE_ESTADO_FISCAL) == 1) readBackFiscalNumbers(rt_, ref_, credit_, headerFile(source_));
        return FiscalPrint::Sent;
    }

private:
    // True, after telling it, when `r` failed: the print then ends as Failed.
    bool failed(const ReadResult& r) {
        if (!readFailed(rt_, r, notSent_)) return false;
        stopped_ = FiscalPrint::Failed;
        return true;
    }

    // One keyed read; nullopt after a failed read (told, and the print then
    // ends as Failed), else whether the record was found.
    std::optional<bool> read(Record& rec) {
        const ReadResult r = readRecord(rt_.store(), rec);
        if (failed(r)) return std::nullopt;
        return r.found();
    }

    // Returns Refused so that run() can tell and end in one statement; the steps that return bool
    // ignore the value.
    FiscalPrint refuse(std::string_view text, const std::string& title = "Ludramek") {
        rt_.message(std::string(text), title, MsgIcon::Exclamation);
        return FiscalPrint::Refused;
    }

    // The set is accepted only when none of its files is missing. Without a set there is no list
    // to name a file from, so the message falls back to the heading file built from the code.
    bool loadTemplates() {
        const std::string code = F::templateSetCode(row_, ref_, credit_);
        auto set = printing::loadTemplateSet(rt_.paths(), F::templateParams(row_), code);
        if (set && set->missing.empty()) {
            templates_ = std::move(*set);
            return true;
        }
        const std::string name = set ? set->missing.front() : "DATA\\ENCABEZAD" + code + ".TXT";
        refuse(std::string(set && set->firstUnusable ? "No se puede usar el formato " : "No se encuentra el formato ") +
               name + ": el documento no fue impreso!");
        return false;
    }

    // The cash box's printer. A missing or deactivated printer is reported
    // and the print goes on with a blank printer record.
    bool readPrinter() {
        Record printer(I::def);
        printer.setText(I::IMPRESORA, doc_.cashBox.text(C::IMPRESORA));
        const auto found = read(printer);
        if (!found) return false;
        // Starts blank and is replaced only by a printer that was found and is not deactivated, so
        // the fields of a deactivated one do not reach the destination or the sequences below.
        doc_.printer = Record(I::def);
        if (*found && printer.text(I::ESTATUS) != "1") {
            doc_.printer = printer;
        } else {
            rt_.message("Impresora asignada a caja no existe!", "Ludramek - " + std::string(row_.printerTitle),
                        MsgIcon::Exclamation);
        }
        destination_ = std::string(doc_.printer.text(I::DESTINO).substr(0, 10));
        // Of the families, only BMC puts the destination into its command line, so the others go
        // on whatever it holds.
        if (row_.family == F::Family::Bmc && !F::isSafeDestination(destination_)) {
            refuse("Destino de la impresora fiscal inválido: el documento no fue impreso!");
            return false;
        }
        sequences_ = printing::sequencesOf(doc_.printer);
        return true;
    }

    // Fills the rest of doc_ for buildFields: header, lines, names and session records. A read
    // that fails at any point stops the print, so a document is not printed with part of its
    // lines.
    bool readDocument() {
        doc_.header = Record(headerFile(source_));
        doc_.header.setText(T::DOCUMENTO, ref_);
        const auto found = read(doc_.header);
        if (!found) return false;
        // A header whose state is "*" is treated exactly like one that does not exist.
        if (!*found || doc_.header.text(T::ESTADO) == "*") {
            refuse(row_.documentMissing, std::string(row_.documentTitle));
            return false;
        }
        Record from(lineFile(source_));
        from.setText(R::DOCUMENTO, ref_);
        from.setNum(R::RENGLON, 0);
        const ReadResult lines = forEach(rt_.store(), from, 0, StartCond::NotLess, [&](const Record& line) {
            if (line.text(R::DOCUMENTO) != ref_) return false;
            doc_.lines.push_back(line);
            return true;
        });
        if (failed(lines)) return false;

        const auto table = documents::lookUpTable(rt_.store(), doc_.header.text(T::MESA));
        if (failed(table.read)) return false;
        const auto waiter = documents::lookUpWaiter(rt_.store(), doc_.header.num(T::MESONERO));
        if (failed(waiter.read)) return false;
        const auto customer = documents::lookUpCustomer(rt_.store(), doc_.header.text(T::RIF_CLIENTE));
        if (failed(customer.read)) return false;
        doc_.tableName = table.description;
        doc_.waiterName = waiter.name;
        // A customer that is not on file does not stop the print; doc_.customer then stays as it
        // was constructed.
        if (customer.found) doc_.customer = customer.customer;
        doc_.station = s_.reg07Par;
        doc_.company = s_.regEmpPar;
        doc_.user = s_.regUsrPar;
        doc_.rates = s_.regIvaPar;
        return true;
    }

    // False, after telling it, when a call's output file was refused: the
    // document did not reach the printer.
    bool send(const std::string& file) {
        const bool shared = fiscalPrinterShared(s_, doc_.cashBox);
        const std::vector<InterfaceCall> calls = sendCalls(row_, file, shared, destination_);
        for (size_t i = 0; i < calls.size(); ++i) {
            // Pauses only before the second file and only for a shared printer, so a family with a
            // single call does not wait.
            if (i == 1 && shared) {
                const auto pause = F::sharedPrinterPause(doc_.printer.text(I::SEGUNDOS_ESPERA));
                if (pause.count() > 0) fiscalPause(pause);
            }
            // A refused output file means the program did not run. Returning here also keeps the
            // payments file from being sent after a command file that was not.
            if (const CommandResult run = runCall(rt_, calls[i]); run.outputRefused) {
                refuse(run.error + "! " + notSent_);
                return false;
            }
        }
        return true;
    }

    Runtime& rt_;
    Session& s_;
    const F::FamilyRow& row_;
    std::string ref_;
    bool credit_;
    const Record& table_;
    const std::string notSent_;   // what a print that stops could not do
    FiscalSource source_;
    F::FiscalDocument doc_;
    printing::TemplateSet templates_;
    printing::PrinterSequences sequences_{};
    std::string destination_;
    // Refused is the default because refuse() does not touch this field; only failed() changes it,
    // to Failed.
    FiscalPrint stopped_ = FiscalPrint::Refused;   // how a print that could not go on ends
};

// Written counts as Printed, as the file is all that such a family needs from here. Failed becomes
// NotNow, which keeps a failed read or write apart from a refusal.
FiscalPrintCall::Outcome outcomeOf(FiscalPrint print) {
    switch (print) {
    case FiscalPrint::Refused: return FiscalPrintCall::Outcome::Refused;
    case FiscalPrint::Failed: return FiscalPrintCall::Outcome::NotNow;
    case FiscalPrint::Written:
    case FiscalPrint::Sent: return FiscalPrintCall::Outcome::Printed;
    }
    return FiscalPrintCall::Outcome::NotNow;
}

} // namespace

// The temporary lives until run() returns, so the references it holds to row and request stay
// valid throughout.
FiscalPrint imprimirFiscal(Runtime& rt, const F::FamilyRow& row, const FiscalPrintCall::Request& request,
                           FiscalSource source) {
    return Printing(rt, row, request, source).run();
}

FiscalPrintForm::FiscalPrintForm(const F::FamilyRow& row, FiscalSource source)
    : Called(workingFormDef(fiscalPrintingForm(row.form, source), std::string(row.caption), "Imprimiendo Documento:",
                          5400)),
      row_(row), source_(source) {
    title = def().title;
    // The whole print runs inside the opening. The answer is set before close(), and the form
    // closes on a refusal or failure too.
    onForm(Event::Opened, [this] {
        c("lbldocumento").caption = request().document.str();
        answer().outcome = outcomeOf(imprimirFiscal(rt(), row_, request(), source_));
        close();
    });
}

} // namespace ludramek
