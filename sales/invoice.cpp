/*
 * Turns a table's order into an invoice: it takes the next document number, writes the invoice's
 * lines and header, moves the stock and deletes the order, all in one unit of work. Each attempt
 * opens its own unit and starts from the beginning. Steps inside an attempt report trouble by
 * throwing, and the outer function turns that into a message for the cashier. Only records busy at
 * another workstation lead to a new attempt, until the caller's patience runs out.
 */
#include "sales/invoice.h"
#include "data/clock.h"
#include "data/layouts/cajas.h"
#include "data/layouts/consecutivos.h"
#include "data/layouts/empresas.h"
#include "data/layouts/facturas_r.h"
#include "data/layouts/facturas_t.h"
#include "data/layouts/mesas.h"
#include "data/layouts/pedidos_r.h"
#include "data/layouts/pedidos_t.h"
#include "data/store.h"
#include "data/record_read.h"
#include "sales/order_lines.h"
#include "sales/invoice_records.h"
#include "sales/stock_movements.h"
#include "sales/station.h"
#include "sales/table_time_lock.h"

#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

namespace ludramek {

namespace CO = layout::CONSECUTIVOS;
namespace FR = layout::FACTURAS_R;
namespace FT = layout::FACTURAS_T;
namespace M = layout::MESAS;
namespace PR = layout::PEDIDOS_R;
namespace PT = layout::PEDIDOS_T;

namespace {

// Closes the refusals built by refuse; a lost hold on the table is told without it.
constexpr const char* kNotWritten = "La factura no fue grabada.";
constexpr const char* kHeaderNotLines = "Los totales del pedido no son la suma de sus renglones, revise el pedido!";

// One attempt, inside the caller's unit of work. The files stay open, and
// the records read through them held, until the run is destroyed after the
// commit: no other workstation reads the counter, a product or an item
// between this run's read and its commit.
class InvoiceRun {
public:
    InvoiceRun(Store& store, const Station& s) : store_(store), s_(s) {}

    // The caller's steps change the order first, so the header and lines must be read after them.
    // A busy record makes the whole run start over, steps included, so a step must bear being
    // called again.
    InvoicingResult run(const InvoiceStamp& base, int caja, const OrderSteps& steps) {
        const std::string mesa = std::string(s_.tableCode);
        const bool group = s_.cashBox.sw(layout::CAJAS::AGRUPA_AL_FACTURAR) == 1;
        const bool decree = s_.company.sw(layout::EMPRESAS::DECRETO_2602) == 1;
        if (group) runStep(steps.groupLines);
        if (decree) runStep(steps.applyDecree);
        if (group || decree) runStep(steps.recomputeHeader);

        // A copy, because the number belongs to this attempt while the date and hour in the base
        // are shared by all attempts.
        InvoiceStamp stamp = base;
        stamp.documento = takeDocumentNumber(caja);
        // The test is needed here: the lambda is never empty, so runStep could not see that the
        // step inside it is missing.
        if (steps.nameKitchenSender) runStep([&] { return steps.nameKitchenSender(stamp.documento); });

        headers_ = openIO(PT::def);
        Record order(PT::def);
        order.setText(PT::MESA, mesa);
        headers_->read(order);
        checked(*headers_, "Pedidos titulos no existe!");

        lines_ = openIO(PR::def);
        const std::vector<Record> items = orderLines(mesa);

        const bool tableLocks = s_.company.sw(layout::EMPRESAS::BLOQUEO_MESAS) == 1;
        stock_ = std::make_unique<StockMovements>(store_, StockSwitches::of(s_), tableLocks);
        invoiceLines_ = openIO(FR::def);
        std::vector<Record> written;
        // All the lines are built before the first is written, so the stock can read ahead for the
        // whole invoice.
        for (const Record& item : items) written.push_back(invoiceLine(item, stamp));
        stock_->readAhead(written);
        for (const Record& line : written) {
            invoiceLines_->write(line);
            checked(*invoiceLines_, "Problemas al actualizar facturas renglones!");
            stock_->moveLine(line);
        }

        InvoicingResult out;
        out.header = invoiceHeader(order, s_, stamp);
        // Checked once the lines are written but before the header is; a mismatch throws, and the
        // attempt ends without reaching its commit.
        checkSumOfLines(out.header, written);
        invoiceHeaders_ = openIO(FT::def);
        invoiceHeaders_->write(out.header);
        checked(*invoiceHeaders_, "Problemas al agregar facturas titulos!");

        for (const Record& item : items) {
            lines_->remove(item);
            checked(*lines_, "Problemas al borrar renglones del pedido!");
        }
        headers_->remove(order);
        checked(*headers_, "Problemas al borrar titulo de pedidos!");

        // Has to follow the stock movements, since the hours come from the lines moved.
        if (tableLocks && stock_->largestLockHours() > 0) lockTable(mesa, out.header, stock_->largestLockHours());
        out.movements = stock_->movementsWritten();
        out.written = true;
        return out;
    }

private:
    std::unique_ptr<RecordFile> openIO(const FileDef& def) {
        auto f = store_.connect(def);
        f->open(OpenMode::InputOutput);
        checked(*f, "Archivo " + def.name + " no disponible!");
        return f;
    }

    // A step that was not given is skipped; a text returned by a step is its failure and ends the
    // attempt.
    static void runStep(const std::function<std::string()>& step) {
        if (!step) return;
        const std::string failure = step();
        if (!failure.empty()) throw InvoiceFailure(failure);
    }

