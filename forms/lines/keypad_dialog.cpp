/*
 * Lays out a touch keypad form from a KeypadLayout, binds its keys and reads box text as a number.
 * For a digit key or the backspace, working() turns the box's text into a fixed-width Windows-1252
 * string, keyWithDigit or keyCorrected edits it, and show() writes it back as UTF-8 and returns
 * the focus. The handlers find the box and the digit keys by the names in layout_, the same names
 * the definition was built with, so both must come from one layout.
 */
#include "forms/lines/keypad_dialog.h"
#include "data/text1252.h"
#include "forms/common/key_box.h"
#include <algorithm>

namespace ludramek {

namespace {

// Fingertip keys in four columns: 7 8 9 Corregir / 4 5 6 Borrar Todo /
// 1 2 3 Salir / 0 [,] Aceptar across the rest of the row.
constexpr int kLeft = 240, kKey = 1080, kGap = 120, kHeadingTop = 120, kBoxTop = 600, kBoxHeight = 720;
constexpr int kKeysTop = kBoxTop + kBoxHeight + 240;
constexpr int kColumns = 4, kRows = 4;
constexpr int kWidth = kColumns * kKey + (kColumns - 1) * kGap;

int column(int c) { return kLeft + c * (kKey + kGap); }
int row(int r) { return kKeysTop + r * (kKey + kGap); }

ControlDef key(std::string name, int index, int c, int r, std::string caption, std::string tooltip,
               int fontSize, int columnsWide = 1) {
    ControlDef b;
    b.name = std::move(name);
    b.index = index;
    b.kind = ControlKind::Button;
    b.left = column(c);
    b.top = row(r);
    b.width = columnsWide * kKey + (columnsWide - 1) * kGap;
    b.height = kKey;
    b.caption = std::move(caption);
    b.tooltip = std::move(tooltip);
    b.fontSize = fontSize;
    b.bold = true;
    return b;
}

// In Windows-1252 a character is one byte, so cutting and padding by byte count cannot split an
// accented letter as it could in UTF-8.
std::string windowsText(const Control& box) { return utf8ToCp1252(box.text); }

} // namespace

// The row after the last one: 1560 + 4 * 1200 = 6360, one gap below the bottom keys, which end at
// 6240.
int keypadExtraTop(const KeypadLayout&) { return row(kRows); }

FormDef keypadDialogDef(const KeypadLayout& l, std::vector<ControlDef> extra) {
    FormDef d;
    d.name = l.formName;
    d.title = l.title;
    d.width = 2 * kLeft + kWidth;
    d.height = row(kRows) + l.extraHeight + 600;

    d.controls.push_back(ControlDef{.name = "CmStatic5", .kind = ControlKind::Static, .left = kLeft,
                                    .top = kHeadingTop, .width = kWidth, .height = 420,
                                    .caption = l.heading, .fontSize = 14, .bold = true});
    ControlDef box{.name = l.box, .kind = ControlKind::TextBox, .left = kLeft, .top = kBoxTop,
                   .width = kWidth, .height = kBoxHeight, .tooltip = l.boxTooltip, .fontSize = 20,
                   .bold = true, .back = colors::White, .tabIndex = 0, .maxLength = l.typedMaximum};
    d.controls.push_back(box);

    // Digits run upward from the third row: 1 lands at column 0, row 2, and 7 at column (7 - 1) %
    // 3 = 0, row 2 - 6 / 3 = 0.
    for (int digit = 1; digit <= 9; ++digit)
        d.controls.push_back(key(l.keyName, digit, (digit - 1) % 3, 2 - (digit - 1) / 3,
                                 std::string(1, char('0' + digit)), {}, 20));
    d.controls.push_back(key(l.keyName, 10, 0, 3, "0", {}, 20));
    if (l.commaKey) d.controls.push_back(key(l.keyName, 11, 1, 3, ",", {}, 20));
    d.controls.push_back(key("btnBorrar", 0, 3, 0, l.backspaceCaption,
                             "Presione para borrar un caracter de la clave", 11));
    d.controls.push_back(key("btnBorrarTodo", 0, 3, 1, "Borrar\nTodo", "Presione para borrar toda la clave", 11));
    // Must run before Salir, Aceptar and the member's own controls are added, or their buttons
    // would be marked as typing keys too.
    for (ControlDef& k : d.controls)
        if (k.kind == ControlKind::Button) k.touchKey = true;   // the keys above type into the box
    ControlDef exit = key("btnSalir", 0, 3, 2, "Salir", "Presione para salir", 14);
    exit.tabIndex = 2;
    d.controls.push_back(exit);
    // Aceptar fills the rest of the bottom row: three columns from column 1 without the comma key,
    // two from column 2 with it.
    const int okColumn = l.commaKey ? 2 : 1;
    ControlDef ok = key("btnAceptar", 0, okColumn, 3, "Aceptar", "Presione para entrar al sistema", 16,
                        kColumns - okColumn);
    ok.tabIndex = 1;
    d.controls.push_back(ok);
    for (ControlDef& c : extra) d.controls.push_back(std::move(c));
    return d;
}

// The base is built before layout_, so the definition comes from the parameter; the handlers run
// later and must read the copy in layout_.
KeypadDialog::KeypadDialog(const KeypadLayout& layout, std::vector<ControlDef> extra)
    : Form(keypadDialogDef(layout, std::move(extra))), layout_(layout) {
    onForm(Event::Opened, [this] { setFocus(layout_.box); });
    on(layout_.keyName, Event::Click, [this](EventArgs& a) { typeKey(a.index); });
    on("btnBorrar", Event::Click, [this](EventArgs&) { show(keyCorrected(working(), width())); });
    on("btnBorrarTodo", Event::Click, [this](EventArgs&) { show(std::string()); });
    on(layout_.box, Event::KeyPress, [this](EventArgs& a) {
        if (a.keyCode == keys::Enter) {
            a.keyCode = 0;
            setFocus("btnAceptar");
        }
    });
}

std::string KeypadDialog::boxText() const { return windowsText(c(layout_.box)); }

// Cutting comes before padding so that a longer text is also brought down to width(); "2,5" with
// 12 positions becomes "2,5" and nine blanks.
std::string KeypadDialog::working() const { return padRight(boxText().substr(0, width()), width()); }

// The padding from working() is trimmed here, so it does not end up in the box.
void KeypadDialog::show(const std::string& text) {
    c(layout_.box).text = cp1252ToUtf8(trimRight(text));
    setFocus(layout_.box);
}

void KeypadDialog::typeKey(int index) {
    const std::string& caption = c(layout_.keyName, index).caption;
    // Other keys write the first character of their caption, which is how key 11 enters its comma.
    const char ch = index == 10 || caption.empty() ? '0' : caption[0];
    show(keyWithDigit(working(), ch, width()));
}

bool blankText(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char ch) { return ch == ' '; });
}

