// The payment screen's controls as they stand when it opens.
#include "forms/payment/payment_screen.h"

namespace ludramek {

namespace {

constexpr int px(int pixels) { return pixels * kTwipsPerPixel; }
const Color kBack{0, 64, 128};
const Color kPanel{255, 255, 192};

void add(FormDef& d, ControlDef c) { d.controls.push_back(std::move(c)); }

// A caption and the money label beside it.
void figure(FormDef& d, const char* stat, const char* caption, const char* label, int top, int labelLeft = 640) {
    add(d, {.name = stat, .kind = ControlKind::Static, .left = px(440), .top = px(top), .width = px(200),
            .height = px(22), .caption = caption, .fontSize = 10, .bold = true, .back = kBack,
            .fore = colors::White});
    add(d, {.name = label, .kind = ControlKind::Label, .left = px(labelLeft), .top = px(top),
            .width = px(150), .height = px(22), .fontSize = 11, .bold = true, .back = kPanel});
}

// A caption and the document's data beside it, over the slots.
void datum(FormDef& d, const char* stat, const char* caption, const char* label, int left, int top, int width) {
    add(d, {.name = stat, .kind = ControlKind::Static, .left = px(left), .top = px(top), .width = px(80),
            .height = px(20), .caption = caption, .fontSize = 9, .bold = true, .back = kBack,
            .fore = colors::White});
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
    for (int i = 1; i <= 9; ++i) {
        const int top = 106 + (i - 1) * 44;
        add(d, {.name = "btnFormaPago", .index = i, .left = px(10), .top = px(top), .width = px(200),
                .height = px(40), .fontSize = 10, .bold = true, .tabIndex = 100 + i, .visible = false});
        add(d, {.name = "txtMonto", .index = i, .kind = ControlKind::TextBox, .left = px(215), .top = px(top + 4),
                .width = px(150), .height = px(32), .tooltip = "Escriba el monto de la forma de pago",
                .fontSize = 14, .bold = true, .back = colors::White, .tabIndex = i, .visible = false});
    }

    // The keypad: 1 to 9, then 0 and ",".
    for (int k = 1; k <= 11; ++k) {
        const int row = k <= 9 ? (k - 1) / 3 : 3, col = k <= 9 ? (k - 1) % 3 : k - 10;
        const std::string caption = k <= 9 ? std::string(1, char('0' + k)) : (k == 10 ? "0" : ",");
        add(d, {.name = "btnNumero", .index = k, .left = px(380 + col * 52), .top = px(106 + row * 52),
                .width = px(48), .height = px(48), .caption = caption, .fontSize = 16, .bold = true});
    }
    add(d, {.name = "btnBorrar", .left = px(484), .top = px(262), .width = px(48), .height = px(48),
            .caption = "Corregir", .tooltip = "Presione para borrar un caracter de la clave", .fontSize = 8});
    add(d, {.name = "btnBorrarTodo", .left = px(380), .top = px(314), .width = px(100), .height = px(40),
            .caption = "Borrar\nTodo", .tooltip = "Presione para borrar toda la clave", .fontSize = 9});
    add(d, {.name = "btnEnter", .left = px(484), .top = px(314), .width = px(48), .height = px(40),
            .caption = "Enter", .tooltip = "Presione para Enter", .fontSize = 9});

    int top = 84;
    figure(d, "CmStatic11", "Total Factura:", "lblTotalFactura", top);
    figure(d, "CmStatic16", "Porcentaje:", "lblPorcentaje", top += 26);
    figure(d, "EtiIgtf", "Igtf:", "lblIgtf", top += 26);
    figure(d, "EtiIgtf1", "Total a Pagar:", "lblTotalPagar", top += 26);
    figure(d, "EtiTotalApagarsinigtf", "Total a pagar sin Igtf:", "lblTotalSinIgtf", top += 26);
    figure(d, "CmStatic12", "Total Recibido:", "lblTotalRecibido", top += 26);
    figure(d, "EtiVueltoPorcentajePropina2", "Faltante:", "lblFaltante", top += 26);
    figure(d, "CmStatic13", "Vuelto:", "lblVuelto", top += 26);
    figure(d, "CmStatic14", "Propina:", "lblPropina", top += 26);
    figure(d, "CmStatic15", "Vuelto + Propina:", "lblVueltoMasPropina", top += 26);
    figure(d, "EtiVueltoPorcentajePropina", "Vuelto + Propina + Porcentaje:", "lblVueltoPropinaPorcentaje",
           top += 26);
    figure(d, "LBLVR2", "V.R.:", "lblVR", top += 26);
    figure(d, "EtiDivisas1", "Divisas 1:", "lblDivisas1", top += 26);
    figure(d, "EtiDivisas2", "Divisas 2:", "lblDivisas2", top += 26);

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
