/*
 * Lays out the panel's buttons and turns presses into view changes and added products. showGroups
 * gives the buttons their group codes; a press there makes showProducts list that group, and a
 * press on a product runs addPosition and then leads to the side dishes, back to the groups, or
 * nowhere when the group stays. The views share st.panel: its mode decides what the next press
 * means, and its page ties a button to an entry. showGroups must run before the first press,
 * because it fills the group codes.
 */
#include "forms/orders/touch_panel.h"
#include "app/runtime.h"
#include "app/session.h"
#include "data/layouts/cajas.h"
#include "data/layouts/contornos_as.h"
#include "data/layouts/empresas.h"
#include "data/layouts/grupos.h"
#include "data/layouts/mesas.h"
#include "data/layouts/productos.h"
#include "data/paths.h"
#include "data/record_read.h"
#include "data/store.h"
#include "data/text1252.h"
#include "forms/common/read_problem.h"
#include "forms/orders/line_entry.h"
#include "forms/orders/order_state.h"
#include "forms/common/button_caption.h"
#include "forms/common/screen_units.h"

namespace ludramek {

namespace P = layout::PRODUCTOS;
namespace G = layout::GRUPOS;
namespace CA = layout::CONTORNOS_AS;
namespace E = layout::EMPRESAS;

void addTouchPanelControls(FormDef& def, int left, int top) {
    constexpr int kWidth = 100, kHeight = 80, kGap = 2;
    for (int i = 1; i <= TouchPanel::kButtons; ++i) {
        // Button 1 is column 0, row 0 and button 20 is column 3, row 4; rows are 82 pixels apart.
        // All start hidden until drawButton shows them.
        const int col = (i - 1) % 4, row = (i - 1) / 4;
        def.controls.push_back({.name = "Pedido", .index = i, .kind = ControlKind::Button,
                                .left = px(left + col * (kWidth + kGap)),
                                .top = px(top + row * (kHeight + kGap)),
                                .width = px(kWidth), .height = px(kHeight), .fontSize = 9,
                                .visible = false});
    }
    // The page buttons start at top + 5 * 82 + 4, that is top + 414. The 5 is the number of rows
    // that 20 buttons fill in four columns, so it must change with kButtons.
    const char* captions[] = {"RE\nPAG\n<<", "AV\nPAG\n>>"};
    const char* tips[] = {"Presione para página anterior", "Presione para próxima página"};
    // The page buttons, under the panel's first two columns, are pressed as
    // often as its buttons: as large.
    for (int j = 1; j <= 2; ++j)
        def.controls.push_back({.name = "btnPantallaProducto", .index = j, .kind = ControlKind::Button,
                                .left = px(left + (j - 1) * (kWidth + kGap)),
                                .top = px(top + 5 * (kHeight + kGap) + 4), .width = px(kWidth),
                                .height = px(kHeight), .caption = captions[j - 1], .tooltip = tips[j - 1],
                                .fontSize = 9, .bold = true, .back = colors::Cyan});
}

namespace {

bool sw1(const Record& r, const Field& f) { return r.sw(f) == 1; }

void focusProductBox(Form& screen) {
    if (screen.has("txtProducto")) screen.setFocus("txtProducto");
}

// A picture named by a record is shown only when it lies inside the
// installation.
std::string pictureOf(Runtime& rt, std::string_view stored) {
    if (trimRight(stored).empty() || !rt.paths().inside("", stored)) return {};
    return cp1252ToUtf8(trimRight(stored));
}

void drawButton(Runtime& rt, Form& screen, int b, std::string_view text, std::string_view picture) {
    Control& button = screen.c("Pedido", b);
    button.caption = wordCaption(text);
    button.visible = true;
    button.picture = pictureOf(rt, picture);
}

void hideButtons(Form& screen) {
    for (int b = 1; b <= TouchPanel::kButtons; ++b) screen.c("Pedido", b).visible = false;
}

// Leaves page, pages and mode alone: the caller sets those.
void clearList(Form& screen, TouchPanel& panel) {
    for (auto& entry : panel.list) entry = {};
    panel.entries = 0;
    hideButtons(screen);
}

// Draws the page of the list that `panel.page` names.
void drawPage(Runtime& rt, Form& screen, const TouchPanel& panel) {
    hideButtons(screen);
    // Page 3 starts at entry 40. With 46 entries, button 7 gives e = 46 and it and the buttons
    // after it stay hidden.
    const int first = TouchPanel::kButtons * (panel.page - 1);
    for (int b = 1; b <= TouchPanel::kButtons; ++b) {
        const int e = first + b - 1;
        if (e >= panel.entries || trimRight(panel.list[e].text).empty()) continue;
        drawButton(rt, screen, b, panel.list[e].text, panel.list[e].picture);
    }
}

// A matching character sells the product in the area; digits without a match keep it out. A field
// holding just "3" refuses area 1, while one without digits restricts nothing.
bool soldInArea(const Record& product, char area) {
    bool restricted = false;
    for (char a : product.text(P::AMBIENTE)) {
        if (a == area) return true;
        if (a >= '0' && a <= '9') restricted = true;
    }
    return !restricted;
}

// Places the products of `group` after the entries already listed (at most
// 100 in all); true when at least one was placed.
bool listGroup(Runtime& rt, Form& screen, OrderScreenState& st, std::string_view group) {
    const Session& s = rt.session();
    TouchPanel& panel = st.panel;
    const bool byGroupKey = sw1(s.regEmpPar, E::PRODUCTOS_POR_GRUPO_NOMBRE);
    const bool codeOnButton = sw1(s.regEmpPar, E::CODIGO_EN_BOTON_PRODUCTO);
    const char area = st.table.table->text(layout::MESAS::AMBIENTE)[0];
    Record product(P::def);
    if (byGroupKey) {
        product.setText(P::GRUPO, group);
        product.setText(P::NOMBRE_ORDEN, "");
    }
    bool placed = false;
    const ReadResult read = forEach(rt.store(), product, byGroupKey ? 2 : 0, StartCond::NotLess, [&](const Record& p) {
        // A full list ends the scan, which keeps panel.list[panel.entries] within its 100 entries.
        if (panel.entries >= TouchPanel::kEntries) return false;
        // With the group key the scan starts at the group and can stop at the first product of
        // another one. Without it the groups are mixed, so the others are skipped and the scan
        // goes on.
        if (p.text(P::GRUPO) != group) return !byGroupKey;
        if (p.sw(P::ESTADO) == 1 || !soldInArea(p, area)) return true;
        TouchPanel::Entry& entry = panel.list[panel.entries];
        entry.code = std::string(p.text(P::CODIGO));
        if (codeOnButton) {
            // Three characters of code, a blank, up to 45 of name and a blank make at most 50;
            // padRight fills shorter texts to that width.
            entry.text = padRight(std::string(p.text(P::CODIGO).substr(0, 3)) + " " +
                                      std::string(p.text(P::NOMBRE).substr(0, 45)) + " ", 50);
            entry.picture.clear();
        } else {
            entry.text = std::string(p.text(P::NOMBRE));
            entry.picture = std::string(p.text(P::IMAGEN));
        }
        // Only the first page is drawn while listing; drawPage shows the rest. Going by
        // panel.entries lets a second side-dish group continue after the first.
        if (panel.entries < TouchPanel::kButtons)
            drawButton(rt, screen, panel.entries + 1, entry.text, entry.picture);
        ++panel.entries;
        placed = true;
        return true;
    });
    readFailed(rt, read);
    return placed;
}

// Rounds up: 46 entries give 65 / 20 = 3 pages. An empty list gives 19 / 20 = 0, raised to 1.
int pagesOf(int entries) { return std::max(1, (entries + TouchPanel::kButtons - 1) / TouchPanel::kButtons); }

void showProducts(Runtime& rt, Form& screen, OrderScreenState& st, int index) {
    TouchPanel& panel = st.panel;
    clearList(screen, panel);
    panel.page = 1;
    panel.stay = false;
    const std::string group = panel.groupCode[index - 1];
    // A group with nothing to list leaves stay false, whatever its own setting.
    if (!group.empty() && listGroup(rt, screen, st, group)) panel.stay = panel.groupStays[index - 1];
    panel.pages = pagesOf(panel.entries);
    panel.mode = TouchPanel::Mode::Products;
}

// The side dishes of the group of the product in the PRODUCTOS area: the
// products of each side-dish group CONTORNOS-AS lists for it.
void showSideDishes(Runtime& rt, Form& screen, OrderScreenState& st) {
    TouchPanel& panel = st.panel;
    clearList(screen, panel);
    panel.page = 1;
    const std::string group(st.entry.productos.text(P::GRUPO));
    Record pair(CA::def);
    pair.setText(CA::GRUPO, group);
    pair.setText(CA::GRUPO_CONTORNO, "");
    std::vector<std::string> sideGroups;
    const ReadResult read = forEach(rt.store(), pair, 0, StartCond::NotLess, [&](const Record& p) {
        if (p.text(CA::GRUPO) != group) return false;
        // The side-dish groups are collected first and listed after this scan ends, so the product
        // scans do not run inside it.
        sideGroups.emplace_back(p.text(CA::GRUPO_CONTORNO));
        return true;
    });
    if (readFailed(rt, read)) return;
    bool placed = false;
    for (const std::string& side : sideGroups)
        if (listGroup(rt, screen, st, side)) placed = true;
    panel.pages = pagesOf(panel.entries);
    // After a failed read or with no dish placed the mode remains Products, which makes
    // pressPanelButton return to the groups.
    if (placed) panel.mode = TouchPanel::Mode::SideDishes;
}

// AGREGAR-POSICION: the product of the pressed button of the current page.
void addPosition(Runtime& rt, Form& screen, OrderScreenState& st, int index) {
    // Button 1 of page 3 gives 20 * 2 + 1 - 1 = 40, the same entry drawPage shows there.
    const int e = TouchPanel::kButtons * (st.panel.page - 1) + index - 1;
    if (e < 0 || e >= st.panel.entries) return;
    st.entry.setProductCode(st.panel.list[e].code);
    seleccionarProducto(rt, screen, st);
    st.entry.setProductCode("");
}

// Beyond showing the groups, this resets the quantity and the service flag, which a plain
// showGroups leaves as they are.
void backToGroups(Runtime& rt, Form& screen, OrderScreenState& st) {
    showGroups(rt, screen, st);
    st.entry.quantity = Decimal(1000, 3);
    st.entry.withoutService = false;
}

} // namespace

void showGroups(Runtime& rt, Form& screen, OrderScreenState& st) {
    TouchPanel& panel = st.panel;
    panel.mode = TouchPanel::Mode::Groups;
    panel.stay = false;
    panel.sideDishesWanted = panel.sideDishesPicked = 0;
    for (int b = 1; b <= TouchPanel::kButtons; ++b) {
        panel.groupCode[b - 1].clear();
        panel.groupStays[b - 1] = false;
        Control& button = screen.c("Pedido", b);
        button.visible = false;
        button.picture.clear();
    }
    const int cashBox = int(rt.session().reg07Par.num(layout::CAJAS::CAJA).toInt());
    Record from(G::def);
    from.setText(G::CODIGO, std::string(10, '0'));
    int b = 1;
    const ReadResult read = forEach(rt.store(), from, 0, StartCond::NotLess, [&](const Record& group) {
        const int box = int(group.num(G::CAJA).toInt());
        // Box 0 means the group belongs to every cash box. A skipped group uses up no button, so
        // the groups shown have no gaps.
        if (group.sw(G::ESTADO) == 1 || group.sw(G::OCULTO) == 1 || (box != 0 && box != cashBox)) return true;
        drawButton(rt, screen, b, group.text(G::NOMBRE), group.text(G::IMAGEN));
        panel.groupCode[b - 1] = std::string(group.text(G::CODIGO));
        panel.groupStays[b - 1] = group.sw(G::QUEDARSE) == 1;
        // Stops after button 20, which keeps b - 1 inside groupCode and groupStays.
        return ++b <= TouchPanel::kButtons;
    });
    readFailed(rt, read);
    focusProductBox(screen);
}

void pressPanelButton(Runtime& rt, Form& screen, OrderScreenState& st, int index) {
    if (index < 1 || index > TouchPanel::kButtons) return;
    TouchPanel& panel = st.panel;
    // In a staying product view sideDishesWanted is 0, cleared by showGroups, so the press adds
    // and the view remains. With 2 dishes wanted, the first press tests 1 >= 2 and stays; the
    // second tests 2 >= 2 and returns to the groups.
    if (panel.mode == TouchPanel::Mode::SideDishes || (panel.mode == TouchPanel::Mode::Products && panel.stay)) {
        addPosition(rt, screen, st, index);
        if (panel.sideDishesWanted > 0 && ++panel.sideDishesPicked >= panel.sideDishesWanted) backToGroups(rt, screen, st);
    } else if (panel.mode == TouchPanel::Mode::Groups) {
        showProducts(rt, screen, st, index);
    } else {
        addPosition(rt, screen, st, index);
        // Read after addPosition, because the count comes from the product that the selection left
        // in the PRODUCTOS area.
        const int wanted = int(st.entry.productos.num(P::NUMERO_CONTORNOS).toInt());
        panel.sideDishesWanted = wanted;
        panel.sideDishesPicked = 0;
        if (wanted > 0) showSideDishes(rt, screen, st);
        if (panel.mode != TouchPanel::Mode::SideDishes) backToGroups(rt, screen, st);
    }
    focusProductBox(screen);
}

void pressPageButton(Runtime& rt, Form& screen, OrderScreenState& st, int index) {
    TouchPanel& panel = st.panel;
    if (panel.mode != TouchPanel::Mode::Groups) {
        // Turning stops at both ends: on page 3 of 3 another press just redraws page 3.
        if (index == 2 && panel.page < TouchPanel::kPages && panel.page < panel.pages) ++panel.page;
        if (index == 1 && panel.page > 1) --panel.page;
        drawPage(rt, screen, panel);
    }
    focusProductBox(screen);
}

} // namespace ludramek
