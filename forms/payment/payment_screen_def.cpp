// The payment screen's controls as they stand when it opens.
#include "forms/payment/payment_screen.h"

namespace ludramek {

namespace {

// Builds the fixed description of the payment screen: one FormDef filled top to bottom, with
// nothing read from the document or the store. Small helpers place the repeated pieces (a caption
// with its value, a row of figures, a keypad key) and append them to the definition, which is
// returned by value. Positions are written in pixels on an 800 by 600 window and converted to
// twips where they are stored. The running screen finds its controls by the name and index given
// here, so changing either breaks those lookups.
constexpr int px(int pixels) { return pixels * kTwipsPerPixel; }
const Color kBack{0, 64, 128};
const Color kPanel{255, 255, 192};

// Appends in call order. The control is taken by value so that callers can pass a braced
// initializer; members they leave out keep ControlDef's defaults.
void add(FormDef& d, ControlDef c) { d.controls.push_back(std::move(c)); }

// The figures down the right: a caption and the money label beside it, on
// rows of 22 pixels.
constexpr int kFiguresLeft = 375, kFiguresTop = 84, kFigureRow = 22;
// The values end at x = 790, level with the right edge of the exit button, so widening them moves
// their left edge: 790 - 153 = 637.
constexpr int kValueWidth = 153, kValueLeft = 790 - kValueWidth;

void figure(FormDef& d, const char* stat, const char* caption, const char* label, int top) {
    // The caption fills the space up to 4 pixels before the value: 637 - 4 - 375 = 258 pixels.
    add(d, {.name = stat, .kind = ControlKind::Static, .left = px(kFiguresLeft), .top = px(top),
            .width = px(kValueLeft - 4 - kFiguresLeft), .height = px(20), .caption = caption, .fontSize = 9,
            .bold = true, .back = kBack, .fore = colors::White});
    add(d, {.name = label, .kind = ControlKind::Label, .left = px(kValueLeft), .top = px(top),
            .width = px(kValueWidth), .height = px(20), .fontSize = 10, .bold = true, .back = kPanel});
}

// The keypad under the figures, two rows of seven keys: 1 to 7, then 8 9 0
// "," and the correction, clear and Enter keys. Its keys type into the
// active amount box and leave the focus there.
constexpr int kKeyWidth = 55, kKeyHeight = 50, kKeyGap = 4, kKeypadTop = 398;

// Sets the position, size and touch flag itself, overwriting any the caller gave; column and row
// count from 0. Column 6 starts at 375 + 6 * 59 = 729 and ends at 784, inside the 790 margin.
void key(FormDef& d, ControlDef c, int column, int row) {
    c.left = px(kFiguresLeft + column * (kKeyWidth + kKeyGap));
    c.top = px(kKeypadTop + row * (kKeyHeight + kKeyGap));
    c.width = px(kKeyWidth);
    c.height = px(kKeyHeight);
    c.touchKey = true;
    add(d, std::move(c));
}

// A caption and the document's data beside it, over the slots.
void datum(FormDef& d, const char* stat, const char* caption, const char* label, int left, int top, int width) {
    add(d, {.name = stat, .kind = ControlKind::Static, .left = px(left), .top = px(top), .width = px(80),
            .height = px(20), .caption = caption, .fontSize = 9, .bold = true, .back = kBack,
            .fore = colors::White});
    // The value starts 82 pixels after the caption's left edge, 2 past its 80-pixel width; the
    // width argument sizes the value alone.
    add(d, {.name = label, .kind = ControlKind::Label, .left = px(left + 82), .top = px(top),
            .width = px(width), .height = px(20), .fontSize = 9, .back = kPanel});
}

} // namespace

FormDef paymentScreenDefinition() {
    FormDef d;
    d.name = "frmCancelacion";
    d.title = "Cancelación";
    d.width = px(800);
    d.height = px(600);
    d.back = kBack;

    datum(d, "CmStatic7", "Documento:", "lblCaja", 10, 8, 30);
    // The second value of "Documento:" has no caption of its own, so it is placed by hand: lblCaja
    // ends at 10 + 82 + 30 = 122 and this starts 4 pixels later.
    add(d, {.name = "lblConsecutivo", .kind = ControlKind::Label, .left = px(126), .top = px(8), .width = px(90),
            .height = px(20), .fontSize = 9, .back = kPanel});
    datum(d, "CmStatic10", "Mesa:", "lblMesa", 230, 8, 120);
    datum(d, "CmRif", "RIF", "lblRif", 10, 32, 130);
    datum(d, "CmStatic9", "Ciente:", "lblCliente", 230, 32, 330);
    datum(d, "CmStatic17", "Dirección:", "lblDireccion", 10, 56, 560);

    add(d, {.name = "CmStatic5", .kind = ControlKind::Static, .left = px(10), .top = px(84), .width = px(200),
            .height = px(20), .caption = "Forma de Pago", .fontSize = 10, .bold = true, .back = kBack,
            .fore = colors::White});
    add(d, {.name = "CmStatic6", .kind = ControlKind::Static, .left = px(215), .top = px(84), .width = px(150),
            .height = px(20), .caption = "Monto", .fontSize = 10, .bold = true, .back = kBack,
            .fore = colors::White});
    // Slots are numbered from 1, and a button and its box share the index. The ninth row starts at
    // 106 + 8 * 44 = 458 and ends at 498, above the bottom buttons at 512.
    for (int i = 1; i <= 9; ++i) {
        const int top = 106 + (i - 1) * 44;
        // Opens hidden and without a caption, because the payment forms are known only at run
        // time. Tab index 101 to 109 puts these buttons after the boxes and the bottom buttons.
        add(d, {.name = "btnFormaPago", .index = i, .left = px(10), .top = px(top), .width = px(200),
                .height = px(40), .fontSize = 10, .bold = true, .tabIndex = 100 + i, .visible = false});
        // Four pixels down centres the 32-pixel box on its 40-pixel button. Tab index 1 to 9 leads
        // from box to box and then to btnAceptar, which has 10.
        add(d, {.name = "txtMonto", .index = i, .kind = ControlKind::TextBox, .left = px(215), .top = px(top + 4),
                .width = px(150), .height = px(32), .tooltip = "Escriba el monto de la forma de pago",
                .fontSize = 14, .bold = true, .back = colors::White, .tabIndex = i, .visible = false});
    }

    for (int k = 1; k <= 11; ++k) {
        // The index is the digit only up to 9: key 10 is "0" and key 11 the comma, since '0' + 10
        // would give a colon.
        const std::string caption = k <= 9 ? std::string(1, char('0' + k)) : (k == 10 ? "0" : ",");
        // Fills the rows from the left: key 7 lands in column 6 of row 0, key 8 in column 0 of row
        // 1, and key 11 in column 3, leaving columns 4 to 6 for the three keys below.
        key(d, {.name = "btnNumero", .index = k, .caption = caption, .fontSize = 16, .bold = true}, (k - 1) % 7,
            (k - 1) / 7);
    }
    key(d, {.name = "btnBorrar", .caption = "Corregir", .tooltip = "Presione para borrar un caracter de la clave",
            .fontSize = 9}, 4, 1);
    key(d, {.name = "btnBorrarTodo", .caption = "Borrar\nTodo", .tooltip = "Presione para borrar toda la clave",
            .fontSize = 9}, 5, 1);
    key(d, {.name = "btnEnter", .caption = "Enter", .tooltip = "Presione para Enter", .fontSize = 10, .bold = true},
        6, 1);

    // Each later call advances top before passing it, so a row inserted in between shifts those
    // after it. The fourteenth row starts at 84 + 13 * 22 = 370 and ends at 390; a fifteenth would
    // end at 412, over the keypad that starts at 398.
    int top = kFiguresTop;
    figure(d, "CmStatic11", "Total Factura:", "lblTotalFactura", top);
    figure(d, "CmStatic16", "Porcentaje:", "lblPorcentaje", top += kFigureRow);
    figure(d, "EtiIgtf", "Igtf:", "lblIgtf", top += kFigureRow);
    figure(d, "EtiIgtf1", "Total a Pagar:", "lblTotalPagar", top += kFigureRow);
    figure(d, "EtiTotalApagarsinigtf", "Total a pagar sin Igtf:", "lblTotalSinIgtf", top += kFigureRow);
    figure(d, "CmStatic12", "Total Recibido:", "lblTotalRecibido", top += kFigureRow);
    figure(d, "EtiVueltoPorcentajePropina2", "Faltante:", "lblFaltante", top += kFigureRow);
    figure(d, "CmStatic13", "Vuelto:", "lblVuelto", top += kFigureRow);
    figure(d, "CmStatic14", "Propina:", "lblPropina", top += kFigureRow);
    figure(d, "CmStatic15", "Vuelto + Propina:", "lblVueltoMasPropina", top += kFigureRow);
    figure(d, "EtiVueltoPorcentajePropina", "Vuelto + Propina + Porcentaje:", "lblVueltoPropinaPorcentaje",
           top += kFigureRow);
    figure(d, "LBLVR2", "V.R.:", "lblVR", top += kFigureRow);
    figure(d, "EtiDivisas1", "Divisas 1:", "lblDivisas1", top += kFigureRow);
    figure(d, "EtiDivisas2", "Divisas 2:", "lblDivisas2", top += kFigureRow);

    // Clears the keypad, whose second row ends at 398 + 54 + 50 = 502.
    const int buttonsTop = 512;
    add(d, {.name = "btnDatosCliente", .left = px(10), .top = px(buttonsTop), .width = px(150), .height = px(60),
            .caption = "&Datos del \nCliente", .tooltip = "Presione para datos del cliente", .fontSize = 11,
            .bold = true, .tabIndex = 20});
    add(d, {.name = "btnCuentasPorCobrar", .left = px(170), .top = px(buttonsTop), .width = px(150),
            .height = px(60), .caption = "Crédito",
            .tooltip = "Presione para mandar esta cuenta a cuentas por cobrar", .fontSize = 11, .bold = true,
            .tabIndex = 21});
    add(d, {.name = "btnAceptar", .left = px(480), .top = px(buttonsTop), .width = px(150), .height = px(60),
            .caption = "Aceptar\nF10", .tooltip = "Presione para cancelar mesa", .fontSize = 12, .bold = true,
            .back = colors::Green, .tabIndex = 10, .shortcut = "F10"});
    add(d, {.name = "btnSalir", .left = px(640), .top = px(buttonsTop), .width = px(150), .height = px(60),
            .caption = "Salir\n(Esc)", .tooltip = "Presione para salir", .fontSize = 12, .bold = true,
            .back = colors::Cyan, .tabIndex = 11});
    return d;
}

} // namespace ludramek
