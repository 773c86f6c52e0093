#include "forms/common/authorization_form.h"
#include "app/runtime.h"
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

AuthorizationForm::AuthorizationForm() : Called(authorizationDef()) {
    title = def().title;
    onForm(Event::Opened, [this] { setFocus("txtClave"); });
    bindKeypad(*this, [this] { check(); });
    // Leaving without a check: the caller's "NO" stays, and the authorizer.
    on("btnSalir", Event::Click, [this](EventArgs&) { close(); });
}

void AuthorizationForm::check() {
    Runtime& r = rt();
    AuthorizationCall::Answer& a = answer();
    const std::string key = accessKey(c("txtClave"));
    const UserLookup user = lookupUser(r.store(), key);
    a.authorizer = "";
    if (readFailed(r, user.read)) {
        close();
        return;
    }
    if (user.own) a.authorizer = std::string(user.own->text(U::NOMBRE));

    // EXISTE-USUARIO. Deactivated (status 1) is tested on the rights record
    // and on the key's own record: a deactivated user never authorizes,
    // whatever profile of rights he names.
    bool exists = user.found() && user.rights->sw(U::ESTATUS) != 1 && user.own->sw(U::ESTATUS) != 1;
    if (!exists) {
        a.authorizer = "";
        r.message("Usuario no existe!");
    } else if (grants(*user.rights, request().operation.view())) {
        a.granted = true;
    } else {
        a.authorizer = "";
        r.message("Usuario no autorizado!");
    }
    close();
}

} // namespace ludramek