    // The cash box's number: the counter read with its hold, raised by 1
    // (8 digits: 99999999 is followed by 00000000) and rewritten.
    std::string takeDocumentNumber(int caja) {
        counters_ = openIO(CO::def);
        Record rec(CO::def);
        rec.setText(CO::CLAVE, "01");
        counters_->read(rec);
        checked(*counters_, "Tabla consecutivos no existe!");
        // The caller has checked that the box is from 1 to kCashBoxes; a 0 would wrap round to a
        // huge index.
        const Field& counter = CO::CONTADOR_DOCUMENTOS[size_t(caja - 1)];
        const long long taken = rec.num(counter).toInt();
        // The invoice gets the value read and the counter keeps the next one: box 1 with 125 gives
        // "0100000125" and leaves 126.
        rec.setNum(counter, (taken + 1) % 100000000);
        counters_->rewrite(rec);
        checked(*counters_, "Problemas al actualizar consecutivos!");
        char number[16];
        std::snprintf(number, sizeof number, "%02d%08lld", caja, taken);
        return number;
    }

    // The table's lines in line-number order, held (and no other table's).
    std::vector<Record> orderLines(const std::string& mesa) {
        TableLines read = readTableLines(*lines_, mesa);
        if (read.read.outcome == ReadOutcome::Locked) throw RecordsBusy();
        if (read.read.failed()) throw InvoiceFailure(failedReadMessage(read.read));
        return std::move(read.lines);
    }

    // The header's amounts are the sum of the invoice's lines: an order whose
    // header was not written from all its lines is never invoiced.
    static void checkSumOfLines(const Record& header, const std::vector<Record>& lines) {
        // Lines of 10.00 and 15.00 under a header of 30.00 refuse the invoice.
        Decimal sum = money(0);
        for (const Record& line : lines) sum += line.num(FR::SUBTOTAL);
        if (header.num(FT::SUBTOTAL) != sum) throw InvoiceFailure(kHeaderNotLines);
    }

    // The lock is counted from the invoice's own date and hour, not from a new look at the clock.
    void lockTable(const std::string& mesa, const Record& header, int hours) {
        mesas_ = openIO(M::def);
        Record table(M::def);
        table.setText(M::CODIGO, mesa);
        mesas_->read(table);
        checked(*mesas_, "No consigue mesa para actualizar bloqueo en horas!");
        const LockUntil until = tableLockUntil(header.text(FT::FECHA), header.text(FT::HORA), hours);
        table.setText(M::FECHA_BLOQUEO, until.fecha);
        table.setText(M::HORA_BLOQUEO, until.hora);
        table.setNum(M::BLOQUEADA, 1);
        mesas_->rewrite(table);
        checked(*mesas_, "No actualiza mesa para grabar bloqueo en horas!");
    }

    Store& store_;
    const Station& s_;
    // Members rather than locals, so that the files outlive the functions that open them and their
    // records stay held.
    std::unique_ptr<RecordFile> counters_, headers_, lines_, invoiceLines_, invoiceHeaders_, mesas_;
    std::unique_ptr<StockMovements> stock_;
};

} // namespace

std::string InvoicingResult::documento() const {
    return written ? std::string(header.text(FT::DOCUMENTO)) : std::string();
}

InvoicingResult invoiceOrder(Store& store, const Station& s, const Clock& clock, InvoiceRoad road,
                             const OrderSteps& steps, int patienceMs) {
    InvoicingResult refused;
    // Why the invoice was not written (a store fault's cause is followed
    // by "No se cambió nada."), then that it was not.
    const auto refuse = [&](const std::string& why) {
        refused.message = why + " " + kNotWritten;
        return refused;
    };
    const int caja = int(s.cashBox.num(layout::CAJAS::CAJA).toInt());
    if (caja < 1 || caja > CO::kCashBoxes)
        return refuse("Caja " + std::string(s.cashBox.text(layout::CAJAS::CAJA)) +
                      " no tiene consecutivo de documentos (solo cajas 01 a 09)!");
    // Stamped once before the loop, so an invoice that had to wait keeps the date and hour of the
    // request.
    InvoiceStamp stamp;
    stamp.fecha = clock.dateYYYYMMDD();
    stamp.hora = clock.timeHHMMSSCC();
    stamp.paid = road == InvoiceRoad::PaymentFirst;

    // A steady clock, so setting the system's time does not stretch or cut the wait. A patience of
    // 0 allows a single attempt.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(patienceMs);
    for (;;) {
        try {
            // No step of the invoice goes on differently for what a write
            // answers: a refused write refuses the whole invoice, at the
            // latest at the commit.
            auto [work, failure] = beginWork(store, {.durability = Durability::Synced, .answers = Answers::AtCommit});
            if (!work) return refuse(failure);
            // Declared after the unit of work, so it is destroyed first, and its files are let go
            // while the unit still exists.
            InvoiceRun run(store, s);
            InvoicingResult out = run.run(stamp, caja, steps);
            if (!work->commit()) {
                // The table another workstation took meanwhile: its refusal alone.
                if (work->fault() == StoreFault::HoldLost) {
                    refused.message = work->failureReason();
                    return refused;
                }
                throw InvoiceFailure(failureMessage(*work, "Problemas al grabar la factura en la base de datos!"));
            }
            out.fecha = stamp.fecha;
            return out;
        } catch (const RecordsBusy&) {
            // The failed attempt's run and unit are already destroyed here, so the pause does not
            // keep the other workstation waiting for them.
            if (std::chrono::steady_clock::now() >= giveUp)
                return refuse("Registros en uso por otra estación, intente de nuevo!");
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        } catch (const std::exception& e) {
            return refuse(e.what());
        }
    }
}

} // namespace ludramek
