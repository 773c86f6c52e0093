/*
 * Builds a form around a floor map and a code box, and turns their events into calls on the
 * derived screen. Area clicks and reopening of the view pass through one drawing routine, which
 * remembers the area so that a later redraw can repeat it. Touches and typed codes reach separate
 * hooks.
 */
#include "forms/tableops/table_choice_screen.h"
#include "app/calls/tables.h"
#include "app/picture_path.h"
#include "app/runtime.h"
#include "data/text1252.h"
#include "forms/common/screen_units.h"

namespace ludramek {

namespace {

FormDef choiceDef(const std::string& name, const std::string& title, Color back) {
    constexpr int kBottom = 560;
    FormDef d;
    d.name = name;
    d.title = title;
    d.width = px(890);
    d.height = px(640);
    d.back = back;
    addTableMapControls(d, 2, 2, 732);
    for (ControlDef& c : d.controls)
        if (c.name == "Ambiente") c.fore = Color{0, 0, 128};
    d.controls.push_back({.name = "CmStatic1", .kind = ControlKind::Static, .left = px(4), .top = px(kBottom + 8),
                          .width = px(50), .height = px(28), .caption = "Mesa:", .fontSize = 12, .bold = true});
    d.controls.push_back({.name = "txtMesa", .kind = ControlKind::TextBox, .left = px(56), .top = px(kBottom + 4),
                          .width = px(130), .height = px(32), .tooltip = "Escriba el código de la mesa",
                          .fontSize = 14, .back = colors::White, .tabIndex = 1, .maxLength = 20});
    d.controls.push_back({.name = "btnConsultar", .kind = ControlKind::Button, .left = px(190),
                          .top = px(kBottom + 2), .width = px(40), .height = px(36),
                          .tooltip = "Presione para consultar (F1)", .tabIndex = 2});
    // Starts at 550 and is 74 high, so it ends at 624, inside the form's height of 640.
    d.controls.push_back({.name = "btnSalir", .kind = ControlKind::Button, .left = px(780), .top = px(kBottom - 10),
                          .width = px(100), .height = px(74), .caption = "SALIR\n(ESC)",
                          .tooltip = "Presiones para salir de escojer mesa", .fontSize = 12, .bold = true,
                          .back = colors::Cyan, .tabIndex = 3});
    return d;
}

} // namespace

TableChoiceScreen::TableChoiceScreen(const std::string& name, const std::string& title, Color back, MapKind kind)
    : Form(choiceDef(name, title, back)), kind_(kind) {
    onForm(Event::Opened, [this] { opened(); });
    on("Ambiente", Event::Click, [this](EventArgs& a) {
        drawArea(a.index);
        setFocus("txtMesa");
    });
    on("mesa", Event::Click, [this](EventArgs& a) {
        // Button indexes start at 1 and the code array at 0: index 1 reads element 0. The range
        // check keeps other indexes out of the array.
        if (a.index >= 1 && a.index <= TableMap::kTables) tableTouched(map_.mesaBoton[size_t(a.index - 1)]);
    });
    on("txtMesa", Event::KeyPress, [this](EventArgs& a) { codeKey(a.keyCode); });
    on("btnConsultar", Event::Click, [this](EventArgs&) { lookUp(); });
    on("btnSalir", Event::Click, [this](EventArgs&) { close(); });
}

// The snapshot is held until this method returns, so the buttons and the tables drawn after them
// come from the same state of the data.
void TableChoiceScreen::opened() {
    c("btnConsultar").picture = campoPicture(rt(), "BUSCAR.BMP");
    // The area buttons and the first area's tables in one read snapshot.
    const auto snapshot = rt().store().readSnapshot();
    loadAreaButtons(rt(), *this, map_);
    drawArea(1);
    setFocus("txtMesa");
}

// Only an area within range is remembered and announced, so a redraw never repeats a bad number.
// The hook runs before the map is drawn.
void TableChoiceScreen::drawArea(int n) {
    if (n >= 1 && n <= TableMap::kAreas) {
        area_ = n;
        areaShown(n);
    }
    if (kind_ == MapKind::Reopen)
        showReopenArea(rt(), *this, map_, n);
    else
        showDestinationArea(rt(), *this, map_, n);
}

void TableChoiceScreen::redraw() {
    // A closed form is left alone, so a caller may ask for a redraw after an action that closed
    // the screen.
    if (isClosed()) return;
    drawArea(area_);
    setFocus("txtMesa");
}

void TableChoiceScreen::codeKey(int key) {
    if (key == keys::Escape) {
        close();
    } else if (key == keys::Enter) {
        // Conversion comes before the cut because the 20 counts single-byte characters: "é" takes
        // two bytes in UTF-8 but one in code page 1252.
        const std::string code = padRight(utf8ToCp1252(c("txtMesa").text), 20).substr(0, 20);
        codeEntered(code);
        c("txtMesa").text.clear();
        setFocus("txtMesa");
    }
}

// A look-up without a result leaves the box as it was. A chosen code is only placed in the box;
// Enter must still be pressed to hand it on.
void TableChoiceScreen::lookUp() {
    const auto a = rt().call<TableLookupCall>();
    if (!a) return;
    c("txtMesa").text = cp1252ToUtf8(trimRight(a->table.view()));
    setFocus("txtMesa");
}

} // namespace ludramek
