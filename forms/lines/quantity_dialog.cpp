// frmCantidad (FRMCANTIDAD): the quantity of the next order line. The answer
// starts with the caller's quantity, the line added and no service mark.
// Accept: an empty box answers quantity 1 and no line added; otherwise the
// number cut to three decimals, or 1 when it is 0 or above 999 (the line is
// added with 1). Exit answers 1 and no line. "Quitar %" (shown unless
// USUARIOS.QUITAR-PORCENTAJE is 0) marks the next line as one without
// service charge and leaves the quantity as it was. With
// EMPRESAS.CANTIDAD-UNA-TECLA 1 every key accepts at once.
#include "app/calls/lines.h"
#include "app/runtime.h"
#include "app/session.h"
#include "data/layouts/empresas.h"
#include "data/layouts/usuarios.h"
#include "forms/lines/dialogs.h"
#include "forms/lines/keypad_dialog.h"

namespace ludramek {

namespace {

const Decimal kOne(1000, 3);
const Decimal kMaximum(999000, 3);

KeypadLayout quantityLayout() {
    KeypadLayout l{.formName = "frmCantidad", .title = "Cantidad", .heading = "Cantidad", .box = "txtCantidad",
                   .boxTooltip = "Escriba la cantidad del producto", .typedMaximum = 12,
                   .workingPositions = 12, .commaKey = true, .extraHeight = 1200};
    return l;
}

class QuantityDialog : public CalledKeypad<QuantityCall> {
public:
    QuantityDialog() : Called(quantityLayout(), {quitButton()}) {
        onForm(Event::Opened, [this] {
            answer().quantity = request().quantity;
            c("btnQuitarPorcentaje").visible =
                rt().session().regUsrPar.sw(layout::USUARIOS::QUITAR_PORCENTAJE) != 0;
            setFocus("txtCantidad");
        });
        on("btnAceptar", Event::Click, [this](EventArgs&) { accept(); });
        on("btnAcceso", Event::Click, [this](EventArgs& a) {
            typeKey(a.index);
            if (rt().session().regEmpPar.sw(layout::EMPRESAS::CANTIDAD_UNA_TECLA) == 1) accept();
        });
        on("btnQuitarPorcentaje", Event::Click, [this](EventArgs&) {
            answer().withoutService = true;
            close();
        });
        on("btnSalir", Event::Click, [this](EventArgs&) {
            noLine();
            close();
        });
    }

private:
    static ControlDef quitButton() {
        ControlDef b{.name = "btnQuitarPorcentaje", .kind = ControlKind::Button, .left = 240,
                     .top = keypadExtraTop(quantityLayout()), .width = 2280, .height = 960,
                     .caption = "Quitar %", .tooltip = "Presione quitar porcentaje", .fontSize = 14,
                     .bold = true};
        return b;
    }

    // ASIGNARCANTIDAD
    void accept() {
        const std::string text = boxText();
        if (blankText(text)) {
            noLine();
        } else {
            const Decimal quantity = keypadNumber(text, 5, 3);
            answer().quantity = quantity.isZero() || quantity > kMaximum ? kOne : quantity;
        }
        close();
    }

    void noLine() {
        answer().quantity = kOne;
        answer().add = false;
    }
};

} // namespace

std::unique_ptr<Form> makeQuantityDialog() { return std::make_unique<QuantityDialog>(); }

} // namespace ludramek
