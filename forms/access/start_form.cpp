/*
 * Lays out the access screen and wires its events: bindKeypad gets logIn as its action, btnSalir
 * closes the form, and the Closed event writes the exit record from user_. The layout is computed
 * from left to right and top to bottom, each position built on the one before. Opening has to
 * build the session context before it can show the logo, because that call returns the picture's
 * path.
 */
#include "forms/access/start_form.h"
#include "app/runtime.h"
#include "data/layouts/usuarios.h"
#include "forms/common/key_box.h"
#include "forms/access/login_journal.h"
#include "forms/access/session_context.h"

namespace ludramek {

namespace {
constexpr int kMargin = 240;
constexpr int kLogoSize = 3600;

FormDef startDef() {
    FormDef def;
    def.name = "frmAcceso";
    def.title = "Ludramek - Acceso al Sistema de Ventas";

    ControlDef logo;
    logo.name = "CmImage1";
    logo.kind = ControlKind::Picture;
    logo.left = kMargin;
    logo.top = kMargin;
    logo.width = kLogoSize;
    logo.height = kLogoSize;
    def.controls.push_back(logo);

    // The key box and keypad to the right of the logo, the label above them.
    const int padLeft = kMargin + kLogoSize + 960;
    def.controls.push_back(keyHeading("Clave de Acceso", padLeft, kMargin, 480, 16));
    const int padTop = kMargin + 600;
    // addKeypad adds its controls to def and returns an extent, which is added to padTop to give
    // the keypad's lower edge.
    const int padBottom = padTop + addKeypad(def, padLeft, padTop);

    // Salir apart, at the bottom right.
    const ControlDef exit = keyExitButton(padLeft + keypadWidth() + 960, padBottom + 360, 1680);
    def.controls.push_back(exit);

    // The exit button lies furthest right and lowest, so its far edges plus one margin give the
    // form's size.
    def.width = exit.left + exit.width + kMargin;
    def.height = exit.top + exit.height + kMargin;
    return def;
}
} // namespace

StartForm::StartForm() : Form(startDef()), user_(layout::USUARIOS::def) {
    title = def().title;
    onForm(Event::Opened, [this] { opening(); });
    onForm(Event::Closed, [this] { closing(); });
    bindKeypad(*this, [this] { logIn(); });
    on("btnSalir", Event::Click, [this](EventArgs&) { close(); });
}

Form::KeptItems StartForm::keptItems() {
    // Static and shared by all instances, since the binding is made from a member pointer and not
    // from one object's address.
    static const std::vector<ItemBinding> items = chosenTableItems(&StartForm::quickSale_);
    return keep(*this, items);
}

void StartForm::opening() {
    const std::string logo = buildSessionContext(rt());
    if (!logo.empty()) c("CmImage1").picture = logo;
    setFocus("txtClave");
}

void StartForm::closing() {
    writeLoginRecord(rt(), "SALIDA", user_.text(layout::USUARIOS::NOMBRE));
}

} // namespace ludramek