Decimal keypadNumber(std::string_view text, int integerDigits, int decimals) {
    const Decimal zero(0, decimals);
    std::string_view trimmed = trimRight(text);
    // A text without a non-blank gives npos here; the min() keeps remove_prefix within the view.
    trimmed.remove_prefix(std::min(trimmed.size(), trimmed.find_first_not_of(' ')));
    std::string t(trimmed);
    if (t.empty() || std::count(t.begin(), t.end(), ',') > 1) return zero;
    if (!std::all_of(t.begin(), t.end(), [](char ch) { return (ch >= '0' && ch <= '9') || ch == ','; }))
        return zero;
    // Bare commas are completed before parsing: ",5" becomes "0,5", "5," becomes "5,0", and ","
    // alone becomes "0,0".
    if (t.front() == ',') t = "0" + t;
    if (t.back() == ',') t.push_back('0');
    const auto value = Decimal::parse(t);
    if (!value) return zero;
    // The result has the scale `decimals`, the same as the zero returned for unreadable text.
    return value->fitted(integerDigits, decimals).withScale(decimals);
}

// "1005" gives 5, and "1000" gives 0, the same as a text that is no number.
int keypadLineNumber(std::string_view text) { return int(keypadNumber(text, 3, 0).toInt()); }

} // namespace ludramek
