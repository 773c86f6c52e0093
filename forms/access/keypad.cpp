/*
 * Turns touches on the product-code keypad into edits of one text box and hands the result to the
 * session. The box is the only place that holds the code while the form is open: digit() and
 * correct() read it with code(), edit it with the free functions at the top and write it back with
 * showCode(). The form ends through answer(), which stores the code in codigoDefecto and sets
 * answered_, or through the window's close box, whose handler stores blanks when that flag is not
 * set.
 */
#include "forms/access/keypad.h"

#include "app/runtime.h"
#include "app/session.h"
#include "data/text1252.h"
#include <algorithm>

namespace ludramek {

namespace {

constexpr size_t kCodeWidth = 15;

size_t nonBlankCount(const std::string& text, size_t width) {
    return size_t(std::count_if(text.begin(), text.begin() + long(std::min(text.size(), width)),
                                [](char ch) { return ch != ' '; }));
}

} // namespace

// With "1 2" and digit 5 the count is 2, so text[2] changes and the result is "1 5". Padding first
// makes each index below the width valid.
std::string keypadAppend(std::string text, char digit, size_t width) {
    text = padRight(text, width);
    size_t n = nonBlankCount(text, width);
    if (n < width) text[n] = digit;
    return text;
}

// "123" gives a count of 3, so text[2] is blanked and "12" is left. The test for n > 0 keeps the
// index from wrapping below zero on an empty code.
std::string keypadCorrect(std::string text, size_t width) {
    text = padRight(text, width);
    size_t n = nonBlankCount(text, width);
    if (n > 0) text[n - 1] = ' ';
    return text;
}

namespace {

// The keys below the code box, three to a row: 7 8 9 / 4 5 6 / 1 2 3 /
// 0 Corregir Borrar-Todo, then "Aceptar" across and "Salir" under its right end.
void addKeypadControls(FormDef& d, int left, int top) {
    constexpr int kKey = 1080, kGap = 120, kStep = kKey + kGap;
    for (int i = 1; i <= 10; ++i) {
        ControlDef b;
        b.name = "btnAcceso";
        b.index = i;
        b.caption = i == 10 ? "0" : std::to_string(i);
        // Digits 1 to 9 fill the rows from the bottom up: 7 gives row 2 - 6 / 3 = 0, 1 gives row
        // 2. Index 10 is the zero key, on row 3.
        int row = i == 10 ? 3 : 2 - (i - 1) / 3;
        int col = i == 10 ? 0 : (i - 1) % 3;
        b.left = left + col * kStep;
        b.top = top + row * kStep;
        b.width = kKey;
        b.height = kKey;
        b.fontSize = 18;
        b.bold = true;
        d.controls.push_back(b);
    }
    ControlDef corr;
    corr.name = "btnBorrar";
    corr.caption = "Corregir";
    corr.tooltip = "Presione para borrar un caracter de la clave";
    corr.left = left + kStep;
    corr.top = top + 3 * kStep;
    corr.width = kKey;
    corr.height = kKey;
    corr.fontSize = 10;
    corr.bold = true;
    d.controls.push_back(corr);

    ControlDef all = corr;
    all.name = "btnBorrarTodo";
    all.caption = "Borrar\nTodo";
    all.tooltip = "Presione para borrar toda la clave";
    all.left = left + 2 * kStep;
    d.controls.push_back(all);

    ControlDef ok;
    ok.name = "btnAceptar";
    ok.caption = "Aceptar";
    ok.tooltip = "Presione para entrar al sistema";
    ok.left = left;
    ok.top = top + 4 * kStep;
    // Three keys and the two gaps between them: 3 * 1080 + 2 * 120 = 3480, which is also where the
    // right edge of "Salir" falls (2400 + 1080).
    ok.width = 3 * kKey + 2 * kGap;
    ok.height = 840;
    ok.fontSize = 14;
    ok.bold = true;
    ok.tabIndex = 1;
    d.controls.push_back(ok);

    ControlDef out = ok;
    out.name = "btnSalir";
    out.caption = "Salir";
    out.tooltip = "Presione para salir";
    out.left = left + 2 * kStep;
    out.top = ok.top + ok.height + kGap;
    out.width = kKey;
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

KeypadForm::KeypadForm() : Form(definition()) {
    onForm(Event::Opened, [this] { setFocus("txtCodigo"); });
    on("btnAcceso", Event::Click, [this](EventArgs& a) { digit(a.index); });
    on("btnBorrar", Event::Click, [this](EventArgs&) { correct(); });
    on("btnBorrarTodo", Event::Click, [this](EventArgs&) {
        showCode("");
        setFocus("txtCodigo");
    });
    // ASIGNARCODIGO: the code as it stands, not checked.
    on("btnAceptar", Event::Click, [this](EventArgs&) { answer(code()); });
    on("btnSalir", Event::Click, [this](EventArgs&) { answer(""); });
    // Enter in the code box takes the focus to Aceptar; a second Enter there
    // accepts the code.
    on("txtCodigo", Event::KeyPress, [this](EventArgs& a) {
        if (a.keyCode == keys::Enter) {
            setFocus("btnAceptar");
            a.keyCode = 0;
        }
    });
    // The window's close box leaves without a code, like Salir: a code
    // answered at an earlier opening must not come back.
    on("", Event::CloseRequest, [this](EventArgs&) {
        if (!answered_) rt().session().codigoDefecto = std::string(kCodeWidth, ' ');
    });
}

std::string KeypadForm::code() const {
    // Converting to Windows-1252 before padding makes one byte one character, so the edit
    // positions also hold after a letter such as ñ, which takes two bytes in UTF-8.
    return padRight(utf8ToCp1252(c("txtCodigo").text), kCodeWidth);
}

void KeypadForm::showCode(const std::string& code) {
    // The padding is trimmed off, since 15 characters would fill the box to its maxLength and
    // leave no room for typing.
    c("txtCodigo").text = cp1252ToUtf8(trimRight(code));
}

void KeypadForm::digit(int index) {
    char d = index == 10 ? '0' : c("btnAcceso", index).caption.at(0);
    showCode(keypadAppend(code(), d, kCodeWidth));
    setFocus("txtCodigo");
}

void KeypadForm::correct() {
    showCode(keypadCorrect(code(), kCodeWidth));
    setFocus("txtCodigo");
}

void KeypadForm::answer(const std::string& code) {
    // Set before close(), so that a close request raised by it does not replace the answer with
    // blanks.
    answered_ = true;
    rt().session().codigoDefecto = padRight(code, kCodeWidth);
    close();
}

} // namespace ludramek
