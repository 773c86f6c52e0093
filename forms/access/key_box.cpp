/*
 * Puts a password box and a touch keypad on a form and edits the access key they hold. addKeypad
 * adds the controls to the form's definition and bindKeypad ties handlers to them by name, so the
 * names in both must match. The box's text is the one store of the key: the digit and correction
 * buttons read it through accessKey as a blank-padded string of fixed length, change it and write
 * it back with showKey.
 */
#include "forms/access/key_box.h"
#include "data/text1252.h"
#include <algorithm>

namespace ludramek {

namespace {
constexpr int kButtonWidth = 1440;   // about an inch: a fingertip target
constexpr int kButtonHeight = 1080;
constexpr int kGap = 120;
constexpr int kBoxHeight = 840;
constexpr int kBoxGap = 240;

int nonBlankCount(const std::string& key12) {
    return static_cast<int>(std::count_if(key12.begin(), key12.end(), [](char c) { return c != ' '; }));
}

// The padding is trimmed for display and comes back at the next accessKey. The focus returns to
// the box, so typing and Enter work after a button press.
void showKey(Form& f, const std::string& key12) {
    f.c("txtClave").text = cp1252ToUtf8(trimRight(key12));
    f.setFocus("txtClave");
}

ControlDef button(std::string name, int index, int left, int top, int width, std::string caption,
                  std::string tooltip = {}, int fontSize = 20) {
    ControlDef b;
    b.name = std::move(name);
    b.index = index;
    b.kind = ControlKind::Button;
    b.left = left;
    b.top = top;
    b.width = width;
    b.height = kButtonHeight;
    b.caption = std::move(caption);
    b.tooltip = std::move(tooltip);
    b.fontSize = fontSize;
    b.bold = true;
    return b;
}
} // namespace

// Converted before the cut, so the limit counts characters and not UTF-8 bytes: an "ñ" is two
// bytes in UTF-8 and one here.
std::string accessKey(const Control& box) {
    return padRight(utf8ToCp1252(box.text).substr(0, kKeyLength), kKeyLength);
}

bool emptyKey(const std::string& key12) { return trimRight(key12).empty(); }

// The number of characters in use is also the index of the next free place: with "12" it is 2, and
// a 3 lands at index 2. This relies on the blanks being at the end. A full key comes back
// unchanged.
std::string keyWithDigit(const std::string& key12, char digit) {
    std::string key = padRight(key12, kKeyLength);
    int n = nonBlankCount(key);
    if (n < kKeyLength) key[static_cast<size_t>(n)] = digit;
    return key;
}

// Blanks the last character in use: "123" has three, so index 2 is cleared. An empty key stays
// empty.
std::string keyCorrected(const std::string& key12) {
    std::string key = padRight(key12, kKeyLength);
    int n = nonBlankCount(key);
    if (n > 0) key[static_cast<size_t>(n - 1)] = ' ';
    return key;
}

// 3 * 1440 + 2 * 120 = 4560, also the width of the key box and of "Aceptar", so their edges line
// up.
int keypadWidth() { return 3 * kButtonWidth + 2 * kGap; }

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

    // Phone pad: 7 8 9 / 4 5 6 / 1 2 3 / 0 Corregir Borrar-Todo.
    const int padTop = top + kBoxHeight + kBoxGap;
    auto x = [&](int col) { return left + col * (kButtonWidth + kGap); };
    auto y = [&](int row) { return padTop + row * (kButtonHeight + kGap); };
    for (int digit = 1; digit <= 9; ++digit) {
        // Rows count from the top, so 7 gets row 0, column 0, 5 the middle and 1 row 2, column 0.
        int row = 2 - (digit - 1) / 3, col = (digit - 1) % 3;
        def.controls.push_back(button("btnAcceso", digit, x(col), y(row), kButtonWidth,
                                      std::string(1, char('0' + digit))));
    }
    // Zero carries index 10, which the click handler in bindKeypad turns back into '0'.
    def.controls.push_back(button("btnAcceso", 10, x(0), y(3), kButtonWidth, "0"));
    def.controls.push_back(button("btnBorrar", 0, x(1), y(3), kButtonWidth, "Corregir",
                                  "Presione para borrar un caracter de la clave", 12));
    def.controls.push_back(button("btnBorrarTodo", 0, x(2), y(3), kButtonWidth, "Borrar\nTodo",
                                  "Presione para borrar toda la clave", 12));
    ControlDef ok = button("btnAceptar", 0, left, y(4), keypadWidth(), "Aceptar",
                           "Presione para entrar al sistema", 16);
    ok.tabIndex = 1;
    def.controls.push_back(ok);
    // The height used, from `top` to the lower edge of "Aceptar": 840 + 240 + 4 * 1200 + 1080 =
    // 6960.
    return y(4) + kButtonHeight - top;
}

// The handlers keep a reference to the form, so it must outlive them. `check` is copied into both
// ways of confirming, Enter and "Aceptar", and must hold a function: calling an empty one throws.
void bindKeypad(Form& f, std::function<void()> check) {
    f.on("btnAcceso", Event::Click, [&f](EventArgs& a) {
        const std::string& caption = f.c("btnAcceso", a.index).caption;
        // Digits 1 to 9 come from the button's caption, so changing a caption changes what it
        // types.
        char digit = a.index == 10 || caption.empty() ? '0' : caption[0];
        showKey(f, keyWithDigit(accessKey(f.c("txtClave")), digit));
    });
    f.on("btnBorrar", Event::Click, [&f](EventArgs&) {
        showKey(f, keyCorrected(accessKey(f.c("txtClave"))));
    });
    f.on("btnBorrarTodo", Event::Click, [&f](EventArgs&) { showKey(f, std::string()); });
    f.on("txtClave", Event::KeyPress, [check](EventArgs& a) {
        if (a.keyCode == keys::Enter) check();
    });
    f.on("btnAceptar", Event::Click, [check](EventArgs&) { check(); });
}

} // namespace ludramek
