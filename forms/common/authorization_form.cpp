#include "forms/common/authorization_form.h"
#include "app/runtime.h"
#include "app/session.h"
#include "app/session_codes.h"
#include "data/layouts/usuarios.h"
#include "forms/common/authorization.h"
#include "forms/common/key_box.h"
#include "forms/common/read_problem.h"
#include "forms/common/user_lookup.h"

namespace ludramek {

namespace U = layout::USUARIOS;

namespace {
constexpr int kMargin = 360;

FormDef authorizationDef() {
    FormDef def;
    def.name = "frmAutorizacion";
    def.title = "Autorización";
    def.controls.push_back(keyHeading("Autorización", kMargin, 240, 600, 18));

    const int padTop = 960;
    const int padBottom = padTop + addKeypad(def, kMargin, padTop);

    const ControlDef exit = keyExitButton(kMargin, padBottom + 240, keypadWidth());
    def.controls.push_back(exit);

    def.width = keypadWidth() + 2 * kMargin;
    def.height = exit.top + exit.height + kMargin;
    return def;
}
} // namespace

AuthorizationForm::AuthorizationForm() : Form(authorizationDef()) {
    title = def().title;
    onForm(Event::Opened, [this] { setFocus("txtClave"); });
    bindKeypad(*this, [this] { check(); });
    // Leaving without a check: AUTORIZACION keeps the caller's "NO".
    on("btnSalir", Event::Click, [this](EventArgs&) { close(); });
}

void AuthorizationForm::check() {
    Runtime& r = rt();
    Session& s = r.session();
    const std::string key = accessKey(c("txtClave"));
    const UserLookup user = lookupUser(r.store(), key);
    if (readFailed(r, user.read)) {
        s.usuarioQueAutoriza = "";
        close();
        return;
    }
    if (user.own) s.usuarioQueAutoriza = user.own->text(U::NOMBRE);

    // EXISTE-USUARIO. Deactivated (status 1) is tested on the rights record
    // and on the key's own record: a deactivated user never authorizes,
    // whatever profile of rights he names.
    bool exists = user.found() && user.rights->sw(U::ESTATUS) != 1 && user.own->sw(U::ESTATUS) != 1;
    if (!exists) {
        s.usuarioQueAutoriza = "";
        r.message("Usuario no existe!");
    } else if (grants(*user.rights, s.tipoAutorizacion.view())) {
        s.autorizacion = kSi;
    } else {
        s.usuarioQueAutoriza = "";
        r.message("Usuario no autorizado!");
    }
    close();
}

} // namespace ludramek
