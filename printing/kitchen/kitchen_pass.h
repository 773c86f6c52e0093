// The one kitchen pass. Six printing forms are rows of it: the kitchen
// tickets FRMIMPRIMIRCOMANDA (printer slots 1 to 4 and the bump bars) and
// FRMIMPRIMIRCOMANDA2 (slot 2), their test forms FRMIMPRIMIRCOMANDAPRUEBA
// (slot 1) and FRMIMPRIMIRCOMANDAPRUEBA2 (slot 2), and the voided-line
// tickets FRMIMPRIMIRANULACION (slot 1) and FRMIMPRIMIRANULACION2 (slot 2).
//
// A kitchen run (TIPO-FACTURA 3: the lines of the invoice REFERENCIA-07,
// otherwise the open order of MESA-LECTURA) checks the cash box CAJA-LECTURA,
// the table and the company, loads the cash box's kitchen templates
// (DATA\ENCABEZADCOMcc.TXT ...) and then, for each slot it serves and each
// printer 01 to 20 with unsent lines there, makes one ticket: the field table
// (ticket_fields.h), the ticket COMANDAS\cc-pp-nnnnnnnn.TXT with the cash
// box's copies, and the printer's command line, waited for. The ticket's
// number is taken from the printer's counter in a unit of work of its own
// before the ticket is written, so that no other ticket of the printer ever
// carries it, whatever becomes of this workstation while it prints. Only
// when the whole file reached a command that ended well does a second unit
// of work mark exactly the ticket's lines sent in that slot and add the
// ticket's kitchen-monitor record. A blank command, a file not written, a
// failed or timed-out command or zero copies leave the lines unsent, and
// the counter as it was when no other ticket took a number meanwhile
// (printer_send_lock.h puts a printer's tickets in a row, and a run that
// finds a printer taken by another workstation says what it waits for;
// sales/table_lock.h says whose lines a workstation may send). Nothing is
// told while the run holds a printer: a workstation waiting for it waits
// only for the print.
//
// The slot-1 test form counts an invoice's lines for their printer whether
// sent or not: a printer whose lines were all sent gets a ticket without
// lines, which the size check refuses ("Tamaño del documento inválido!"),
// ending the run.
//
// One ticket per line (CAJAS.COMANDA-POR-IMPRESORA of the workstation = 1):
// every line gets a ticket of its own, on its own printer and counter, and is
// marked on its own. A ticket holds at most 50 lines; more wait for the next
// ticket of the same printer, made right after.
//
// A voided-line run prints one ticket for the removed line REG-ANULACION on
// the printer of the row's slot, when the line was sent there: the kitchen
// templates under the "* ANULACION *" banner, COMANDAS\pp-nnnnnnnn.TXT, the
// command started and not waited for, the number given back when it did not start.
#pragma once
#include "data/clock.h"
#include "data/paths.h"
#include "data/record.h"
#include "data/store.h"
#include "printing/kitchen/ticket_fields.h"
#include "printing/templates/template_params.h"

#include <array>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace ludramek::kitchen {

enum class TicketKind { Kitchen, Voided };

// One printing form of the pass. A switch a row does not name is off.
struct KitchenRow {
    std::string_view programName;
    std::string_view caption;
    std::string_view staticText;
    TicketKind kind;
    int slot;                     // 1 or 2; 0 = slots 1 to 4 by the four-printer rule
    bool tableSwitch = false;     // MESAS.NO-IMPRIME-DOCUMENTO of REG-08-PAR stops the run
    bool commandFinal = false;    // IMPRESORAS.COMANDO-FINAL after the file name
    bool waitCommand = false;     // kitchen commands are waited for, voided-line ones not
    bool bumpBar = false;         // bump-bar printers get XML files
    bool firmPorts = false;       // one client firm's tickets go to its two fixed ports
    bool sentInvoiceLinesCount = false;  // an invoice's lines count for their printer, sent or not
    bool lastFourDigits = false;  // field 095
    bool productRules = false;    // comment quantities (292) and group abbreviations (279)
    FieldStyle style;
    const printing::TemplateParams* params;
    std::string_view cashBoxTitle;        // title of "Caja no existe!"
    std::string_view documentTitle = {};  // title of "Documento no existe!"
};

extern const std::array<KitchenRow, 6> kKitchenRows;
const KitchenRow* findKitchenRow(std::string_view programName);

struct Notice {
    std::string text;
    std::string title = "Ludramek";
    bool stop = false;  // the stop icon (else the exclamation)
};

struct CommandOutcome {
    bool ok = false;      // started, and when waited for, ended with 0 in time
    std::string error;    // what went wrong
};

// What a run needs of the workstation: the store and installation, the
// session's records and items, and the form's message box and command runner.
struct KitchenEnv {
    Store& store;
    const PathResolver& paths;
    const Clock& clock;
    const Record& regEmpPar;
    const Record& regUsrPar;
    const Record& reg07Par;
    const Record& reg08Par;
    const Record& regAnulacion;  // the removed line (voided-line rows)
    std::string referencia07;
    std::string tipoFactura;
    std::string mesaLectura;
    std::string cajaLectura;
    std::string fechaSistema;
    std::string usuarioQueAutoriza;
    // Runs a printer's command parts on `file` as an argument list (the
    // command's words, the file, the final part's words), waiting for it or
    // not; nullopt, running nothing, when the command part is blank.
    std::function<std::optional<CommandOutcome>(std::string_view command, std::string_view file,
                                                std::string_view commandFinal, bool wait)> print;
    std::function<void(const Notice&)> tell;
    // The run waits for a printer another workstation is sending to: `what`
    // says so in words for the person at the screen, told again while the
    // wait goes on, then "" once it ends. Empty: the run waits without a word.
    std::function<void(const std::string& what)> waiting = {};
    // The removed line's order header as the step that removed it read it
    // before deleting it (voided-line rows); nullptr: read it now.
    const Record* removedLineHeader = nullptr;
    // The run sends what another workstation's step left owed, at a log-in
    // (owed_tickets.h): a printer another workstation holds is waited for
    // only kOwedPrinterPatience, and then its lines stay owed, and it says
    // so, while the log-in goes on.
    bool owed = false;
    // The run before this one on the same source sent every line of the
    // slots this one serves (FRMIMPRIMIRCOMANDA's run before
    // FRMIMPRIMIRCOMANDA2's): a fault met before this run has counted leaves
    // nothing owed, and says so.
    bool sentBefore = false;
};

// How long a log-in waits for a printer another workstation holds.
inline constexpr std::chrono::milliseconds kOwedPrinterPatience = std::chrono::seconds(5);

// True when the run left nothing owed: it counted every slot it serves and
// sent every line it counted (a voided-line run, always).
bool runKitchenRow(const KitchenRow& row, KitchenEnv& env);

} // namespace ludramek::kitchen
