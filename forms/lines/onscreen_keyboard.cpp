/*
 * Builds the keyboard's buttons into a form definition and turns their clicks into edits of one
 * text box. A character key or "Corregir" reads the box, converts it to Windows-1252, edits it as
 * a blank-padded text of fixed width, then trims it, converts it back and returns the focus. The
 * text lives in the box alone, so no copy has to be kept in step. The click of "btnAceptar" is
 * left to the form that uses the keyboard.
 */
#include "forms/lines/onscreen_keyboard.h"
#include "data/text1252.h"

namespace ludramek {

namespace {

constexpr int kKey = 840, kGap = 60, kColumns = 14, kRows = 4;

// Captions by key index (1..42), row by row (UTF-8, as the controls show them).
const char* const kCaptions[kKeyboardKeys] = {
    "Q", "W", "E", "R", "T", "Y", "U", "I", "O", "P", "7", "8", "9",
    "A", "S", "D", "F", "G", "H", "J", "K", "L", "Ñ", "4", "5", "6",
    "Z", "X", "C", "V", "B", "N", "M", ",", ".", "-", "1", "2", "3",
    "@", "0", "ESPACIO"};

// Grid place of key i (column and row from 0, columns wide).
struct Place {
    int column, row, wide;
};
// Keys 1 to 39 fill rows of thirteen, leaving column 13 free: key 14 gives 13 % 13 = 0 and 13 / 13
// = 1, the start of the second row. Key 42 is nine cells wide and stands to the left of keys 40
// and 41.
Place placeOf(int index) {
    if (index <= 39) return {(index - 1) % 13, (index - 1) / 13, 1};
    if (index == 40) return {9, 3, 1};
    if (index == 41) return {10, 3, 1};
    return {0, 3, 9};
}

size_t lastNonBlank(const std::string& text, size_t width) {
    const size_t end = trimRight(std::string_view(text).substr(0, width)).size();
    return end;
}

} // namespace

int keyboardWidth() { return kColumns * kKey + (kColumns - 1) * kGap; }

int addKeyboard(FormDef& def, int left, int top) {
    auto button = [&](std::string name, int index, int column, int row, int wide, int high,
                      std::string caption, std::string tooltip, int fontSize) {
        // A wide button also covers the gaps inside it: nine cells give 9 * 840 + 8 * 60 = 8040.
        ControlDef b{.name = std::move(name), .index = index, .kind = ControlKind::Button,
                     .left = left + column * (kKey + kGap), .top = top + row * (kKey + kGap),
                     .width = wide * kKey + (wide - 1) * kGap, .height = high * kKey + (high - 1) * kGap,
                     .caption = std::move(caption), .tooltip = std::move(tooltip), .fontSize = fontSize,
                     .bold = true};
        // The keys type into the box; Aceptar and Salir take the focus.
        b.touchKey = b.name != "btnSalir" && b.name != "btnAceptar";
        // The words of the editing keys and Aceptar fit a key in plain type.
        b.bold = b.name != "btnCorregir" && b.name != "btnBorrarTodo" && b.name != "btnAceptar";
        def.controls.push_back(std::move(b));
    };
    for (int i = 1; i <= kKeyboardKeys; ++i) {
        const Place p = placeOf(i);
        button("BtnComentario", i, p.column, p.row, p.wide, 1, kCaptions[i - 1], {}, i == 42 ? 12 : 16);
    }
    button("btnCorregir", 0, 11, 3, 1, 1, "Corregir", "Presione para borrar un caracter de la clave", 9);
    button("btnBorrarTodo", 0, 12, 3, 1, 1, "Borrar\nTodo", "Presione para borrar toda la clave", 9);
    button("btnSalir", 0, 13, 3, 1, 1, "Salir", "Presione para salir", 11);
    button("btnAceptar", 0, 13, 0, 1, 3, "Aceptar\nF10", "Presione para entrar al sistema", 9);
    return kRows * kKey + (kRows - 1) * kGap;
}

std::string withKeyboardKey(const std::string& text, const std::string& caption, size_t width) {
    std::string work = padRight(std::string_view(text).substr(0, std::min(text.size(), width)), width);
    const size_t length = lastNonBlank(work, width);
    // The caption must be in Windows-1252, where Ñ is one byte, so that caption[0] is the whole
    // character. With "AB" and width 20 the length is 2 and the key lands in work[2]; a full text
    // stays unchanged.
    if (length < width) work[length] = caption == "ESPACIO" ? '_' : caption.empty() ? ' ' : caption[0];
    return work;
}

std::string withKeyboardBackspace(const std::string& text, size_t width) {
    std::string work = padRight(std::string_view(text).substr(0, std::min(text.size(), width)), width);
    const size_t length = lastNonBlank(work, width);
    // Blanks before the removed character go too once the box is trimmed: "AB C" becomes "AB", and
    // the next key follows the B.
    if (length > 0) work[length - 1] = ' ';
    return work;
}

void bindKeyboard(Form& f, const std::string& box, size_t width) {
    // The box name is captured by value because the handlers run after this call has returned; the
    // form is captured by reference.
    auto show = [&f, box](const std::string& text) {
        f.c(box).text = cp1252ToUtf8(trimRight(text));
        f.setFocus(box);
    };
    auto current = [&f, box] { return utf8ToCp1252(f.c(box).text); };
    f.on("BtnComentario", Event::Click, [&f, width, show, current](EventArgs& a) {
        show(withKeyboardKey(current(), utf8ToCp1252(f.c("BtnComentario", a.index).caption), width));
    });
    f.on("btnCorregir", Event::Click, [width, show, current](EventArgs&) {
        show(withKeyboardBackspace(current(), width));
    });
    f.on("btnBorrarTodo", Event::Click, [show](EventArgs&) { show(std::string()); });
    f.on(box, Event::KeyPress, [&f](EventArgs& a) {
        if (a.keyCode == keys::Enter) {
            a.keyCode = 0;
            f.setFocus("btnAceptar");
        } else if (a.keyCode == keys::Escape) {
            a.keyCode = 0;
            f.close();
        }
    });
    f.on("btnSalir", Event::Click, [&f](EventArgs&) { f.close(); });
}

} // namespace ludramek
