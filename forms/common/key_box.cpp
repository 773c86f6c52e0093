/*
 * Lays out a phone pad as control definitions and edits the blank-padded key behind a text box. A
 * digit or a correction reads the box, pads its text to the width, changes one position and writes
 * it back trimmed, so the key is kept nowhere but in the box. Layout and binding meet by control
 * name: the form's definition must hold the controls before a handler looks them up.
 */
#include "forms/common/key_box.h"
#include "data/text1252.h"
#include <algorithm>

namespace ludramek {

namespace {
// The access keypad: keys of about an inch, fingertip targets.
constexpr PadSizes kAccessPad{.keyWidth = 1440, .keyHeight = 1080, .gap = 120,
                              .digitFont = 20, .editFont = 12, .okHeight = 1080, .okFont = 16};
constexpr int kBoxHeight = 840;
constexpr int kBoxGap = 240;

// Counts the non-blanks in the first width bytes; the min keeps the end iterator inside a shorter
// text. Blanks may lie between them: "1 2" gives 2 although its last character is the third.
size_t nonBlankCount(const std::string& text, size_t width) {
    const auto end = text.begin() + long(std::min(text.size(), width));
    return size_t(std::count_if(text.begin(), end, [](char c) { return c != ' '; }));
}

// The first `width` characters of a box (Windows-1252), padded with blanks.
std::string boxKey(const Control& box, size_t width) {
    // Converted before the cut, so that width counts characters: an accented letter takes two
    // bytes in UTF-8 but one in Windows-1252.
    return padRight(utf8ToCp1252(box.text).substr(0, width), width);
}

ControlDef button(std::string name, int index, int left, int top, int width, int height,
                  std::string caption, std::string tooltip, int fontSize) {
    ControlDef b;
    b.name = std::move(name);
    b.index = index;
    b.kind = ControlKind::Button;
    b.left = left;
    b.top = top;
    b.width = width;
    b.height = height;
    b.caption = std::move(caption);
    b.tooltip = std::move(tooltip);
    b.fontSize = fontSize;
    b.bold = true;
    return b;
}
} // namespace

std::string accessKey(const Control& box) { return boxKey(box, kKeyLength); }

bool emptyKey(const std::string& key12) { return trimRight(key12).empty(); }

// Padding first makes index n exist whenever n is below width. With "12" the count is 2, so the
// digit lands at index 2, the third place.
std::string keyWithDigit(const std::string& key, char digit, size_t width) {
    std::string text = padRight(key, width);
    const size_t n = nonBlankCount(text, width);
    if (n < width) text[n] = digit;
    return text;
}

// The check on n keeps n - 1 from wrapping round on an empty key, as size_t has no negative
// values. An inner blank can stop the correction: "1 2" counts 2, index 1 is blank already, and
// further presses change nothing.
std::string keyCorrected(const std::string& key, size_t width) {
    std::string text = padRight(key, width);
    const size_t n = nonBlankCount(text, width);
    if (n > 0) text[n - 1] = ' ';
    return text;
}

int phonePadWidth(const PadSizes& s) { return 3 * s.keyWidth + 2 * s.gap; }

int addPhonePad(FormDef& def, int left, int top, const PadSizes& s) {
    auto x = [&](int col) { return left + col * (s.keyWidth + s.gap); };
    auto y = [&](int row) { return top + row * (s.keyHeight + s.gap); };
    auto key = [&](std::string name, int index, int col, int row, std::string caption,
                   std::string tooltip, int fontSize) {
        ControlDef b = button(std::move(name), index, x(col), y(row), s.keyWidth, s.keyHeight,
                              std::move(caption), std::move(tooltip), fontSize);
        b.touchKey = true;
        def.controls.push_back(std::move(b));
    };
    // Digit 7 gives column 6 % 3 = 0 and row 2 - 6 / 3 = 0, the top left; digit 1 gives column 0
    // and row 2.
    for (int digit = 1; digit <= 9; ++digit)
        key("btnAcceso", digit, (digit - 1) % 3, 2 - (digit - 1) / 3, std::string(1, char('0' + digit)),
            {}, s.digitFont);
    // Zero carries index 10, which the click handler in bindPhonePad turns back into '0'.
    key("btnAcceso", 10, 0, 3, "0", {}, s.digitFont);
    key("btnBorrar", 0, 1, 3, "Corregir", "Presione para borrar un caracter de la clave", s.editFont);
    key("btnBorrarTodo", 0, 2, 3, "Borrar\nTodo", "Presione para borrar toda la clave", s.editFont);
    ControlDef ok = button("btnAceptar", 0, left, y(4), phonePadWidth(s), s.okHeight, "Aceptar",
                           "Presione para entrar al sistema", s.okFont);
    ok.tabIndex = 1;
    def.controls.push_back(ok);
    // y(4) already contains top, so it is taken off again: the access pad gives 4 * 1200 + 1080 =
    // 5880.
    return y(4) + s.okHeight - top;
}

// The handlers run after this call has returned, so box and width are captured by value, while the
// form is held by reference.
void bindPhonePad(Form& f, const std::string& box, size_t width) {
    auto show = [&f, box](const std::string& text) {
        f.c(box).text = cp1252ToUtf8(trimRight(text));
        f.setFocus(box);
    };
    f.on("btnAcceso", Event::Click, [&f, box, width, show](EventArgs& a) {
        const std::string& caption = f.c("btnAcceso", a.index).caption;
        char digit = a.index == 10 || caption.empty() ? '0' : caption[0];
        show(keyWithDigit(boxKey(f.c(box), width), digit, width));
    });
    f.on("btnBorrar", Event::Click, [&f, box, width, show](EventArgs&) {
        show(keyCorrected(boxKey(f.c(box), width), width));
    });
    f.on("btnBorrarTodo", Event::Click, [show](EventArgs&) { show(std::string()); });
}

int keypadWidth() { return phonePadWidth(kAccessPad); }

int keypadColumnStep() { return kAccessPad.keyWidth + kAccessPad.gap; }

int addKeypad(FormDef& def, int left, int top) {
    ControlDef box;
    box.name = "txtClave";
    box.kind = ControlKind::TextBox;
    box.left = left;
    box.top = top;
    box.width = keypadWidth();
    box.height = kBoxHeight;
    box.tooltip = "Escriba la clave de acceso";
    box.password = true;
    box.maxLength = kKeyLength;
    box.fontSize = 24;
    box.bold = true;
    box.back = colors::White;
    box.tabIndex = 0;
    def.controls.push_back(box);
    // The height counts the same offset that places the pad: 840 + 240 + 5880 = 6960.
    return kBoxHeight + kBoxGap + addPhonePad(def, left, top + kBoxHeight + kBoxGap, kAccessPad);
}

ControlDef keyHeading(std::string caption, int left, int top, int height, int fontSize) {
    return ControlDef{.name = "CmStatic5", .kind = ControlKind::Static, .left = left, .top = top,
                      .width = keypadWidth(), .height = height, .caption = std::move(caption),
                      .fontSize = fontSize, .bold = true};
}

ControlDef keyExitButton(int left, int top, int width) {
    ControlDef exit = button("btnSalir", 0, left, top, width, 960, "Salir", "Presione para salir", 16);
    exit.tabIndex = 2;
    return exit;
}

// "Aceptar" is bound here and not in bindPhonePad, so that another form using the pad can give it
// an action of its own.
void bindKeypad(Form& f, std::function<void()> check) {
    bindPhonePad(f, "txtClave", kKeyLength);
    f.on("txtClave", Event::KeyPress, [check](EventArgs& a) {
        if (a.keyCode == keys::Enter) check();
    });
    f.on("btnAceptar", Event::Click, [check](EventArgs&) { check(); });
}

} // namespace ludramek
