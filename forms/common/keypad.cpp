#include "forms/common/keypad.h"

#include "app/runtime.h"
#include "app/session.h"
#include "data/text1252.h"
#include "forms/common/key_box.h"

namespace ludramek {

namespace {

constexpr size_t kCodeWidth = 15;
// Square keys, smaller than the access keypad's.
constexpr PadSizes kProductPad{.keyWidth = 1080, .keyHeight = 1080, .gap = 120,
                               .digitFont = 18, .editFont = 10, .okHeight = 840, .okFont = 14};

// The keys below the code box, three to a row: 7 8 9 / 4 5 6 / 1 2 3 /
// 0 Corregir Borrar-Todo, then "Aceptar" across and "Salir" under its right end.
void addKeypadControls(FormDef& d, int left, int top) {
    const int padHeight = addPhonePad(d, left, top, kProductPad);
    ControlDef out;
    out.name = "btnSalir";
    out.caption = "Salir";
    out.tooltip = "Presione para salir";
    out.left = left + 2 * (kProductPad.keyWidth + kProductPad.gap);
    out.top = top + padHeight + kProductPad.gap;
    out.width = kProductPad.keyWidth;
    out.height = kProductPad.okHeight;
    out.fontSize = kProductPad.okFont;
    out.bold = true;
    out.tabIndex = 2;
    d.controls.push_back(out);
}

} // namespace

FormDef KeypadForm::definition() {
    FormDef d;
    d.name = "frmTecladoNumerico";
    d.title = "Teclado Numérico";
    d.width = 4200;
    d.height = 8600;

    ControlDef head;
    head.name = "CmStatic5";
    head.kind = ControlKind::Static;
    head.caption = "Teclado Numérico";
    head.left = 240; head.top = 120; head.width = 3600; head.height = 400;
    head.fontSize = 12; head.bold = true;
    d.controls.push_back(head);

    ControlDef box;
    box.name = "txtCodigo";
    box.kind = ControlKind::TextBox;
    box.tooltip = "Escriba el código del producto";
    box.left = 240; box.top = 600; box.width = 3600; box.height = 600;
    box.fontSize = 16; box.bold = true;
    box.back = colors::White;
    box.maxLength = int(kCodeWidth);
    box.tabIndex = 0;
    d.controls.push_back(box);

    addKeypadControls(d, 240, 1380);
    for (auto& c : d.controls) {
        if (c.name == "btnAceptar") c.isDefault = true;
        if (c.name == "btnSalir") c.isCancel = true;
    }
    return d;
}

KeypadForm::KeypadForm() : Called(definition()) {
    // The code starts blank: the window's close box leaves without a code,
    // like Salir, never with the code of an earlier keypad.
    onForm(Event::Opened, [this] {
        answer().code = "";
        setFocus("txtCodigo");
    });
    bindPhonePad(*this, "txtCodigo", kCodeWidth);
    // ASIGNARCODIGO: the code as it stands, not checked.
    on("btnAceptar", Event::Click, [this](EventArgs&) { answerCode(code()); });
    on("btnSalir", Event::Click, [this](EventArgs&) { answerCode(""); });
    // Enter in the code box takes the focus to Aceptar; a second Enter there
    // accepts the code.
    on("txtCodigo", Event::KeyPress, [this](EventArgs& a) {
        if (a.keyCode == keys::Enter) setFocus("btnAceptar");
    });
}

std::string KeypadForm::code() const {
    return padRight(utf8ToCp1252(c("txtCodigo").text), kCodeWidth);
}

void KeypadForm::answerCode(const std::string& code) {
    answer().code = padRight(code, kCodeWidth);
    close();
}

} // namespace ludramek
