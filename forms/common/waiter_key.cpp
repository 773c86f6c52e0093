#include "forms/common/waiter_key.h"

#include "app/runtime.h"
#include "data/layouts/mesoneros.h"
#include "forms/common/key_box.h"
#include "forms/common/read_problem.h"

namespace ludramek {

namespace M = layout::MESONEROS;

namespace {
constexpr int kMargin = 360;
constexpr const char* kNoWaiter = "Mesonero no existe!";
} // namespace

FormDef WaiterKeyForm::definition() {
    FormDef d;
    d.name = "frmAutorizacionMesonero";
    d.title = "Autorización Mesonero";

    d.controls.push_back(keyHeading("Autorización Mesonero", kMargin, 240, 600, 18));

    const int padTop = 960;
    const int padBottom = padTop + addKeypad(d, kMargin, padTop);

    // "Salir" under the right end of "Aceptar"; no cancel button: Escape in
    // the key box does nothing, only Salir leaves without trying a key.
    const int column = keypadColumnStep();
    const ControlDef leave =
        keyExitButton(kMargin + 2 * column, padBottom + 240, keypadWidth() - 2 * column);
    d.controls.push_back(leave);

    d.width = keypadWidth() + 2 * kMargin;
    d.height = leave.top + leave.height + kMargin + 480;
    return d;
}

WaiterKeyForm::WaiterKeyForm() : Called(definition()), waiter_(M::def) {
    title = def().title;
    onForm(Event::Opened, [this] { opening(); });
    bindKeypad(*this, [this] { check(); });
    // Leaving without a try: not accepted.
    on("btnSalir", Event::Click, [this](EventArgs&) { close(); });
}

void WaiterKeyForm::opening() {
    Runtime& r = rt();

    // The waiter code as the key holds it (blanks read as zeros).
    waiter_.clear();
    waiter_.setNum(M::CODIGO, readZoned(request().waiter.view(), 0, false));
    const ReadResult result = readRecord(r.store(), waiter_);
    if (readFailed(r, result.missingAsEmpty())) return close();
    const bool read = result.found();
    found_ = read && waiter_.sw(M::ESTADO) != 1;

    if (read && emptyKey(std::string(waiter_.text(M::CLAVE)))) {
        if (found_) {
            // An active waiter without a key needs no dialog.
            answer().accepted = true;
        } else {
            // A deactivated waiter is never authorized; with no key to type
            // there is nothing to wait for.
            r.message(kNoWaiter, "Ludramek", MsgIcon::Exclamation);
        }
        close();
        return;
    }
    setFocus("txtClave");
}

void WaiterKeyForm::check() {
    Runtime& r = rt();
    if (found_) {
        // Byte for byte over the 12 characters: case and leading blanks
        // count, trailing blanks do not. The waiter has a key here, so an
        // empty box never matches.
        if (accessKey(c("txtClave")) == waiter_.text(M::CLAVE))
            answer().accepted = true;
        else
            r.message("Clave mesonero incorrecta!", "Ludramek", MsgIcon::Exclamation);
    } else {
        r.message(kNoWaiter, "Ludramek", MsgIcon::Exclamation);
    }
    close();
}

} // namespace ludramek
