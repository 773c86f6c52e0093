/*
 * Turns an unpaid invoice back into the open order of its table. run() takes the table's lock
 * first, then opens a unit of work, and records() makes the changes inside it: order lines,
 * product stock, invoice state, order header and recipe movements. Steps that fail throw, and
 * run() turns the exception into a message without reaching commit(). Notices gather in notices_
 * and are handed out only after a successful commit.
 */
#include "sales/reopen.h"
#include "data/layouts/bloqueo.h"
#include "data/layouts/facturas_r.h"
#include "data/layouts/facturas_t.h"
#include "data/layouts/pedidos_r.h"
#include "data/layouts/pedidos_t.h"
#include "data/layouts/productos.h"
#include "data/record_read.h"
#include "data/store.h"
#include "sales/invoice_records.h"
#include "sales/station.h"
#include "sales/stock_movements.h"
#include "sales/table_lock.h"
#include "sales/stock_return.h"
#include "sales/table_lock.h"

namespace ludramek {

namespace FR = layout::FACTURAS_R;
namespace FT = layout::FACTURAS_T;
namespace PR = layout::PEDIDOS_R;
namespace PT = layout::PEDIDOS_T;
namespace P = layout::PRODUCTOS;

namespace {

// Builds the order header in memory only. The caller also uses it as the key for finding an order
// that is already open, so it must be complete in its key fields before that read.
Record orderHeader(const Record& invoice) {
    Record h(PT::def);
    h.setText(PT::MESA, invoice.text(FT::MESA));
    h.setText(PT::MESONERO, invoice.text(FT::MESONERO));
    h.setText(PT::RIF_CLIENTE, invoice.text(FT::RIF_CLIENTE));
    h.setText(PT::INDICADOR, invoice.text(FT::INDICADOR));
    h.setText(PT::PRECUENTA_IMPRESA, "N");
    // Each pair names the order's field first and the invoice's second; the loop below writes to
    // the first.
    const std::pair<const Field*, const Field*> copies[] = {
        {&PT::SUBTOTAL, &FT::SUBTOTAL},         {&PT::MONTO_PORCENTAJE, &FT::MONTO_PORCENTAJE},
        {&PT::MONTO_IVA, &FT::MONTO_IVA},       {&PT::TOTAL, &FT::TOTAL},
        {&PT::MONTO_EXENTO, &FT::MONTO_EXENTO}, {&PT::BASE_IMPONIBLE, &FT::BASE_IMPONIBLE},
        {&PT::PORCENTAJE_SERVICIO, &FT::PORCENTAJE_SERVICIO},
        {&PT::FORMA_PAGO_2602, &FT::FORMA_PAGO_2602}, {&PT::TASA_IVA_2602, &FT::TASA_IVA_2602},
        {&PT::NUMERO_PEDIDO, &FT::NUMERO_PEDIDO}, {&PT::FACTOR_CAMBIO_1, &FT::FACTOR_CAMBIO_1},
        {&PT::FACTOR_CAMBIO_2, &FT::FACTOR_CAMBIO_2}, {&PT::DESCUENTO, &FT::DESCUENTO},
        {&PT::RECARGO, &FT::RECARGO},           {&PT::HORA, &FT::HORA},
    };
    for (const auto& [to, from] : copies) h.setNum(*to, invoice.num(*from));
    return h;
}

// A record operation that failed: its message, or the hold's.
struct Failed {
    std::string message;
};
// The lock is tested before the general failure so that the user reads about the other workstation
// and not the step's own message.
void check(const RecordFile& f, const std::string& message) {
    if (f.locked()) throw Failed{"Mesa bloqueada por otra estación!"};
    if (!f.ok()) throw Failed{failureMessage(f, message)};
}

// Serves one reopening: run() moves the notices out at the end, so a second reopening needs a new
// object. The store and station are kept by reference and must outlive it.
class Reopen {
public:
    Reopen(Store& store, const Station& station, const std::string& table, const std::string& document)
        : store_(store), station_(station), table_(table), document_(document) {}

