/*
 * Builds the order screen as plain data: a FormDef to which controls are appended block by block,
 * with no behaviour attached. Two constant tables describe the buttons, three small helpers give
 * labels and amounts their shared look, and the add functions place it all by design pixels that
 * px converts. The only thing the functions share is the FormDef passed to them. Positions are
 * absolute, so resizing one block means checking its neighbours by hand.
 */
#include "forms/orders/order_screen_def.h"
#include "forms/orders/touch_panel.h"
#include "forms/common/screen_units.h"

namespace ludramek {

namespace {

constexpr Color kNavy{0, 0, 128};
constexpr Color kPaleYellow{255, 255, 192};
// The design size bounds every block placed below: the picture buttons end at 922 + 90 = 1012
// across, and the second command row ends at 560 + 86 + 82 = 728 down.
constexpr int kWidth = 1016, kHeight = 732;
// The left column: header, product box, order list and totals.
constexpr int kLeftWidth = 500;
// The command buttons: two rows of nine across the bottom.
constexpr int kCommandTop = 560, kCommandWidth = 109, kCommandHeight = 82, kCommandStep = 112;

// One button as a table row. The pointers refer to string literals, so nothing is owned or freed.
// An empty shortcut gives the definition no key: btnSalir's caption names ESC, but its row does
// not bind it, so that key has to be handled by the running screen.
struct Command {
    const char* name;
    const char* caption;
    const char* tooltip;
    const char* shortcut;
    Color back;
};

// The command buttons in screen order, row by row.
const Command kCommands[] = {
    {"BtnMesas", "&MESAS\n(F2)", "Presione para volver a las mesas", "F2", colors::Cyan},
    {"BtnGrupos", "&GRUPOS\n(F3)", "Presiones para mostrar los grupos", "F3", colors::Cyan},
    {"btnEliminarRenglon", "ELIMINAR\nRENGLON\n (F4)", "Presione para eliminar renglón seleccionado", "F4", colors::LightGrey},
    {"btnAgruparPedido", "AGRUPAR\nPEDIDO \n(F5)", "Presione para agrupar productos iguales", "F5", colors::LightGrey},
    {"btnCantidad", "CANTIDAD\n(F6)", "Modificar la cantidad de un producto", "F6", colors::LightGrey},
    {"BtnDatosCliente", "DATOS\nCLIENTE\n(F7)", "Presione para datos fiscales del cliente", "F7", colors::LightGrey},
    {"btnEnviarComandas", "ENVIAR\nCOMANDAS\n(F8)", "Presione para enviar comandas", "F8", colors::LightGrey},
    {"BtnRepetirProducto", "REPETIR\nULT. RENGLON\n(F9)", "Presione para repetir último renglón", "F9", colors::LightGrey},
    {"btnFacturar", "FACTURAR\n(F10)", "Presione para imprimir factura", "F10", colors::Green},
    {"BtnPrecuenta", "&PRECUENTA\nCtrl+F3", "Presiones para imprimir precuenta", "Ctrl+F3", colors::LightGrey},
    {"btnAbrirGaveta", "DIVIDIR \nMESA\nCtrl+F4", "", "Ctrl+F4", colors::LightGrey},
    {"btnMudarProducto", "MUDAR\nPRODUCTO\nCtrl+F5", "Presione para mudar producto", "Ctrl+F5", colors::LightGrey},
    {"BtnMudarMesa", "MUDAR\nMESA\nCtrl+F6", "Presione para mudar mesa", "Ctrl+F6", colors::LightGrey},
    {"btnRepetirRenglon", "REPETIR\nRENGLON\nCtrl+F7", "Presione para repetir renglón seleccionado", "Ctrl+F7", colors::LightGrey},
    {"btnReducirRenglon", "REDUCIR \nRENGLON\nCtrl+F8", "Presione para reducir renglón seleccionado", "Ctrl+F8", colors::LightGrey},
    {"btnOpciones", "OPCIONES\nADICIONALES\nCtrl+F9", "Presiones para ejecutar opciones adicionales", "Ctrl+F9", colors::LightGrey},
    {"btnSalir", "SALIR\n(ESC)", "Presione para salir de pedidos y facturación", "", colors::Red},
};

// The picture buttons beside the touch panel. F12 belongs to
// btnNroPrecio alone: btnIva gets no key.
const Command kPictureButtons[] = {
    {"btnPrecios", "Precio\n(F11)", "Presione para consultar precio de un producto", "F11", colors::White},
    {"btnIva", "Iva", "", "", colors::White},
    {"btnVr", "VR", "Presione para modificar valor referencial, divisas 1, divisas 2", "Ctrl+F11", colors::White},
    {"btnNroPrecio", "Np (F12)", "Presione para cambiar el nro de precio", "F12", colors::White},
    {"btnDescuento", "Descuento", "Presione para descuento total", "Ctrl+F12", colors::White},
};

// The caption may be empty: the currency labels and CmImpuesto start blank and get their text when
// the screen opens.
ControlDef staticText(const char* name, const char* caption, int left, int top, int width,
                      int height = 28) {
    return {.name = name, .kind = ControlKind::Static, .left = px(left), .top = px(top),
            .width = px(width), .height = px(height), .caption = caption, .fontSize = 11,
            .bold = true, .back = colors::White, .fore = kNavy};
}

// Has no caption parameter, because what it shows (table, waiter, date, next number) is known only
// once the screen runs.
ControlDef valueLabel(const char* name, int left, int top, int width) {
    return {.name = name, .kind = ControlKind::Static, .left = px(left), .top = px(top),
            .width = px(width), .height = px(28), .fontSize = 12, .bold = true,
            .back = kPaleYellow, .fore = colors::Black};
}

// The order's amounts: boxes that only show, so labels, whose caption the
// order's listing sets.
ControlDef amountBox(const char* name, int left, int top, int width) {
    return {.name = name, .kind = ControlKind::Label, .left = px(left), .top = px(top),
            .width = px(width), .height = px(30), .fontSize = 13, .bold = true,
            .back = kNavy, .fore = colors::White};
}

// The captions reach down to 6 + 28 = 34, which clears the search button starting at 38. The
// second half starts at 510, the same left edge as the touch panel.
void addHeader(FormDef& d) {
    d.controls.push_back(staticText("CmStatic2", "Mesa:", 4, 6, 52));
    d.controls.push_back(valueLabel("lblMesa", 58, 4, 130));
    d.controls.push_back(staticText("CmStatic11", "Mesonero:", 196, 6, 92));
    d.controls.push_back(valueLabel("lblMesonero", 290, 4, 60));
    d.controls.push_back(staticText("CmStatic13", "Fecha:", 510, 6, 60));
    d.controls.push_back(valueLabel("lblFecha", 572, 4, 120));
    d.controls.push_back(staticText("CmStatic12", "Próx. Doc.:", 706, 6, 104));
    d.controls.push_back(valueLabel("lblProximoDocumento", 812, 4, 140));
}

void addProductBox(FormDef& d) {
    d.controls.push_back(staticText("CmStatic1", "Producto:", 4, 46, 92));
    d.controls.push_back({.name = "txtProducto", .kind = ControlKind::TextBox, .left = px(98),
                          .top = px(40), .width = px(330), .height = px(40),
                          .tooltip = "Escriba el código del producto", .fontSize = 16,
                          .bold = true, .back = colors::White, .tabIndex = 1, .maxLength = 20});
    // Its 44 pixel height is exactly the smallest the layout test accepts for a button, so it
    // cannot shrink. It spans 38 to 82, just above the order list at 88.
    d.controls.push_back({.name = "btnConsultar", .kind = ControlKind::Button, .left = px(432),
                          .top = px(38), .width = px(64), .height = px(44),
                          .tooltip = "Presione para consultar (F1)", .back = colors::White,
                          .tabIndex = 2, .shortcut = "F1"});
}

// The columns add up to 36 + 76 + 236 + 114 + 24 = 486 of the 496 pixels of width, so widening one
// by more than 10 overruns the list. The list ends at 388, six pixels above the totals.
void addOrderList(FormDef& d) {
    d.controls.push_back({.name = "ListViewPedido", .kind = ControlKind::ListView, .left = px(4),
                          .top = px(88), .width = px(kLeftWidth - 4), .height = px(300),
                          .fontSize = 11, .back = colors::White, .tabIndex = 3,
                          .columns = {{"Rg", px(36), Align::Right, "999"},
                                      {"Cant.", px(76), Align::Right, "ZZZ9,999"},
                                      {"Descripción", px(236), Align::Left, ""},
                                      {"Subtotal", px(114), Align::Right, "ZZZ.ZZZ.ZZ9,99"},
                                      {"P", px(24), Align::Center, ""}}});
}

// The four totals rows with their currency labels, then the reference value.
void addTotals(FormDef& d) {
    struct Row { const char* title; const char* titleCaption; const char* currency; const char* amount; };
    const Row rows[] = {
        {"CmStatic4", "Subtotal", "cmMonedaSubtotal", "lblSubtotal"},
        {"CmImpuesto", "", "CmMonedaIva", "lblIva"},
        {"CmStatic6", "Porc.", "CmMonedaPorcentaje", "lblPorcentaje"},
        {"CmStatic3", "Total  ", "CmMonedaTotal", "lblTotal"},
    };
    // Each row is 30 high and steps by 34, so the rows start at 394, 428, 462 and 496. The last
    // one ends at 526, leaving room before the command buttons at 560.
    int top = 394;
    for (const Row& r : rows) {
        // The texts are 28 high and the amount boxes 30, so starting two pixels lower lines up
        // their bottom edges.
        d.controls.push_back(staticText(r.title, r.titleCaption, 200, top + 2, 96));
        d.controls.push_back(staticText(r.currency, "", 298, top + 2, 50));
        d.controls.push_back(amountBox(r.amount, 350, top, 146));
        top += 34;
    }
    // The reference value shares the first totals row. It ends at 100 + 96 = 196, just short of
    // the Subtotal title at 200.
    d.controls.push_back(staticText("LBLVR2", "V.R.:", 4, 394 + 2, 52));
    d.controls.push_back(staticText("LBLVR3", "", 58, 394 + 2, 40));
    d.controls.push_back(amountBox("lblVR", 100, 394, 96));
}

void addCommands(FormDef& d) {
    int n = 0;
    for (const Command& c : kCommands) {
        // The position in the table decides the place, so reordering rows moves buttons.
        // btnAbrirGaveta is entry 10: row 1, column 1, hence left 4 + 112 = 116 and top 560 + 86 =
        // 646. The 17 entries leave one free place; a 19th would start a third row at 732, below
        // the form.
        const int row = n / 9, column = n % 9;
        d.controls.push_back({.name = c.name, .kind = ControlKind::Button,
                              .left = px(4 + column * kCommandStep),
                              .top = px(kCommandTop + row * (kCommandHeight + 4)),
                              .width = px(kCommandWidth), .height = px(kCommandHeight),
                              .caption = c.caption, .tooltip = c.tooltip, .fontSize = 10,
                              .bold = true, .back = c.back, .tabIndex = 10 + n,
                              .shortcut = c.shortcut});
        ++n;
    }
    // Slots step by 84, so the five buttons start at 42, 126, 210, 294 and 378, and the last ends
    // at 458. Their tab order starts at 30, which the commands, numbered from 10, would reach with
    // a 21st entry.
    int slot = 0;
    for (const Command& c : kPictureButtons) {
        d.controls.push_back({.name = c.name, .kind = ControlKind::Button,
                              .left = px(922), .top = px(42 + slot * 84),
                              .width = px(90), .height = px(80), .caption = c.caption,
                              .tooltip = c.tooltip, .fontSize = 9,
                              .back = c.back, .tabIndex = 30 + slot, .shortcut = c.shortcut});
        ++slot;
    }
}

} // namespace

FormDef orderScreenDef() {
    FormDef d;
    d.name = "frmPedidos";
    d.title = "Pedidos y Facturación";
    d.width = px(kWidth);
    d.height = px(kHeight);
    d.back = colors::White;
    // The picture covers the whole form, so every drawn control overlaps it; the layout test
    // leaves it out by this name, and renaming it would make that test fail.
    d.controls.push_back({.name = "ImgFondo", .kind = ControlKind::Picture, .left = 0, .top = 0,
                          .width = px(kWidth), .height = px(kHeight)});
    addHeader(d);
    addProductBox(d);
    addOrderList(d);
    addTotals(d);
    addTouchPanelControls(d, 510, 42);
    addCommands(d);
    // Starts disabled with no interval. The running screen sets the interval from the company's
    // seconds and decides whether the idle close runs.
    d.controls.push_back({.name = "Timer", .kind = ControlKind::Timer, .enabled = false,
                          .visible = false, .interval = 0});
    return d;
}

} // namespace ludramek
