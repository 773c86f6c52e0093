#include "forms/access/start_form.h"
#include "app/runtime.h"
#include "data/layouts/usuarios.h"
#include "forms/access/key_box.h"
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
    ControlDef label;
    label.name = "CmStatic5";
    label.kind = ControlKind::Static;
    label.left = padLeft;
    label.top = kMargin;
    label.width = keypadWidth();
    label.height = 480;
    label.caption = "Clave de Acceso";
    label.fontSize = 16;
    label.bold = true;
    def.controls.push_back(label);
    const int padTop = kMargin + 600;
    const int padBottom = padTop + addKeypad(def, padLeft, padTop);

    // Salir apart, at the bottom right.
    ControlDef exit;
    exit.name = "btnSalir";
    exit.kind = ControlKind::Button;
    exit.width = 1680;
    exit.height = 960;
    exit.left = padLeft + keypadWidth() + 960;
    exit.top = padBottom + 360;
    exit.caption = "Salir";
    exit.tooltip = "Presione para salir";
    exit.fontSize = 16;
    exit.bold = true;
    exit.tabIndex = 2;
    def.controls.push_back(exit);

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

void StartForm::opening() {
    const std::string logo = buildSessionContext(rt());
    if (!logo.empty()) c("CmImage1").picture = logo;
    setFocus("txtClave");
}

void StartForm::closing() {
    writeLoginRecord(rt(), "SALIDA", user_.text(layout::USUARIOS::NOMBRE));
}

} // namespace ludramek
