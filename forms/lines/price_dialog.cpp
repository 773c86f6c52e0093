// frmPrecio (FRMPRECIO): the price of an open-price product. Accept answers
// the box (a point typed with a keyboard counts as the decimal comma) as a
// price of 11 integer digits and 2 decimals, cut without rounding; exit
// answers zero. The caller checks the right.
#include "app/calls/lines.h"
#include "app/runtime.h"
#include "data/text1252.h"
#include "forms/lines/dialogs.h"
#include "forms/lines/keypad_dialog.h"
#include <algorithm>

namespace ludramek {

namespace {

constexpr int kPositions = 15;

KeypadLayout priceLayout() {
    return KeypadLayout{.formName = "frmPrecio", .title = "Precio", .heading = "Introduzca Precio",
                        .box = "txtPrecio", .boxTooltip = "Escriba la cantidad del producto",
                        .typedMaximum = kPositions, .workingPositions = kPositions, .commaKey = true,
                        .keyName = "btnPrecio"};
}

class PriceDialog : public CalledKeypad<PriceCall> {
public:
    PriceDialog() : Called(priceLayout()) {
        on("btnAceptar", Event::Click, [this](EventArgs&) { accept(); });
        on("btnSalir", Event::Click, [this](EventArgs&) { close(); });
    }

private:
    void accept() {
        std::string text = boxText().substr(0, kPositions);
        std::replace(text.begin(), text.end(), '.', ',');
        c("txtPrecio").text = cp1252ToUtf8(text);
        answer().price = keypadNumber(text, 11, 2);
        close();
    }
};

} // namespace

std::unique_ptr<Form> makePriceDialog() { return std::make_unique<PriceDialog>(); }

} // namespace ludramek
