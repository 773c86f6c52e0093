// frmEliminarRenglon (FRMELIMINARRENGLON): deletes a line of the order of
// the table it is given by its number, with an optional reason. One accept,
// then the dialog closes.
//
// What goes: the line typed; at a cash box with CAJAS.OPCION-297 1 the whole
// combo it belongs to (the lines sharing its HORA-PRINCIPAL); with
// EMPRESAS.OPCION-RENGLON 1 the dependent lines (MARCA-GRUPO 1) that follow,
// while a line typed that is itself dependent deletes nothing. A user without
// USUARIOS.ELIMINAR-RENGLON at a cash box with CAJAS.AUTORIZA-ELIMINAR 1 is
// asked a supervisor's key here for each line already sent to the kitchen; a
// refusal keeps that line and those after it (a combo stays whole).
//
// The deletes, their audit records and the renumbering of the lines left
// (1, 2, 3 ...) are one unit of work: a failure leaves the order as it was,
// with a message. The voided-line tickets follow once it has landed.
#include "app/calls/lines.h"
#include "app/runtime.h"
#include "app/session.h"
#include "data/layouts/auditorias.h"
#include "data/layouts/cajas.h"
#include "data/layouts/empresas.h"
#include "data/layouts/pedidos_r.h"
#include "data/layouts/usuarios.h"
#include "data/clock.h"
#include "data/record_read.h"
#include "data/store.h"
#include "data/text1252.h"
#include "forms/common/authorization.h"
#include "forms/common/read_problem.h"
#include "sales/audit_records.h"
#include "forms/lines/dialogs.h"
#include "forms/lines/keypad_dialog.h"
#include "sales/order_lines.h"
#include "forms/common/removed_lines.h"
#include "forms/common/station_of.h"
#include <algorithm>

namespace ludramek {

namespace PR = layout::PEDIDOS_R;
namespace C = layout::CAJAS;
namespace E = layout::EMPRESAS;
namespace U = layout::USUARIOS;

namespace {

constexpr size_t kGroupLimit = 20;
constexpr int kReasonLength = 30;
constexpr const char* kNotDeleted = "Problemas al eliminar renglón!";
constexpr const char* kAuditProblem = "Problemas al actualizar auditorias!";

KeypadLayout deleteLayout() {
    return KeypadLayout{.formName = "frmEliminarRenglon", .title = "Eliminar Renglón", .heading = "Renglón",
                        .box = "txtRenglon", .boxTooltip = "Escriba el renglón a eliminar", .typedMaximum = 3,
                        .workingPositions = 12, .backspaceCaption = "Borrar", .extraHeight = 1320};
}

std::vector<ControlDef> reasonControls() {
    const int top = keypadExtraTop(deleteLayout());
    return {ControlDef{.name = "lblMotivo", .kind = ControlKind::Label, .left = 240, .top = top, .width = 1200,
                       .height = 480, .caption = "Motivo", .fontSize = 12, .bold = true},
            ControlDef{.name = "txtMotivo", .kind = ControlKind::TextBox, .left = 240, .top = top + 480,
                       .width = 4680, .height = 600, .tooltip = "Escriba el moivo", .fontSize = 14,
                       .back = colors::White, .tabIndex = 3, .maxLength = kReasonLength}};
}

// The lines one accept removes, in line-number order, and who authorized each.
struct Removal {
    std::vector<Record> lines;
    std::vector<std::string> authorizedBy;
};

class DeleteLineDialog : public CalledKeypad<DeleteLineCall> {
public:
    DeleteLineDialog() : Called(deleteLayout(), reasonControls()) {
        onForm(Event::Opened, [this] {
            c("txtMotivo").text.clear();
            setFocus("txtRenglon");
        });
        on("txtRenglon", Event::KeyPress, [this](EventArgs& a) {
            if (a.keyCode != keys::Enter) return;
            a.keyCode = 0;
            accept();
        });
        on("btnAceptar", Event::Click, [this](EventArgs&) { accept(); });
        on("btnSalir", Event::Click, [this](EventArgs&) { close(); });
    }

private:
    Session& session() { return rt().session(); }

    void accept() {
        remove(keypadLineNumber(boxText()));
        close();
    }

