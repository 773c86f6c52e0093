/*
 * Gathers what a kitchen run needs from the session, the runtime and the caller's items into one
 * KitchenEnv, with command running, messages and wait notices wrapped as callbacks. The overload
 * for a call turns its request into items and goes through the other one. The callbacks keep a
 * reference to the runtime, so it must outlive the environment.
 */
#include "forms/common/kitchen_env.h"
#include "app/command.h"
#include "app/runtime.h"
#include "app/session.h"
#include "data/layouts/pedidos_r.h"
#include "forms/common/used_length.h"

namespace ludramek {

namespace {

// A command ended well: started, and when waited for, ended in time with 0.
kitchen::CommandOutcome outcomeOf(const CommandResult& r, bool waited) {
    // The order matters: a command that did not start or ran out of time has no exit code worth
    // judging. Without waiting the code is ignored, since the command may still be running.
    if (!r.started) return {false, r.error.empty() ? "no se pudo ejecutar" : r.error};
    if (r.timedOut) return {false, "no terminó a tiempo"};
    if (waited && r.exitCode != 0) return {false, "terminó con error " + std::to_string(r.exitCode)};
    return {true, {}};
}

// A run that voids no line: a blank PEDIDOS-R record.
const Record& noRemovedLine() {
    // Static, so that the reference returned stays valid after the call.
    static const Record none(layout::PEDIDOS_R::def);
    return none;
}

} // namespace

kitchen::KitchenEnv kitchenEnv(Runtime& rt, const KitchenRunItems& items) {
    Session& s = rt.session();
    // The values go in by position, so their order must follow what KitchenEnv expects.
    return kitchen::KitchenEnv{
        rt.store(),
        rt.paths(),
        rt.clock(),
        s.regEmpPar,
        s.regUsrPar,
        items.reg07Par,
        items.reg08Par,
        items.removedLine ? *items.removedLine : noRemovedLine(),
        items.referencia07,
        items.tipoFactura,
        items.mesaLectura,
        items.cajaLectura,
        s.fechaSistema.str(),
        items.usuarioQueAutoriza ? *items.usuarioQueAutoriza : s.usuarioQueAutoriza.str(),
        [&rt](std::string_view command, std::string_view file, std::string_view final,
              bool wait) -> std::optional<kitchen::CommandOutcome> {
            const std::optional<CommandSpec> cmd = printCommand(command, file, final);
            // No value tells the run that no command was started, which differs from a command
            // that ran and failed.
            if (!cmd) return std::nullopt;
            return outcomeOf(rt.commands().run(*cmd, wait), wait);
        },
        [&rt](const kitchen::Notice& n) { rt.message(n.text, n.title, n.stop ? MsgIcon::Stop : MsgIcon::Exclamation); },
        [&rt](const std::string& what) {
            // With no form on top nothing is told; an empty text calls changed in place of
            // waiting.
            if (Form* f = rt.top()) what.empty() ? rt.host().changed(*f) : rt.host().waiting(*f, what);
        },
        items.removedLineHeader,
        items.owed,
        items.sentBefore};
}

kitchen::KitchenEnv kitchenEnv(Runtime& rt, const KitchenTicketsCall::Request& request) {
    // The authorizer is always set here, so even a blank one takes the place of the session's.
    return kitchenEnv(rt, {.reg07Par = rt.session().reg07Par,
                           .reg08Par = request.table.table,
                           .referencia07 = request.reference.str(),
                           .tipoFactura = std::string(KitchenTicketsCall::sourceCode(request.source)),
                           .mesaLectura = request.table.code.str(),
                           .cajaLectura = request.cashBox.str(),
                           .removedLine = &*request.removedLine,
                           .usuarioQueAutoriza = request.authorizer.str(),
                           .removedLineHeader = request.orderHeader ? &*request.orderHeader : nullptr,
                           .owed = request.owed,
                           .sentBefore = request.sentBefore});
}

} // namespace ludramek
