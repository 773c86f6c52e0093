// The start form's log-in (its AUTORIZACION procedure): the access key
// becomes a session, or a refusal that leaves the start form waiting.
#include "app/runtime.h"
#include "app/session.h"
#include "data/layouts/cajas.h"
#include "data/layouts/usuarios.h"
#include "forms/common/local_config.h"
#include "forms/access/login_journal.h"
#include "forms/access/start_form.h"
#include "forms/common/key_box.h"
#include "forms/common/read_problem.h"
#include "forms/common/user_lookup.h"
#include "forms/common/owed_pickup.h"
#include "forms/access/open_table_directly.h"
#include <optional>

namespace ludramek {

namespace U = layout::USUARIOS;
namespace C = layout::CAJAS;

namespace {
// The cash box's record, when it exists and is active.
std::optional<Record> readCashBox(Runtime& rt, std::string_view code) {
    Record rec(C::def);
    rec.setText(C::CAJA, code);
    const ReadResult read = readRecord(rt.store(), rec);
    if (readFailed(rt, read) || !read.found() || rec.sw(C::ESTATUS) == 1) return std::nullopt;
    return rec;
}
} // namespace

void StartForm::refuse(const char* text, bool emptyBox) {
    rt().message(text);
    if (emptyBox) c("txtClave").text.clear();
    setFocus("txtClave");
}

void StartForm::logIn() {
    Runtime& r = rt();
    Session& s = r.session();
    const UserLookup user = lookupUser(r.store(), accessKey(c("txtClave")));
    if (readFailed(r, user.read)) return setFocus("txtClave");

    // Workstation check, before the status check. The user's own name is
    // compared (a shared profile of rights does not make anyone the
    // workstation's user); the right to work at every cash box is the
    // rights record's.
    const bool local = usesLocalConfiguration(s);
    if (user.found() && local) {
        const std::string_view allowed = localField(s, localconfig::USUARIO);
        if (allowed != std::string(allowed.size(), ' ') && user.own->text(U::NOMBRE) != allowed &&
            user.rights->sw(U::TODAS_LAS_CAJAS) != 1)
            return refuse("Usuario no puede entrar en esta caja!", true);
    }
    // Only active users log in: the rights record and the user's own record.
    if (!user.found() || user.rights->sw(U::ESTATUS) != 0 || user.own->sw(U::ESTATUS) != 0)
        return refuse("Usuario no existe o está desactivado!", true);

    // REG-USR-PAR: the rights record with the user's own name and key.
    Record session = *user.rights;
    session.setText(U::NOMBRE, user.own->text(U::NOMBRE));
    session.setText(U::CLAVE, user.own->text(U::CLAVE));
    if (local) session.setText(U::CAJA, localField(s, localconfig::CAJA_POR_DEFECTO));
    s.regUsrPar.assign(session.bytes());
    s.usuarioQueAutoriza = session.text(U::NOMBRE);
    user_ = session;

    const std::optional<Record> cashBox = readCashBox(r, session.text(U::CAJA));
    writeLoginRecord(r, "ENTRADA", session.text(U::NOMBRE));
    if (!cashBox) {
        s.regUsrPar.setText(U::CAJA, "00");
        user_.setText(U::CAJA, "00");
        return refuse("Usuario no tiene caja por defecto!", false);
    }
    s.reg07Par.assign(cashBox->bytes());
    pickUpOwedPrints(r);  // what a workstation killed before its prints left unsent

    if (s.regUsrPar.sw(U::VALOR_REFERENCIAL) == 1) r.openForm("FRMVR");

    if (s.regUsrPar.sw(U::SOLO_CONSULTA_PRECIOS) == 1) {
        r.openForm("FRMCONSULTAPRECIOS");
    } else if (s.reg07Par.sw(C::CAJA_RAPIDA) == 1) {
        openTableDirectly(r, s.reg07Par.text(C::MESA_RAPIDA), quickSale_);
    } else {
        r.openForm("FRMESCOGERMESA");
    }
    close();
    setFocus("txtClave");
}

} // namespace ludramek