    ReopenResult run() {
        if (const ReadResult made = ensureLockRecord(store_, table_); made.failed())
            return {false, failedReadMessage(made)};
        // Declared outside the try block, so the lock file stays open until the unit of work
        // inside it has ended.
        auto lock = store_.connect(layout::BLOQUEO::def);
        lock->open(OpenMode::InputOutput);
        // When the open itself failed, its status stands in for the read's, and the tests below
        // handle both alike.
        const ReadResult held = lock->ok() ? readTableLockRecord(*lock, table_, store_.workstation()) : readResultOf(*lock);
        if (held.outcome == ReadOutcome::Locked) return {false, kTableHeldElsewhere};
        // Without a lock file no workstation holds any table.
        if (held.failed() && held.outcome != ReadOutcome::FileMissing) return {false, failedReadMessage(held)};
        // The reopening lands only while the table is still held here.
        const auto stand = held.found() ? store_.standOn(*lock, tableLockKey(table_), kTableHeldElsewhere) : nullptr;
        // Failed comes from this file's own steps, InvoiceFailure and RecordsBusy from the stock
        // return helpers. All three leave the block before commit().
        try {
            auto [work, failure] = beginWork(store_, {.durability = Durability::Synced});
            if (!work) return {false, failure};
            records();
            // Among the failures, just a commit that met NoServer sets mayHaveLanded; the other
            // returns leave it false.
            if (!work->commit())
                return {false, failureMessage(*work, "Problemas al anular facturas títulos!"), {},
                        work->fault() == StoreFault::NoServer};
        } catch (const Failed& f) {
            return {false, f.message};
        } catch (const InvoiceFailure& f) {
            return {false, f.what()};
        } catch (const RecordsBusy&) {
            return {false, "Mesa bloqueada por otra estación!"};
        }
        return {true, "", std::move(notices_)};
    }

private:
    // The checks on the invoice and on an open order come before the first write. The invoice,
    // order header and line files are opened by then or soon after, and any failure leaves through
    // an exception.
    void records() {
        auto invoices = open(FT::def);
        Record invoice(FT::def);
        invoice.setText(FT::DOCUMENTO, document_);
        invoices->read(invoice);
        // Only a blank state passes. An invoice already reopened carries "A" and is refused here,
        // which keeps its stock from being given back twice.
        if (invoices->invalidKey() || invoice.text(FT::ESTADO) != " ") throw Failed{"Mesa no tiene una factura pendiente!"};
        check(*invoices, "Facturas titulos no existe!");

        auto headers = open(PT::def, true);
        Record header = orderHeader(invoice);
        // The read goes into a copy because header must keep the invoice's values for the write
        // further down.
        Record existing = header;
        headers->read(existing);
        if (headers->ok()) throw Failed{"Mesa tiene un pedido abierto!"};
        // An invalid key is the wanted result: the table has no order yet.
        if (!headers->invalidKey()) check(*headers, "Problemas al leer pedidos titulos!");

        const StockSwitches stock = StockSwitches::of(station_);
        auto lines = open(PR::def, true);
        auto invoiceLines = open(FR::def);
        // Stays null when product stock is switched off, and the loop then moves lines only.
        auto products = stock.productStock ? open(P::def) : nullptr;
        // The document's lines, held without a line of the next document.
        const auto [first, last] = keysOfCode(FR::def, 0, FR::DOCUMENTO, document_);
        invoiceLines->startWithin(first, last, 0);
        for (Record line(FR::def); invoiceLines->ok();) {
            invoiceLines->readNext(line);
            if (invoiceLines->atEnd()) break;
            check(*invoiceLines, "Problemas al leer facturas renglones!");
            lines->write(orderLineOf(line));
            check(*lines, "Problemas al actualizar pedidos renglones!");
            if (products) returnLineToProduct(*products, line, MissingProduct::Silent, notices_);
        }
        // Errors inside the loop have already thrown, so this catches a startWithin that failed.
        // An invalid key there means an invoice without lines, which is let through.
        if (!invoiceLines->invalidKey() && !invoiceLines->ok() && !invoiceLines->atEnd())
            check(*invoiceLines, "Problemas al leer facturas renglones!");

        invoice.setText(FT::ESTADO, "A");
        invoices->rewrite(invoice);
        check(*invoices, "Problemas al anular facturas títulos!");
        headers->write(header);
        check(*headers, "Problemas al agregar pedidos titulos!");
        // Works on the whole document at once, so it runs after the loop and not per line.
        if (stock.recipes) returnMovements(store_, document_, notices_);
    }

    // `orderFile`: an order file that does not exist yet is made empty; a
    // make that failed (a lost server, a full disk) is told by its own cause.
    std::unique_ptr<RecordFile> open(const FileDef& def, bool orderFile = false) {
        auto f = store_.connect(def);
        f->open(OpenMode::InputOutput);
        // Only the order files are made on demand. A missing invoice or product file falls through
        // to the check below and stops the reopening.
        if (orderFile && f->status() == fs_status::FILE_MISSING) {
            if (const ReadResult made = makeFile(store_, def); made.failed()) throw Failed{failedReadMessage(made)};
            f->open(OpenMode::InputOutput);
        }
        check(*f, "Problemas al abrir " + def.name + "!");
        return f;
    }

    Store& store_;
    const Station& station_;
    std::string table_, document_;
    StockNotices notices_;
};

} // namespace

ReopenResult reopenInvoice(Store& store, const Station& station, const std::string& tableCode,
                           const std::string& document) {
    return Reopen(store, station, tableCode, document).run();
}

} // namespace ludramek
