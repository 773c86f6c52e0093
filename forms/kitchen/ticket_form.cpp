#include "forms/kitchen/ticket_form.h"

#include "app/runtime.h"
#include "app/session.h"
#include "data/layouts/cajas.h"
#include "forms/common/used_length.h"

namespace ludramek {

namespace C = layout::CAJAS;

namespace {

FormDef definition(const kitchen::KitchenRow& row) {
    FormDef d;
    d.name = std::string(row.programName);
    d.title = std::string(row.caption);
    d.width = 5880;
    d.height = 2280;
    ControlDef heading;
    heading.name = "CmStatic1";
    heading.kind = ControlKind::Static;
    heading.caption = std::string(row.staticText);
    heading.left = 1290;
    heading.top = 510;
    heading.width = 3240;
    heading.height = 420;
    d.controls.push_back(heading);
    ControlDef document = heading;
    document.name = "lbldocumento";
    document.kind = ControlKind::Label;
    document.caption.clear();
    document.top = 1200;
    d.controls.push_back(document);
    return d;
}

// A command ended well: started, and when waited for, ended in time with 0.
kitchen::CommandOutcome outcomeOf(const CommandResult& r, bool waited) {
    if (!r.started) return {false, r.error.empty() ? "no se pudo ejecutar" : r.error};
    if (r.timedOut) return {false, "no terminó a tiempo"};
    if (waited && r.exitCode != 0) return {false, "terminó con error " + std::to_string(r.exitCode)};
    return {true, {}};
}

} // namespace

TicketForm::TicketForm(const kitchen::KitchenRow& row) : Form(definition(row)), row_(row) {
    title = def().title;
    onForm(Event::Opened, [this] { opening(); });
}

kitchen::KitchenEnv kitchenEnv(Runtime& rt, const KitchenRunItems& items) {
    Session& s = rt.session();
    return kitchen::KitchenEnv{
        rt.store(),
        rt.paths(),
        rt.clock(),
        s.regEmpPar,
        s.regUsrPar,
        items.reg07Par,
        items.reg08Par,
        s.regAnulacion,
        items.referencia07,
        items.tipoFactura,
        items.mesaLectura,
        items.cajaLectura,
        s.fechaSistema.str(),
        s.usuarioQueAutoriza.str(),
        s.impresoras,
        s.clientes,
        [&rt](std::string_view command, std::string_view file, std::string_view final,
              bool wait) -> std::optional<kitchen::CommandOutcome> {
            const std::optional<CommandSpec> cmd = printCommand(command, file, final);
            if (!cmd) return std::nullopt;
            return outcomeOf(rt.commands().run(*cmd, wait), wait);
        },
        [&rt](const kitchen::Notice& n) { rt.message(n.text, n.title, n.stop ? MsgIcon::Stop : MsgIcon::Exclamation); }};
}

void TicketForm::opening() {
    Runtime& rt = this->rt();
    Session& s = rt.session();
    const bool voided = row_.kind == kitchen::TicketKind::Voided;
    const int gate = s.reg07Par.sw(voided ? C::IMPRIME_ANULACIONES : C::IMPRIME_COMANDAS);
    if (gate == 1) {
        if (!voided) c("lbldocumento").caption = s.referencia07.str();
        kitchen::KitchenEnv env = kitchenEnv(rt, {s.reg07Par, s.reg08Par, s.referencia07.str(), s.tipoFactura.str(),
                                                  s.mesaLectura.str(), s.cajaLectura.str()});
        kitchen::runKitchenRow(row_, env);
    }
    close();
}

} // namespace ludramek
