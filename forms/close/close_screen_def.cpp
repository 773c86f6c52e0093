/*
 * Describes the close screen as data: a table of frames and rows is turned into placed controls,
 * and the lists, buttons and loose boxes are added around them. The screen's code finds controls
 * by the names given here, so a renamed one has to be renamed there and in amountBoxes() as well.
 * frameControls() is derived from the same table and follows its changes by itself.
 */
#include "forms/close/close_screen_def.h"
#include "forms/common/screen_units.h"

namespace ludramek {

namespace {

constexpr Color kValueBack = colors::White;
constexpr Color kValueFore = colors::Blue;
// Boxes are made 2 lower than this, which leaves a small gap between rows.
constexpr int kRow = 22;
// The narrow boxes hold a three-digit count and a currency amount such as
// "1.300,00" whole.
constexpr int kAmountWidth = 112, kCountWidth = 30, kSecondAmountWidth = 64, kBoxGap = 3;

struct Row {
    // The name of the caption's control; the words shown on screen are in text.
    const char* caption;
    const char* text;
    // The layout loop takes any size other than 1 as two boxes and reads both, so a row needs one
    // or two names, never an empty list.
    std::vector<const char*> boxes;   // one amount, or a count and an amount
};

struct Frame {
    const char* name;
    const char* caption;
    // Measured from the form's corner. The boxes of the rows are placed in the same coordinates,
    // not relative to their frame.
    int left, top, width, height;
    std::vector<Row> rows;
};

const std::vector<Frame>& frames() {
    // Heights are set by hand and don't grow with the rows. The first frame has 13 rows: 18 + 13 *
    // 22 = 304, which fits its 315; a 14th would need 326 and run over the edge.
    static const std::vector<Frame> f = {
        {"FrameValoresComputador", "Valores en computador", 3, 40, 253, 315,
         {{"EtDocCobrados", "Doc. Cobrados:", {"lblCobrado"}},
          {"EtEfectivo", "Efectivo:", {"lblEfectivo"}},
          {"EtDebitos", "T. Débitos:", {"lblDebitos"}},
          {"EtCreditos", "T. Créditos:", {"lblCreditos"}},
          {"EtBonoAlimenticio", "Bono Alim.:", {"lblBonoAlimentacion"}},
          {"EtCheques", "Transferencias:", {"lblCheques"}},
          {"EtOtros", "Otros:", {"lblOtros"}},
          {"EtDivisas", "Div. 1:", {"lblDivisas1", "lblDivisas"}},
          {"EtDivisas2", "Div. 2:", {"lblDivisas3", "lblDivisas2"}},
          {"EtPropinas", "Propinas (-):", {"lblPropinas"}},
          {"EtGastos", "Gastos (-):", {"lblGastos"}},
          {"EtTotal", "Total:", {"lblTotal"}},
          {"EtIgtf", "Igtf:", {"lblIgtf"}}}},
        {"FrameDetalles", "Detalles", 3, 356, 254, 177,
         {{"EtDocAnulados", "Doc. Anulados:", {"lblNroAnulados", "lblAnulados"}},
          {"EtDocCobrar", "Doc. x Cobrar:", {"lblNroPorCobrar", "lblPorCobrar"}},
          {"EtDocNoCob", "Doc. No Cob.:", {"lblNroNoCobrados", "lblNoCobrados"}},
          {"EtMesasAbiertas", "Mesas Ab.:", {"lblNroMesasAbiertas", "lblMesasAbiertas"}},
          {"EtDocCanc", "Doc. Canc.", {"lblNroCancelados", "lblCancelados"}},
          {"EtCxCCobradas", "CxC Cobradas:", {"lblNroCxCCobradas", "lblCxCCobradas"}}}},
        {"FrameValoresConteo", "Valores Conteo de Dinero", 264, 40, 229, 290,
         {{"EtEfectivoConteo", "Efectivo:", {"lblEfectivoCaja"}},
          {"EtDebitosConteo", "T. Débitos:", {"lblDebitosCaja"}},
          {"EtCreditosConteo", "T. Créditos:", {"lblCreditosCaja"}},
          {"EtBonoAlimenticioConteo", "Bono Alim.:", {"lblBonoAlimentacionCaja"}},
          {"EtChequesConteo", "Transferen.:", {"lblChequesCaja"}},
          {"EtOtrosConteo", "Otros:", {"lblOtrosCaja"}},
          {"EtDivisasConteo", "Divisas:", {"lblDivisasCaja"}},
          {"EtTotalConteo", "Total:", {"lblTotalCaja"}}}},
        {"FrameResumen", "Resumen", 265, 336, 229, 166,
         {{"EtSubtotalResumen", "Subtotal:", {"lblSubtotalResumen"}},
          {"EtIvaResumen", "Iva:", {"lblIvaResumen"}},
          {"EtSubtotalIvaResumen", "Subtotal+Iva:", {"lblSubtotalIvaResumen"}},
          {"EtMesonerosResumen", "% Mesoneros:", {"lblMesonerosResumen"}},
          {"EtTotalResumen", "Total:", {"lblTotalResumen"}}}},
        {"FrameDiferencias", "Diferencias", 504, 41, 222, 242,
         {{"EtEfectivoDiferencia", "Efectivo:", {"lblEfectivoDiferencia"}},
          {"EtDebitosDiferencia", "T. Débitos:", {"lblDebitosDiferencia"}},
          {"EtCreditosDiferencia", "T. Créditos:", {"lblCreditosDiferencia"}},
          {"EtBonoAlimenticioDiferencia", "Bono Alim.:", {"lblBonoAlimentacionDiferencia"}},
          {"EtChequesDiferencia", "Transferen.:", {"lblChequesDiferencia"}},
          {"EtOtrosDiferencia", "Otros:", {"lblOtrosDiferencia"}},
          {"EtDivisasDiferencia", "Divisas:", {"lblDivisasDiferencia"}}}},
    };
    return f;
}

ControlDef control(const char* name, ControlKind kind, int left, int top, int width, int height,
                   const char* caption = "") {
    return {.name = name, .kind = kind, .left = px(left), .top = px(top), .width = px(width), .height = px(height),
            .caption = caption};
}

ControlDef valueBox(const char* name, int left, int top, int width) {
    ControlDef d = control(name, ControlKind::TextBox, left, top, width, kRow - 2);
    d.back = kValueBack;
    // Red marks the two amounts whose captions carry "(-)". The names are compared as string_view
    // because == on two char pointers would compare addresses. The difference boxes start blue
    // here and get their colour by sign in show().
    d.fore = std::string_view(name) == "lblPropinas" || std::string_view(name) == "lblGastos" ? colors::Red
                                                                                               : kValueFore;
    // The figures are results of the computation, so the user can select them but not type over
    // them.
    d.readOnly = true;
    return d;
}

ControlDef button(const char* name, const char* caption, int left, int top, int width, int height,
                  const char* tooltip) {
    ControlDef d = control(name, ControlKind::Button, left, top, width, height, caption);
    d.tooltip = tooltip;
    return d;
}

} // namespace

FormDef closeScreenDef() {
    FormDef def;
    def.name = "frmCierreCaja";
    def.width = px(790);
    def.height = px(540);
    def.back = colors::LightGrey;
    auto& c = def.controls;

    c.push_back(control("CmStatic18", ControlKind::Static, 100, 4, 44, 20, "CAJA:"));
    ControlDef caja = control("cmbCaja", ControlKind::Combo, 145, 0, 200, 24);
    caja.tooltip = "Seleccione la caja a cerrar";
    caja.tabIndex = 0;
    // The list takes a copy, so a property set on caja after this would be lost; the other
    // controls are finished before they are added too.
    c.push_back(caja);
    c.push_back(button("btnSoloReporteX", "Solo Fiscal X", 366, 6, 127, 30,
                       "Presione para ejecutar solo el reporte x"));
    c.push_back(button("btnSoloReporteZ", "Solo Fiscal Z", 511, 6, 127, 30,
                       "Presione para ejecutar solo el reporte z"));
    // The date and time the run started: shown, not typed.
    ControlDef fecha = control("lblFecha", ControlKind::TextBox, 690, 0, 96, 20);
    fecha.readOnly = true;
    ControlDef hora = control("lblHora", ControlKind::TextBox, 690, 20, 96, 20);
    hora.readOnly = true;
    c.push_back(control("CmStatic42", ControlKind::Static, 640, 0, 48, 20, "Fecha:"));
    c.push_back(fecha);
    c.push_back(control("CmStatic43", ControlKind::Static, 640, 20, 48, 20, "Hora:"));
    c.push_back(hora);

    for (const Frame& f : frames()) {
        c.push_back(control(f.name, ControlKind::Frame, f.left, f.top, f.width, f.height, f.caption));
        // Leaves room for the frame's own caption above the first row.
        int top = f.top + 18;
        // Each row: its caption up to the first box, then the boxes at the
        // frame's right edge (a count or a second amount, then the amount).
        const int captionLeft = f.left + 6, right = f.left + f.width - 6;
        for (const Row& r : f.rows) {
            // Boxes are set from the right edge inwards so that the amounts line up. In the first
            // frame, left 3 and width 253, right is 250 and a single amount starts at 138.
            int boxesLeft = right - kAmountWidth;
            if (r.boxes.size() == 1) {
                c.push_back(valueBox(r.boxes[0], boxesLeft, top, kAmountWidth));
            } else {
                // The name decides the width: a first box starting with "lblNro" is a narrow
                // count, any other a second amount. A new count box therefore needs that prefix.
                const bool countFirst = std::string_view(r.boxes[0]).starts_with("lblNro");
                const int first = countFirst ? kCountWidth : kSecondAmountWidth;
                // Makes room for the first box and a gap. In the "Div. 1" row 138 - (64 + 3) = 71,
                // so the small box covers 71 to 135 and the main amount starts at 138 as in the
                // other rows.
                boxesLeft -= first + kBoxGap;
                c.push_back(valueBox(r.boxes[0], boxesLeft, top, first));
                c.push_back(valueBox(r.boxes[1], right - kAmountWidth, top, kAmountWidth));
            }
            // The caption gets what the boxes leave: 138 - 3 - 9 = 126 beside a single amount in
            // the first frame, but only 59 in its "Div. 1" row, so captions of two-box rows have
            // to be short. It sits 1 lower than the boxes to level the text.
            c.push_back(control(r.caption, ControlKind::Static, captionLeft, top + 1,
                                boxesLeft - kBoxGap - captionLeft, kRow - 2, r.text));
            top += kRow;
        }
    }

    ControlDef percent = control("TxtPorcentajeTumbarMesonero", ControlKind::TextBox, 499, 513, 37, 20);
    percent.fore = colors::Blue;
    // Bounds the number that chooseBox() builds from the digits. The box is always created;
    // opening() shows it for percentage clients only.
    percent.maxLength = 3;
    c.push_back(percent);
    // This caption and the printer list belong to no frame, so frameControls() doesn't return them
    // and opening() hides them by name in a blind close.
    c.push_back(control("EtImpresora", ControlKind::Static, 504, 288, 100, 18, "Impresora:"));
    ControlDef printers = control("cmbImpresoraCierre", ControlKind::Combo, 504, 310, 278, 24);
    printers.tooltip = "Seleccione la impresora para imprimir los reportes de cierre";
    c.push_back(printers);
    // The constructor of CloseScreen ties its handlers to the button names, not to their captions.
    c.push_back(button("btnAceptar", "Ejecutar", 563, 407, 137, 55, "Presione para cancelar mesa"));
    c.push_back(button("btnSalir", "Salir", 721, 481, 67, 55, "Presione para salir"));
    return def;
}

// The boxes that opening() shows or hides by the user's right to see amounts. The list is kept by
// hand apart from frames(), so a box added there is not covered until it is named here too. Frames
// and captions aren't in it and stay visible; the counts, such as lblNroAnulados, are.
const std::vector<std::string>& amountBoxes() {
    static const std::vector<std::string> boxes = {
        "lblCobrado", "lblEfectivo", "lblDebitos", "lblCreditos", "lblBonoAlimentacion", "lblCheques", "lblOtros",
        "lblPropinas", "lblGastos", "lblTotal", "lblNroAnulados", "lblAnulados", "lblNroPorCobrar", "lblPorCobrar",
        "lblNroNoCobrados", "lblNoCobrados", "lblNroMesasAbiertas", "lblMesasAbiertas", "lblNroCancelados",
        "lblCancelados", "lblSubtotalResumen", "lblIvaResumen", "lblSubtotalIvaResumen", "lblMesonerosResumen",
        "lblTotalResumen", "lblEfectivoDiferencia", "lblDebitosDiferencia", "lblCreditosDiferencia",
        "lblBonoAlimentacionDiferencia", "lblChequesDiferencia", "lblOtrosDiferencia"};
    return boxes;
}

const std::vector<std::string>& frameControls() {
    // Built once, on the first call, and returned by reference afterwards. Each frame's name comes
    // first, then each row's caption control and its boxes: the "Div. 1" row adds EtDivisas,
    // lblDivisas1 and lblDivisas. Hiding a frame alone isn't relied on, so its contents are listed
    // as well.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const Frame& f : frames()) {
            out.emplace_back(f.name);
            for (const Row& r : f.rows) {
                out.emplace_back(r.caption);
                for (const char* b : r.boxes) out.emplace_back(b);
            }
        }
        return out;
    }();
    return names;
}

} // namespace ludramek