    void remove(int typed) {
        Session& s = session();
        TableLines table = readTableLines(rt().store(), request().table.code.view());
        if (readFailed(rt(), table.read.missingAsEmpty())) return;
        std::vector<Record>& lines = table.lines;
        const auto at = std::find_if(lines.begin(), lines.end(),
                                     [&](const Record& l) { return l.num(PR::RENGLON).toInt() == typed; });
        const bool dependentLines = s.regEmpPar.sw(E::OPCION_RENGLON) == 1;
        if (at == lines.end()) {
            rt().message("Renglón no existe!");
            return;
        }
        if (dependentLines && at->sw(PR::MARCA_GRUPO) == 1) return;   // deleted only with the line before it

        std::vector<size_t> chosen = group(lines, size_t(at - lines.begin()));
        const size_t groupSize = chosen.size();
        if (dependentLines)
            for (size_t i = chosen.back() + 1; i < lines.size() && lines[i].sw(PR::MARCA_GRUPO) == 1; ++i)
                chosen.push_back(i);

        Removal removal;
        for (size_t n = 0; n < chosen.size(); ++n) {
            if (!authorized(lines[chosen[n]])) {
                if (n < groupSize) return;   // the combo stays whole
                break;
            }
            removal.lines.push_back(lines[chosen[n]]);
            removal.authorizedBy.push_back(s.usuarioQueAutoriza.str());
        }
        std::vector<Record> kept;
        for (size_t i = 0; i < lines.size(); ++i)
            if (std::find(chosen.begin(), chosen.begin() + long(removal.lines.size()), i) ==
                chosen.begin() + long(removal.lines.size()))
                kept.push_back(lines[i]);

        const std::string reason = utf8ToCp1252(c("txtMotivo").text).substr(0, kReasonLength);
        if (!land(removal, kept, reason)) return;
        rt().keep(removal.lines.size() == 1 ? "El renglón quedó eliminado." : "Los renglones quedaron eliminados.");
        announceRemovedLines(rt(), removal.lines, reason,
                             {.table = request().table, .cashBox = request().cashBox, .authorizer = s.usuarioQueAutoriza});
    }

    // The typed line's place, or every place of its combo (at most 20).
    std::vector<size_t> group(const std::vector<Record>& lines, size_t typed) {
        const Decimal main = lines[typed].num(PR::HORA_PRINCIPAL);
        if (session().reg07Par.sw(C::OPCION_297) != 1 || main.isZero()) return {typed};
        std::vector<size_t> out;
        for (size_t i = 0; i < lines.size() && out.size() < kGroupLimit; ++i)
            if (lines[i].num(PR::HORA_PRINCIPAL) == main) out.push_back(i);
        if (std::find(out.begin(), out.end(), typed) == out.end()) out.push_back(typed);
        return out;
    }

    // A line already sent to the kitchen needs a supervisor when the user
    // lacks the right at a cash box that asks inside this dialog.
    bool authorized(const Record& line) {
        const Session& s = session();
        if (s.regUsrPar.sw(U::ELIMINAR_RENGLON) != 0 || s.reg07Par.sw(C::AUTORIZA_ELIMINAR) != 1 ||
            line.sw(PR::COMANDA_1_IMPRESA) != 1)
            return true;
        return askAuthorization(rt(), "ELIMINAR RENGLON");
    }

    // Deletes, audits and renumbers as one unit of work.
    bool land(const Removal& removal, std::vector<Record>& kept, const std::string& reason) {
        Session& s = session();
        Store& store = rt().store();
        if (const ReadResult made = ensureFile(store, layout::AUDITORIAS::def); made.failed()) {
            rt().message(failureMessage(made, kAuditProblem));
            return false;
        }
        auto [work, failure] = beginWork(store);
        if (!work) {
            rt().message(failure, "Ludramek", MsgIcon::Stop);
            return false;
        }
        auto file = store.connect(PR::def);
        auto audits = store.connect(layout::AUDITORIAS::def);
        file->open(OpenMode::InputOutput);
        audits->open(OpenMode::InputOutput);
        std::string problem;
        const Station station = stationOf(s, request().table);
        for (size_t n = 0; n < removal.lines.size() && problem.empty(); ++n) {
            const Record& line = removal.lines[n];
            file->remove(line);
            if (!file->ok()) {
                problem = failureMessage(*file, kNotDeleted);
                break;
            }
            if (!lineAudited(station, line)) continue;
            Record audit = auditRecord(station, line, '1', rt().clock().timeHHMMSSCC(), removal.authorizedBy[n], reason);
            if (!writeAudit(*audits, audit)) problem = failureMessage(*audits, kAuditProblem);
        }
        if (problem.empty() && !renumberLines(*file, kept))
            problem = failureMessage(*file, "Problemas al actualizar renglones!");
        file->close();
        audits->close();
        if (!problem.empty())
            work->rollback();
        else if (!work->commit())
            problem = failureMessage(*work, kNotDeleted);
        if (problem.empty()) return true;
        rt().message(problem);
        return false;
    }
};

} // namespace

std::unique_ptr<Form> makeDeleteLineDialog() { return std::make_unique<DeleteLineDialog>(); }

} // namespace ludramek
