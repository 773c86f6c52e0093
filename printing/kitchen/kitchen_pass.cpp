#include "printing/kitchen/kitchen_pass.h"

#include "data/layouts/cajas.h"
#include "data/layouts/consecutivos.h"
#include "data/layouts/empresas.h"
#include "data/layouts/impresoras.h"
#include "data/layouts/mesas.h"
#include "data/layouts/mesoneros.h"
#include "data/layouts/monitor.h"
#include "data/layouts/pedidos_r.h"
#include "data/layouts/productos.h"
#include "data/layouts/usuarios.h"
#include "data/record_read.h"
#include "data/text1252.h"
#include "printing/kitchen/bump_bar.h"
#include "printing/kitchen/monitor_record.h"
#include "printing/kitchen/printer_send_lock.h"
#include "printing/kitchen/ticket_numbers.h"
#include "printing/kitchen/ticket_records.h"
#include "printing/templates/document.h"
#include "printing/templates/printer_sequences.h"
#include "printing/templates/template_set.h"

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <thread>
#include <utility>

namespace ludramek::kitchen {

namespace C = layout::CAJAS;
namespace E = layout::EMPRESAS;
namespace I = layout::IMPRESORAS;
namespace M = layout::MESAS;
namespace W = layout::MESONEROS;
namespace K = layout::CONSECUTIVOS;
namespace MO = layout::MONITOR;
namespace P = layout::PRODUCTOS;

// Kitchen fields: document reference, printer name and reference total on the
// four-slot form, whose order tickets leave the document's last digits (049)
// blank; voided-line tickets: the authorizer, the customer's address
// in two parts, the service percent as a whole number, and on slot 1 the
// reason and amounts of eleven whole digits.
constexpr FieldStyle kKitchenStyle{};
constexpr FieldStyle kFourSlotStyle{.orderDocumentDigits = false, .referenceTotal = true, .printerName = true};
constexpr FieldStyle kVoidedStyle{.serviceAsWhole = true, .documentFields = false, .removal = true};
constexpr FieldStyle kVoidedSlot1Style{
    .wideAmounts = true, .serviceAsWhole = true, .documentFields = false, .removal = true, .reason = true};

const std::array<KitchenRow, 6> kKitchenRows{{
    {.programName = "FRMIMPRIMIRCOMANDA",
     .caption = "Impresión de Comandas",
     .staticText = "Imprimiendo Comanda:",
     .kind = TicketKind::Kitchen,
     .slot = 0,
     .tableSwitch = true,
     .commandFinal = true,
     .waitCommand = true,
     .bumpBar = true,
     .firmPorts = true,
     .lastFourDigits = true,
     .productRules = true,
     .style = kFourSlotStyle,
     .params = &printing::kKitchenParams,
     .cashBoxTitle = "Ludramek - frmImprimirComanda",
     .documentTitle = "FrmImprimirComanda - ImprimirComanda"},
    {.programName = "FRMIMPRIMIRCOMANDA2",
     .caption = "Impresión de Comandas2",
     .staticText = "Imprimiendo Comanda2:",
     .kind = TicketKind::Kitchen,
     .slot = 2,
     .tableSwitch = true,
     .waitCommand = true,
     .style = kKitchenStyle,
     .params = &printing::kKitchenParams,
     .cashBoxTitle = "Ludramek - frmImprimirComanda2",
     .documentTitle = "FrmImprimirComanda2 - ImprimirComanda2"},
    {.programName = "FRMIMPRIMIRCOMANDAPRUEBA",
     .caption = "Impresión de Comandas",
     .staticText = "Imprimiendo Comanda:",
     .kind = TicketKind::Kitchen,
     .slot = 1,
     .tableSwitch = true,
     .commandFinal = true,
     .waitCommand = true,
     .firmPorts = true,
     .sentInvoiceLinesCount = true,
     .style = kKitchenStyle,
     .params = &printing::kKitchenParams,
     .cashBoxTitle = "Ludramek",
     .documentTitle = "FrmImprimirComanda - ImprimirComanda"},
    {.programName = "FRMIMPRIMIRCOMANDAPRUEBA2",
     .caption = "Impresión de Comandas2",
     .staticText = "Imprimiendo Comanda2:",
     .kind = TicketKind::Kitchen,
     .slot = 2,
     .waitCommand = true,
     .style = kKitchenStyle,
     .params = &printing::kKitchenParams,
     .cashBoxTitle = "Ludramek",
     .documentTitle = "FrmImprimirComanda2 - ImprimirComanda2"},
    {.programName = "FRMIMPRIMIRANULACION",
     .caption = "Impresión de Anulación de Comandas",
     .staticText = "Imprimiendo Anulación",
     .kind = TicketKind::Voided,
     .slot = 1,
     .style = kVoidedSlot1Style,
     .params = &printing::kVoidedTicketParams,
     .cashBoxTitle = "Ludramek - frmImprimirAnulacion"},
    {.programName = "FRMIMPRIMIRANULACION2",
     .caption = "Impresión de Anulación de Comandas",
     .staticText = "Imprimiendo Anulación",
     .kind = TicketKind::Voided,
     .slot = 2,
     .style = kVoidedStyle,
     .params = &printing::kVoidedTicketParams,
     .cashBoxTitle = "Ludramek - frmImprimirAnulacion2"},
}};

const KitchenRow* findKitchenRow(std::string_view programName) {
    for (const KitchenRow& row : kKitchenRows)
        if (upper1252(programName) == row.programName) return &row;
    return nullptr;
}

namespace {

constexpr int kTicketLines = 50;  // lines one ticket holds (the field table's items)
constexpr std::string_view kCommentProduct = "COMENTARIO";
constexpr std::string_view kPortsFirm = "LA VELA MORENA, C.A.";

enum class Outcome { Printed, Skipped, Stop };

std::string twoDigits(int n) {
    char b[4];
    std::snprintf(b, sizeof b, "%02d", n % 100);
    return b;
}

std::string eightDigits(const Decimal& v) {
    char b[12];
    std::snprintf(b, sizeof b, "%08lld", v.toInt() % 100000000);
    return b;
}

// Reads through an input-output connection, waiting a little while another
// workstation holds the record.
ReadResult readHeld(RecordFile& file, Record& rec) {
    for (int attempt = 0;; ++attempt) {
        const ReadResult r = readRecord(file, rec);
        if (r.outcome != ReadOutcome::Locked || attempt == 200) return r;
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
}

// The numbers a ticket took before it was written: the printer's counter,
// and the kitchen monitor's for a ticket the monitor shows.
struct TakenNumbers {
    Decimal ticket;
    std::optional<Decimal> monitor;
};

// One ticket ready to print: where it goes and what its success changes.
struct TicketJob {
    int counterPrinter = 0;           // whose counter numbers it
    std::string namePrefix;           // "COMANDAS\02-07-" or "C:\BUMP\01-"
    std::string extension = ".TXT";
    const Record* printer = nullptr;
    int slot = 0;                     // the slot whose flags it sets
    std::vector<Record> lines;        // the lines it marks sent
    std::vector<MonitorLine> monitor; // the lines of its monitor record (none: no record)
};

class Run {
public:
    Run(const KitchenRow& row, KitchenEnv& env)
        : row_(row), env_(env), fields_(*row.params), caja_(C::def) {}

    void kitchen();
    void voided();
    // The run counted every slot it serves and sent every line it counted.
    bool allSent() const { return owed_ == 0 && everySlotCounted_; }

private:
    // Tells the person at the screen, letting go of the printer the run
    // holds first: another workstation waits for a print, never for a
    // message box.
    void say(const Notice& n) {
        sending_.reset();
        env_.tell(n);
    }
    // Shows a failed read and stops.
    bool failed(const ReadResult& r) {
        if (!r.failed()) return false;
        say({failedReadMessage(r, ownPart()), "Ludramek", true});
        return true;
    }
    // The pass's own part of what a store fault that stops the run says
    // after its cause: the pass changed nothing, and the lines it counted
    // unsent and did not send stay so, as may those of a slot it stopped
    // before counting (said only when there may be such lines); an
    // invoice's are sent when a user logs in next (owed_tickets.h). What
    // the step that asked for the tickets kept is told in place of "No se
    // cambió nada.".
    std::string ownPart() const {
        if (row_.kind == TicketKind::Voided) return nothingKept("La anulación no fue impresa.");
        if (owed_ == 0 && (everySlotCounted_ || env_.sentBefore)) return kNothingChanged;
        return nothingKept(owedWords());
    }
    // The message of a printer whose send lock was not taken: held by
    // another workstation (at a log-in, its lines then stay owed), or a
    // failure of its file told as any failed read.
    void lockNotTaken(int printer, const ReadResult& why) {
        if (why.outcome != ReadOutcome::Locked) return say({failedReadMessage(why, ownPart()), "Ludramek", true});
        if (!env_.owed)
            return say({"Impresora " + twoDigits(printer) + " ocupada por otra estación, intente de nuevo!"});
        say({"Impresora " + twoDigits(printer) + " ocupada por otra estación! " + owedWords()});
    }
    // What becomes of the lines a run leaves unsent: an invoice's are sent
    // at the next log-in (owed_tickets.h), an order's wait for the table's
    // next send.
    std::string owedWords() const {
        return sourceFor(env_.tipoFactura).invoice ? "Sus comandas se enviarán al entrar de nuevo."
                                                   : "Los renglones quedan sin enviar a la cocina.";
    }
    std::unique_ptr<PrinterSendLock> sendLock(int printer, ReadResult& why);
    bool readCashBox();
    bool loadTemplates();
    bool readHeader(const TicketSource& src, std::string_view key);
    bool removedLinesHeader();
    std::vector<int> servedSlots();
    Outcome printerTickets(int slot, int printer, int most, SentLines counted);
    Outcome kitchenTicket(int slot, int printer, const std::vector<Record>& lines);
    std::optional<Record> readPrinter(int code);
    bool prepareMasters(TicketMasters& m);
    TicketContext context() const;
    Outcome printTicket(TicketJob& job);
    Outcome bumpBarTicket(TicketJob& job, const TicketMasters& m);
    std::optional<TakenNumbers> takeNumbers(int printer, bool monitored);
    void giveBack(int printer, const TakenNumbers& taken);
    bool markSent(const TicketJob& job, const TakenNumbers& taken);
    ReadResult markLines(const TicketJob& job);

    const KitchenRow& row_;
    KitchenEnv& env_;
    printing::FieldTable fields_;
    Record caja_;
    Record header_;
    const TicketSource* src_ = &kOrderSource;
    printing::TemplateSet templates_;
    std::string owner_;  // the table or document whose lines are sent
    int items_ = 0;      // items of the ticket being built
    int owed_ = 0;       // lines this run counted unsent on a kitchen printer and has not sent
    bool everySlotCounted_ = false;  // the lines of every slot the run serves were counted
    std::unique_ptr<PrinterSendLock> sending_;   // the printer the run holds
    std::vector<Notice> afterPrinter_;           // told once the printer is let go
};

// The printer's send lock; while another workstation holds it, the run
// says what it waits for.
std::unique_ptr<PrinterSendLock> Run::sendLock(int printer, ReadResult& why) {
    SendLockWait wait;
    if (env_.owed) wait.patience = kOwedPrinterPatience;
    bool waited = false;
    if (env_.waiting)
        wait.waiting = [&](SendLockWaits what) {
            waited = true;
            env_.waiting(what == SendLockWaits::ServerAway
                             ? "Esperando al servidor de datos para la impresora " + twoDigits(printer) + "..."
                             : "Esperando la impresora " + twoDigits(printer) + ", ocupada por otra estación...");
        };
    auto lock = PrinterSendLock::take(env_.store, printer, &why, wait);
    if (waited) env_.waiting("");
    return lock;
}

bool Run::readCashBox() {
    // The cash box names template and ticket files: two digits, nothing else.
    const std::string& code = env_.cajaLectura;
    if (code.size() != 2 || !std::isdigit(static_cast<unsigned char>(code[0])) ||
        !std::isdigit(static_cast<unsigned char>(code[1]))) {
        say({"Caja no existe!", std::string(row_.cashBoxTitle)});
        return false;
    }
    caja_.clear();
    caja_.setText(C::CAJA, env_.cajaLectura);
    const ReadResult r = readRecord(env_.store, caja_);
    if (failed(r.missingAsEmpty())) return false;
    if (!r.found() || caja_.text(C::ESTATUS) == "1") {
        say({"Caja no existe!", std::string(row_.cashBoxTitle)});
        return false;
    }
    return true;
}

bool Run::loadTemplates() {
    auto set = printing::loadTemplateSet(env_.paths, *row_.params, trimRight(env_.cajaLectura));
    if (!set) {
        say({"Caja no existe!", std::string(row_.cashBoxTitle)});
        return false;
    }
    // A ticket without its header, items or footer would reach the kitchen
    // empty and mark its lines sent: the run stops and says which file.
    if (!set->missing.empty()) {
        say({printing::missingTemplateText(*set)});
        return false;
    }
    templates_ = std::move(*set);
    return true;
}

bool Run::readHeader(const TicketSource& src, std::string_view key) {
    src_ = &src;
    owner_ = std::string(key);
    header_ = Record(*src.header.def);
    header_.setText(*src.header.key, key);
    const ReadResult r = readRecord(env_.store, header_);
    if (failed(r.missingAsEmpty())) return false;
    if (r.found() && header_.text(*src.header.estado) != "*") return true;
    if (src.invoice)
        say({"Documento no existe!", std::string(row_.documentTitle)});
    else
        say({"Pedido no existe!"});
    return false;
}

// The header of the order a removed line came from: as the step that removed
// the line read it before its unit of work (an order cancel deletes the
// header before its lines' tickets print), else the table's as it stands.
// An order without one has the table alone stand in for it (its other
// fields print blank), so the ticket still goes out from the line's image
// in REG-ANULACION.
bool Run::removedLinesHeader() {
    src_ = &kOrderSource;
    owner_ = std::string(env_.mesaLectura);
    if (env_.removedLineHeader) {
        header_ = *env_.removedLineHeader;
        return true;
    }
    header_ = Record(*kOrderSource.header.def);
    header_.setText(*kOrderSource.header.key, env_.mesaLectura);
    return !failed(readRecord(env_.store, header_).missingAsEmpty());
}

// Slots 1 to 4 under the four-printer switch: a dine-in table's slots 1 and 2,
// a take-away table's 3 and 4, slots 1 and 2 of a table with its own kitchen
// printer; else slots 1 and 2.
std::vector<int> Run::servedSlots() {
    if (row_.slot != 0) return {row_.slot};
    const bool four = env_.regEmpPar.sw(E::COMANDA_CUATRO_IMPRESORAS) == 1;
    const bool ownPrinter = env_.reg08Par.num(M::IMPRESORA_COMANDA1).toInt() > 0;
    if (!four || ownPrinter) return {1, 2};
    Record table(M::def);
    table.setText(M::CODIGO, env_.mesaLectura);
    const bool takeAway = readRecord(env_.store, table).found() && table.sw(M::PARA_LLEVAR) == 1;
    return takeAway ? std::vector<int>{3, 4} : std::vector<int>{1, 2};
}

void Run::kitchen() {
    if (!readCashBox()) return;
    if (caja_.sw(C::IMPRIME_COMANDAS) == 0) return say({"Caja tiene en configuración no imprime!"});
    if (row_.tableSwitch && env_.reg08Par.sw(M::NO_IMPRIME_DOCUMENTO) == 1)
        return say({"Mesa tiene en configuración no imprime documento!"});
    if (env_.regEmpPar.sw(E::COMANDAS_ACTIVAS) == 0) return;
    if (!loadTemplates()) return;
    const TicketSource& src = sourceFor(env_.tipoFactura);
    if (!readHeader(src, src.invoice ? env_.referencia07 : env_.mesaLectura)) return;

    const int most = env_.reg07Par.sw(C::COMANDA_POR_IMPRESORA) == 1 ? 1 : kTicketLines;
    const SentLines counted = row_.sentInvoiceLinesCount && src.invoice ? SentLines::Counted : SentLines::Skipped;
    // Every slot's lines are counted at once: what a run that stops leaves
    // owed is known, whichever slot it stops in.
    const std::vector<int> slots = servedSlots();
    std::vector<SlotCounts> perSlot;
    if (failed(countPending(env_.store, src, owner_, slots, perSlot, counted))) return;
    everySlotCounted_ = true;
    for (const SlotCounts& counts : perSlot)
        for (int p = 1; p <= kLastKitchenPrinter; ++p) owed_ += counts.perPrinter[size_t(p)];
    for (size_t i = 0; i < slots.size(); ++i) {
        const int slot = slots[i];
        const SlotCounts& counts = perSlot[i];
        const std::vector<int> outside = counts.outOfRange();
        if (!outside.empty() || counts.beyond > 0) {
            std::string list;
            for (int p : outside) list += (list.empty() ? "" : ", ") + twoDigits(p);
            if (counts.beyond > 0) list += std::string(list.empty() ? "" : ", ") + "más de 40";
            say({"Renglones con impresora fuera de rango (01 a 20): " + list + "!"});
        }
        for (int p = 1; p <= kLastKitchenPrinter; ++p) {
            if (counts.perPrinter[size_t(p)] == 0) continue;
            if (printerTickets(slot, p, most, counted) == Outcome::Stop) return;
        }
    }
}

// The tickets of one printer in one slot, under the printer's send lock: as
// many as its unsent lines need, `most` lines each. A printer counted with
// its sent lines gets its first ticket even when none is left unsent: that
// ticket has no line, and its size check ends the run.
Outcome Run::printerTickets(int slot, int printer, int most, SentLines counted) {
    ReadResult why;
    sending_ = sendLock(printer, why);
    if (!sending_) {
        lockNotTaken(printer, why);
        return why.outcome == ReadOutcome::Locked ? Outcome::Skipped : Outcome::Stop;
    }
    Outcome o = Outcome::Printed;
    for (bool owed = counted == SentLines::Counted; sending_; owed = false) {
        std::vector<Record> lines;
        if (failed(pendingLines(env_.store, *src_, owner_, slot, printer, most, lines))) {
            o = Outcome::Stop;
            break;
        }
        int pending = 0;
        for (const Record& line : lines) pending += pendingInSlot(src_->lines, line, slot) ? 1 : 0;
        if (pending == 0 && !owed) break;
        o = kitchenTicket(slot, printer, lines);
        if (o != Outcome::Printed) break;
        owed_ -= pending;
    }
    sending_.reset();
    for (const Notice& n : std::exchange(afterPrinter_, {})) env_.tell(n);
    return o;
}

std::optional<Record> Run::readPrinter(int code) {
    Record printer(I::def);
    printer.setNum(I::IMPRESORA, code);
    const ReadResult r = readRecord(env_.store, printer);
    if (failed(r.missingAsEmpty())) return std::nullopt;
    if (!r.found() || printer.sw(I::ESTATUS) == 1) {
        say({"Impresora asignada al producto no existe!"});
        return std::nullopt;
    }
    return printer;
}

bool Run::prepareMasters(TicketMasters& m) {
    if (failed(readMasters(env_.store, src_->header, header_, m))) return false;
    return !m.stopsTickets();
}

TicketContext Run::context() const {
    return TicketContext{env_.regEmpPar,     env_.regUsrPar,
                         env_.reg07Par,      caja_,
                         env_.referencia07,  env_.fechaSistema,
                         env_.clock.timeHHMMSSCC(), env_.usuarioQueAutoriza,
                         std::string(env_.regAnulacion.text(layout::PEDIDOS_R::MOTIVO))};
}

Outcome Run::kitchenTicket(int slot, int printerCode, const std::vector<Record>& lines) {
    const std::optional<Record> printer = readPrinter(printerCode);
    if (!printer) return Outcome::Stop;
    TicketMasters masters;
    if (!prepareMasters(masters)) return Outcome::Stop;

    const TicketContext ctx = context();
    const LineLayout& l = src_->lines;
    fields_.clear();
    fillHeaderFields(fields_, row_.style, *src_, header_, masters, ctx);
    if (row_.style.printerName) fields_.set(80, printer->text(I::NOMBRE));

    TicketJob job;
    job.counterPrinter = printerCode;
    job.namePrefix = "COMANDAS\\" + std::string(trimRight(env_.cajaLectura)) + "-" + twoDigits(printerCode) + "-";
    job.printer = &*printer;
    job.slot = slot;
    job.lines = lines;
    const bool monitored = printer->sw(I::MONITOR) == 1 && env_.regEmpPar.sw(E::MONITOR_COCINA) == 1;
    const bool abbreviate =
        row_.productRules && src_->invoice && env_.reg07Par.sw(C::OPCION_COMANDA_279) == 1;

    int item = 0;
    bool abbreviationsOpen = false;
    std::string abbreviations;
    for (const Record& line : lines) {
        Record product(P::def);
        bool productFound = false;
        if (row_.productRules) {
            product.setText(P::CODIGO, line.text(*l.producto));
            const ReadResult r = readRecord(env_.store, product);
            if (failed(r.missingAsEmpty())) return Outcome::Stop;
            productFound = r.found();
        }
        if (abbreviate && line.sw(*l.marcaGrupo) == 1) {
            // A group of class 1 gathers as three-letter abbreviations in one item.
            if (!abbreviationsOpen) {
                ++item;
                abbreviationsOpen = true;
                abbreviations.clear();
            } else {
                abbreviations += ' ';
            }
            abbreviations += productFound ? std::string(product.text(P::DESCRIPCION_COMANDA).substr(0, 3))
                                          : std::string(kUnknownName.substr(0, 3));
            fields_.setItem(item, 3, abbreviations);
            continue;
        }
        abbreviationsOpen = false;
        ++item;
        const bool comment = productFound && trimRight(product.text(P::NOMBRE)) == kCommentProduct;
        fillItemFields(fields_, item, l, line, editItemQuantity(l, line, ctx, comment), row_.style.wideAmounts);
        if (monitored)
            job.monitor.push_back({std::string(line.text(*l.producto)), std::string(line.text(*l.descripcion)),
                                   line.num(*l.cantidad)});
    }
    items_ = item;

    if (row_.bumpBar && printer->sw(I::BUMPBAR) == 1) return bumpBarTicket(job, masters);
    return printTicket(job);
}

// The ticket's numbers, taken in a unit of work of their own before the
// ticket is written: the printer's counter (and the kitchen monitor's, for
// a ticket the monitor shows) moves on at once, so no later ticket takes a
// number this one may print with, whatever becomes of this workstation
// while it prints. nullopt, told, when they could not be taken.
std::optional<TakenNumbers> Run::takeNumbers(int printer, bool monitored) {
    const Field* counter = ticketCounter(printer);
    if (!counter) {
        say({"Impresora " + twoDigits(printer) + " sin consecutivo de comandas (01 a 20)!"});
        return std::nullopt;
    }
    std::optional<Notice> problem;
    TakenNumbers taken;
    {
        auto [work, failure] = beginWork(env_.store, {.ownPart = ownPart()});
        if (!work) {
            say({failure, "Ludramek", true});
            return std::nullopt;
        }
        auto counters = env_.store.connect(K::def);
        counters->open(OpenMode::InputOutput);
        Record record(K::def);
        record.setText(K::CLAVE, "01");
        ReadResult r = counters->ok() ? readHeld(*counters, record) : readResultOf(*counters);
        if (r.outcome == ReadOutcome::NotFound || r.outcome == ReadOutcome::FileMissing) {
            problem = Notice{"Tabla consecutivos no existe!", "Ludramek", true};
        } else if (!r.found()) {
            problem = Notice{failureMessage(r, "Problemas al actualizar consecutivos!", ownPart()), "Ludramek", true};
        } else {
            taken.ticket = record.num(*counter);
            record.setNum(*counter, nextCounterValue(taken.ticket));
            if (monitored) {
                taken.monitor = record.num(K::CONTADOR_MONITOR);
                record.setNum(K::CONTADOR_MONITOR, nextCounterValue(*taken.monitor));
            }
            counters->rewrite(record);
            if (!counters->ok())
                problem = Notice{failureMessage(*counters, "Problemas al actualizar consecutivos!", ownPart()),
                                 "Ludramek", true};
            else if (!work->commit())
                problem = Notice{failureMessage(*work, "Problemas al actualizar consecutivos!", ownPart()),
                                 "Ludramek", true};
        }
        if (problem) work->rollback();
    }
    // Told once the counters are let go: nobody waits for them meanwhile.
    if (problem) {
        say(*problem);
        return std::nullopt;
    }
    return taken;
}

// A ticket that did not go out gives its numbers back when no other ticket
// took a number since: the counters are as they were. A number another
// ticket followed stays unused; a failure here changes nothing.
void Run::giveBack(int printer, const TakenNumbers& taken) {
    auto [work, failure] = beginWork(env_.store);
    if (!work) return;
    auto counters = env_.store.connect(K::def);
    counters->open(OpenMode::InputOutput);
    Record record(K::def);
    record.setText(K::CLAVE, "01");
    if (!counters->ok() || !readHeld(*counters, record).found()) return;
    const Field& counter = *ticketCounter(printer);
    bool back = false;
    if (record.num(counter) == nextCounterValue(taken.ticket)) {
        record.setNum(counter, taken.ticket);
        back = true;
    }
    if (taken.monitor && record.num(K::CONTADOR_MONITOR) == nextCounterValue(*taken.monitor)) {
        record.setNum(K::CONTADOR_MONITOR, *taken.monitor);
        back = true;
    }
    if (!back) return;
    counters->rewrite(record);
    if (counters->ok()) (void)work->commit();
}

Outcome Run::printTicket(TicketJob& job) {
    const int copies = caja_.sw(C::COPIAS_COMANDA);
    if (copies == 0) {
        say({"Nro. de copias es Cero (0)!"});
        return Outcome::Stop;
    }
    const std::optional<TakenNumbers> taken = takeNumbers(job.counterPrinter, !job.monitor.empty());
    if (!taken) return Outcome::Stop;
    // Every road that prints nothing gives the numbers back first.
    const auto notPrinted = [&](Outcome o, const std::string& why) {
        giveBack(job.counterPrinter, *taken);
        say({why});
        return o;
    };
    const std::string numero8 = eightDigits(taken->ticket);
    fillNumberFields(fields_, numero8, row_.lastFourDigits);

    const printing::DocumentSizes sizes{int(caja_.num(C::LINEAS_ENCABEZADO_COMANDA).toInt()),
                                        int(caja_.num(C::LINEAS_RENGLONES_COMANDA).toInt()),
                                        int(caja_.num(C::LINEAS_PIE_COMANDA).toInt()), items_};
    const printing::ComposedDocument doc = printing::composeDocument(
        {*row_.params, templates_, fields_, printing::sequencesOf(*job.printer), sizes, copies, 0});
    if (!doc.ok()) return notPrinted(Outcome::Stop, doc.refused);

    const std::string fileName = job.namePrefix + numero8 + job.extension;
    if (trimRight(job.printer->text(I::COMANDO)).empty())
        return notPrinted(Outcome::Skipped, "Comandos de impresora inválidos!");
    const FileOutcome written = writeInstallationFile(env_.paths, fileName, doc.text);
    if (!written)
        return notPrinted(Outcome::Skipped, "No se pudo escribir el archivo " + fileAndCause(fileName, written) + "!");
    // One client firm prints its tickets on two fixed ports instead.
    const bool firmPorts =
        row_.firmPorts && env_.regEmpPar.text(E::NOMBRE) == padRight(kPortsFirm, size_t(E::NOMBRE.length));
    std::vector<std::pair<std::string, std::string>> commands;  // command part, final part
    if (firmPorts)
        commands = {{"PRINT /D:LPT2", ""}, {"PRINT /D:LPT3", ""}};
    else
        commands = {{std::string(job.printer->text(I::COMANDO)),
                     row_.commandFinal ? std::string(job.printer->text(I::COMANDO_FINAL)) : std::string()}};
    for (const auto& [command, final] : commands) {
        const std::optional<CommandOutcome> printed = env_.print(command, fileName, final, row_.waitCommand);
        if (!printed || !printed->ok)
            return notPrinted(Outcome::Skipped, printed ? "La impresora no recibió " + fileName + ": " + printed->error
                                                        : std::string("Comandos de impresora inválidos!"));
    }
    return markSent(job, *taken) ? Outcome::Printed : Outcome::Stop;
}

// The bump bar's XML file in its folder; the slot being passed is marked.
Outcome Run::bumpBarTicket(TicketJob& job, const TicketMasters& masters) {
    const BumpBarTemplates bump = loadBumpBarTemplates(env_.paths);
    const std::optional<TakenNumbers> taken = takeNumbers(job.counterPrinter, !job.monitor.empty());
    if (!taken) return Outcome::Stop;
    const auto notPrinted = [&](const std::string& why) {
        giveBack(job.counterPrinter, *taken);
        say({why});
        return Outcome::Skipped;
    };
    const std::string numero8 = eightDigits(taken->ticket);
    const std::string caja(trimRight(env_.cajaLectura));

    const HeaderLayout& h = src_->header;
    BumpBarHeader values{caja,
                         numero8,
                         std::string(job.printer->text(I::NOMBRE)),
                         std::string(env_.regUsrPar.text(layout::USUARIOS::NOMBRE)),
                         env_.mesaLectura,
                         std::string(header_.text(*h.mesonero)),
                         std::string(masters.mesonero.text(W::NOMBRE)),
                         std::string(header_.text(*h.numeroPedido))};
    printing::FieldTable fields(kBumpBarParams);
    fillBumpBarFields(fields, values, src_->lines, job.lines, caja_.sw(C::OPCION_COMANDA_229) != 0);
    const printing::DocumentSizes sizes{bump.headerLines, bump.blockLines, bump.footerLines, int(job.lines.size())};
    const printing::ComposedDocument doc =
        printing::composeDocument({kBumpBarParams, bump.set, fields, printing::PrinterSequences{}, sizes, 1, 0});
    if (!doc.ok() || bump.blockLines == 0) return notPrinted(std::string(kBumpBarSizeMessage));
    const std::optional<std::string> fileName = bumpBarFileName(job.printer->text(I::DESTINO), caja, numero8);
    if (!fileName) return notPrinted("Impresora Bump Bar sin carpeta de destino!");
    if (const FileOutcome written = writeInstallationFile(env_.paths, *fileName, doc.text); !written)
        return notPrinted(written.kind == FileOutcome::Kind::Outside
                              ? "Carpeta del Bump Bar fuera de la instalación: " + *fileName
                              : "No se pudo escribir el archivo " + fileAndCause(*fileName, written) + "!");
    return markSent(job, *taken) ? Outcome::Printed : Outcome::Stop;
}

// One unit of work once the ticket went out: its lines are marked sent and
// its monitor record added, with the numbers it took before it was
// written. A ticket whose table another workstation took meanwhile (the
// table's stand, on a server) marks nothing and says so.
bool Run::markSent(const TicketJob& job, const TakenNumbers& taken) {
    if (job.lines.empty() && !taken.monitor) return true;   // a voided line's ticket: its number is all
    std::optional<Notice> problem;
    bool monitorWritten = true;
    {
        // The server lost while the ticket went out: its lines stay
        // unmarked and go out again at a later pass.
        auto [work, failure] = beginWork(env_.store, {.ownPart = ownPart()});
        if (!work) {
            say({failure, "Ludramek", true});
            return false;
        }
        if (taken.monitor) {
            auto monitor = env_.store.connect(MO::def);
            monitor->open(OpenMode::InputOutput);
            if (monitor->status() == fs_status::FILE_MISSING) {
                if (makeFile(env_.store, MO::def).failed())
                    problem = Notice{"Problemas al actualizar monitor!", "Ludramek", true};
                else monitor->open(OpenMode::InputOutput);
            }
            if (!problem) {
                monitor->write(
                    monitorRecord(*taken.monitor, env_.clock.timeHHMMSSCC(), env_.mesaLectura, job.monitor));
                if (monitor->invalidKey()) monitorWritten = false;  // a number used already: the ticket stands
                else if (!monitor->ok())
                    problem = Notice{"Problemas al actualizar monitor!", "Ludramek", true};
            }
        }
        if (!problem) {
            if (const ReadResult marked = markLines(job); marked.failed())
                problem = Notice{failureMessage(marked,
                                                src_->invoice ? "Problemas al actualizar renglones de factura!"
                                                              : "Problemas al actualizar renglones de pedidos!",
                                                ownPart()),
                                 "Ludramek", marked.storeFault()};
            else if (!work->commit())
                problem = Notice{failureMessage(*work,
                                                src_->invoice ? "Problemas al actualizar renglones de factura!"
                                                              : "Problemas al actualizar renglones de pedidos!",
                                                ownPart()),
                                 "Ludramek", true};
        }
        if (problem) work->rollback();
    }
    if (problem) {
        say(*problem);
        return false;
    }
    if (!monitorWritten) afterPrinter_.push_back({"Problemas al actualizar monitor!", "Ludramek", true});
    return true;
}

// Exactly the ticket's lines, those still there and not yet marked; the
// failed operation's result when one could not be marked.
ReadResult Run::markLines(const TicketJob& job) {
    if (job.lines.empty()) return {};
    const LineLayout& l = src_->lines;
    auto file = env_.store.connect(*l.def);
    file->open(OpenMode::InputOutput);
    if (!file->ok()) return readResultOf(*file);
    for (const Record& printed : job.lines) {
        Record line = printed;
        const ReadResult r = readHeld(*file, line);
        if (r.failed()) return r;
        if (!r.found() || slotSent(l, line, job.slot)) continue;
        line.setNum(*l.impresa[size_t(job.slot - 1)], 1);
        file->rewrite(line);
        if (!file->ok()) return readResultOf(*file);
    }
    return {};
}

// The removed line's ticket on the printer of the row's slot.
void Run::voided() {
    if (!readCashBox()) return;
    if (env_.reg07Par.sw(C::IMPRIME_ANULACIONES) != 1) return;
    if (env_.regEmpPar.sw(E::COMANDAS_ACTIVAS) == 0) return;
    if (!removedLinesHeader()) return;
    if (!loadTemplates()) return;

    const LineLayout& l = kOrderSource.lines;
    const Record& line = env_.regAnulacion;
    if (line.sw(*l.imprimeComanda) != 1 || !slotSent(l, line, row_.slot)) return;
    const int printerCode = slotPrinter(l, line, row_.slot);
    if (printerCode == 0) return;
    const std::optional<Record> printer = readPrinter(printerCode);
    if (!printer) return;
    TicketMasters masters;
    if (!prepareMasters(masters)) return;

    const TicketContext ctx = context();
    fields_.clear();
    fillHeaderFields(fields_, row_.style, kOrderSource, header_, masters, ctx);
    fillItemFields(fields_, 1, l, line,
                   editTicketQuantity(line.num(*l.cantidad), caja_.sw(C::OPCION_COMANDA_229) != 0),
                   row_.style.wideAmounts);
    items_ = 1;

    TicketJob job;
    job.counterPrinter = printerCode % 100;
    job.namePrefix = "COMANDAS\\" + twoDigits(printerCode) + "-";
    job.printer = &*printer;
    job.slot = row_.slot;
    ReadResult why;
    sending_ = sendLock(job.counterPrinter, why);
    if (!sending_) return lockNotTaken(printerCode, why);
    printTicket(job);
    sending_.reset();
    for (const Notice& n : std::exchange(afterPrinter_, {})) env_.tell(n);
}

} // namespace

bool runKitchenRow(const KitchenRow& row, KitchenEnv& env) {
    Run run(row, env);
    if (row.kind != TicketKind::Kitchen) {
        run.voided();
        return true;
    }
    run.kitchen();
    return run.allSent();
}

} // namespace ludramek::kitchen
