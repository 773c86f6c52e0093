// The options menu's controls: the close and report buttons in a grid of
// three with the report printer's list under them, the document buttons,
// and the order buttons with "Salir" in their column.
#include "forms/options/options_menu.h"

namespace ludramek {

namespace {

// Almost every position below is derived from these: a column step is 2040 + 120 = 2160 and a row
// step 1080 + 120 = 1200, so changing one moves all three groups and the form's size with them.
constexpr int kButtonWidth = 2040, kButtonHeight = 1080, kGap = 120, kMargin = 240, kHeadingHeight = 480;

// Holds no position: a button's index in its array decides both its cell and its turn in the tab
// order.
struct Placed {
    const char* name;
    const char* caption;
};

ControlDef heading(const char* name, const char* caption, int left, int top, int width) {
    return ControlDef{.name = name, .kind = ControlKind::Static, .left = left, .top = top, .width = width,
                      .height = kHeadingHeight, .caption = caption, .fontSize = 12, .bold = true};
}

ControlDef button(const Placed& p, int left, int top, int tab) {
    return ControlDef{.name = p.name, .kind = ControlKind::Button, .left = left, .top = top,
                      .width = kButtonWidth, .height = kButtonHeight, .caption = p.caption, .fontSize = 11,
                      .bold = true, .tabIndex = tab};
}

// Counts from 0: column(1) is 240 + 2160 = 2400, and column(3), 6720, is the first place right of
// the grid.
int column(int c) { return kMargin + c * (kButtonWidth + kGap); }
// Row 0 starts under the heading, at 240 + 480 + 120 = 840.
int row(int r) { return kMargin + kHeadingHeight + kGap + r * (kButtonHeight + kGap); }

} // namespace

FormDef optionsMenuDef() {
    FormDef d;
    d.name = "frmOpcionesAdicionales";
    d.title = "Opciones Adicionales";
    // Shared by all the groups, so the order of the blocks is the tab order: 0 to 8 for the grid,
    // 9 for the printer list, 10 to 12 for the documents, 13 to 17 for the orders.
    int tab = 0;
    const Placed closes[] = {
        {"btnCorteParcial", "Corte Parcial (X)"},   {"btnCorteTotal", "Corte Total (Z)"},
        {"btnSoloFiscalZ", "Solo Fiscal Z"},         {"btnVentasGrupos", "Ventas por Grupos"},
        {"btnVentasDocumentos", "Ventas por\nDocumentos"}, {"btnProductoMesonero", "Ventas Producto\nÚnico x Mesonero"},
        {"btnContarDinero", "Contar Dinero"},        {"btnGastos", "Gastos"},
        {"btnCuentasPorCobrar", "Cuentas por Cobrar"},
    };
    const int gridWidth = 3 * kButtonWidth + 2 * kGap;
    d.controls.push_back(heading("CmStatic1", "Reportes de Cierre", kMargin, kMargin, gridWidth));
    // Fills row by row: index 4, btnVentasDocumentos, lands in column 1 of row 1. The 9 must match
    // the array's length.
    for (int i = 0; i < 9; ++i) d.controls.push_back(button(closes[i], column(i % 3), row(i / 3), tab++));
    d.controls.push_back(ControlDef{.name = "CmStatic47", .kind = ControlKind::Label, .left = kMargin,
                                    .top = row(3), .width = gridWidth, .height = 420,
                                    .caption = "Impresora para Reportes de Cierre:", .fontSize = 11, .bold = true});
    // No items are given here, as the printers are known only at run time. The 480 clears the
    // label's 420 and leaves 60 between them.
    d.controls.push_back(ControlDef{.name = "cmbImpresoraCierre", .kind = ControlKind::Combo, .left = kMargin,
                                    .top = row(3) + 480, .width = gridWidth, .height = 600, .fontSize = 12,
                                    .back = colors::White, .tabIndex = tab++});

    // The additional gap sets this group 240 from the grid, twice the space between buttons.
    const int documents = column(3) + kGap;
    d.controls.push_back(heading("CmStatic2", "Documentos", documents, kMargin, kButtonWidth));
    const Placed documentButtons[] = {{"btnImprimirDocumento", "Consultar ó\nReimprimir\nDocumento"},
                                      {"btnAnularDocumento", "Anular Documento"},
                                      {"btnAnularDocumentoHistorico", "Anular Documento\nHistórico"}};
    for (int i = 0; i < 3; ++i) d.controls.push_back(button(documentButtons[i], documents, row(i), tab++));

    const int orders = documents + kButtonWidth + 2 * kGap;
    d.controls.push_back(heading("CmStatic48", "Pedidos en Mesa", orders, kMargin, kButtonWidth));
    // Code reaches a control by its name, not its caption: the drawer button answers to
    // btnDividirMesa.
    const Placed orderButtons[] = {{"btnAnularPedido", "Anular Pedido"},
                                   {"btnCambiarMesonero", "Cambiar Mesonero"},
                                   {"btnDividirMesa", "Abrir Gaveta"},
                                   {"btnDescuento", "Descuento"},
                                   {"btnSalir", "Salir\n(Esc)"}};
    for (int i = 0; i < 5; ++i) d.controls.push_back(button(orderButtons[i], orders, row(i), tab++));

    d.width = orders + kButtonWidth + kMargin;
    // The order column is the tallest, with five rows, so it sets the height: 6840 + 240 + 480 =
    // 7560.
    d.height = row(5) + kMargin + 480;
    return d;
}

} // namespace ludramek
