/*
 * Cancels a table's order in three stages: it reads the lines and header, deletes them inside one
 * unit of work, and only after the commit announces the removed lines. The records read in the
 * first stage drive the deletes and later feed the tickets, when the stored ones are gone.
 * Failures inside the unit travel as a message text, where empty means success, so cancelOrder has
 * one place that decides between rollback and commit and one that reports.
 */
#include "forms/options/cancel_order.h"
#include "app/runtime.h"
#include "app/session.h"
#include "data/clock.h"
#include "data/layouts/auditorias.h"
#include "data/layouts/cajas.h"
#include "data/layouts/pedidos_r.h"
#include "data/layouts/pedidos_t.h"
#include "data/record_read.h"
#include "data/store.h"
#include "data/text1252.h"
#include "forms/common/read_problem.h"
#include "sales/audit_records.h"
#include "sales/order_lines.h"
#include "forms/common/removed_lines.h"
#include "forms/common/station_of.h"
#include <string>

namespace ludramek {

namespace PR = layout::PEDIDOS_R;
namespace PT = layout::PEDIDOS_T;

namespace {

constexpr int kCounterModulus = 1000;
constexpr const char* kAuditProblem = "Problemas al actualiza auditorias!";
constexpr const char* kLinesProblem = "Problemas al borrar renglones del pedido!";
constexpr const char* kNotCancelled = "El pedido no fue anulado.";
// The audit file's problems name the menu in their title.
constexpr const char* kAuditTitle = "Ludramek (FRMOPCIONESADICIONALES)";

// Audits and deletes the lines, then deletes the header when there is one.
// Returns the failed step's message, "" when every change was made.
std::string removeOrder(Runtime& rt, const TableInUse& where, const std::vector<Record>& lines,
                        const Record* header) {
    Session& s = rt.session();
    const Station station = stationOf(s, where);
    auto file = rt.store().connect(PR::def);
    auto audits = rt.store().connect(layout::AUDITORIAS::def);
    file->open(OpenMode::InputOutput);
    audits->open(OpenMode::InputOutput);
    for (const Record& line : lines) {
        if (lineAudited(station, line)) {
            // The counter goes into the audit's time and wraps: after 999 comes 0. It advances
            // only for lines that are audited.
            s.auditCounter = (s.auditCounter + 1) % kCounterModulus;
            Record audit = auditRecord(station, line, '2', cancelTime(rt.clock().timeHHMMSSCC(), s.auditCounter));
            // Returning here leaves earlier lines already audited and deleted within the unit; the
            // caller's rollback undoes them.
            if (!writeAudit(*audits, audit)) return failureMessage(*audits, kAuditProblem);
        }
        file->remove(line);
        if (!file->ok()) return failureMessage(*file, kLinesProblem);
    }
    if (!header) return "";
    auto headers = rt.store().connect(PT::def);
    headers->open(OpenMode::InputOutput);
    headers->remove(*header);
    return headers->ok() ? "" : failureMessage(*headers, "Problemas al borrar titulo de pedidos!");
}

} // namespace

bool cancelOrder(Runtime& rt, const TableInUse& where, const std::function<void()>& lineDone) {
    Session& s = rt.session();
    const TableLines table = readTableLines(rt.store(), where.code.view());
    // missingAsEmpty lets an order file that does not exist count as no lines instead of as a
    // failure. Nothing has been changed yet, so returning needs no undo.
    if (readFailed(rt, table.read.missingAsEmpty(), kNotCancelled)) return false;
    Record header(PT::def);
    header.setText(PT::MESA, where.code.view());
    const ReadResult headerRead = readRecord(rt.store(), header);
    if (readFailed(rt, headerRead.missingAsEmpty(), kNotCancelled)) return false;

    // The session is not part of the unit of work, so a rollback does not restore this counter; it
    // is saved here and put back on any failure.
    const int counter = s.auditCounter;
    std::string problem;
    bool tableLost = false;   // the table's hold was found gone: its refusal alone is told
    // The audit file is made ready before the unit begins, and a failure here means no unit is
    // started.
    if (const ReadResult audits = ensureFile(rt.store(), layout::AUDITORIAS::def); audits.failed()) {
        problem = failureMessage(audits, kAuditProblem);
    } else if (auto [work, failure] = beginWork(rt.store()); !work) {
        problem = failure;
    } else {
        // A null header tells removeOrder to skip the header delete, so lines without a header can
        // still be cancelled.
        problem = removeOrder(rt, where, table.lines, headerRead.found() ? &header : nullptr);
        if (!problem.empty())
            work->rollback();
        else if (!work->commit()) {
            problem = failureMessage(*work, kLinesProblem);
            // The fault is read from the unit itself, since a lost hold shows up at the commit,
            // after every delete has succeeded.
            tableLost = work->fault() == StoreFault::HoldLost;
        }
    }
    if (!problem.empty()) {
        s.auditCounter = counter;
        if (tableLost) rt.message(problem, "Ludramek", MsgIcon::Stop);
        else rt.message(problem + " " + kNotCancelled, problem == kAuditProblem ? kAuditTitle : "Ludramek");
        return false;
    }
    // The voided-line tickets print for this workstation's cash box, with
    // the header as it was read before the unit deleted it.
    rt.keep("El pedido quedó anulado.");
    announceRemovedLines(rt, table.lines, {},
                         {.table = where, .cashBox = s.reg07Par.text(layout::CAJAS::CAJA),
                          .authorizer = s.usuarioQueAutoriza,
                          .orderHeader = headerRead.found() ? &header : nullptr},
                         lineDone);
    if (!headerRead.found()) rt.message("Pedidos titulos no existe!");
    // An order with a header but no lines has its header deleted and still returns false; a
    // missing header does not affect the result.
    return !table.lines.empty();
}

} // namespace ludramek
