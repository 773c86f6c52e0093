// frmConsultaPrecios (FRMCONSULTAPRECIOS): a product's name and level-1
// prices by its code (the first 20 characters of the code box), typed, keyed
// on the on-screen keyboard ("ESPACIO" stays "_" in a code) or picked in the
// product search. Reads only; answers nothing.
#include "app/calls/call_items.h"
#include "app/calls/lines.h"
#include "app/picture_path.h"
#include "app/runtime.h"
#include "app/session.h"
#include "data/layouts/empresas.h"
#include "data/layouts/productos.h"
#include "data/record_read.h"
#include "data/text1252.h"
#include "forms/common/read_problem.h"
#include "forms/lines/dialogs.h"
#include "forms/lines/onscreen_keyboard.h"
#include "forms/lines/product_prices.h"

namespace ludramek {

namespace E = layout::EMPRESAS;
namespace PD = layout::PRODUCTOS;

namespace {

// Serves both as the keyboard's writing width and as the length of the code looked up; the box
// takes 50 typed characters, but those past the 20th are ignored.
constexpr size_t kCodeLength = 20;
constexpr int kLeft = 240;
// The result boxes emptied when no product can be shown; the code box is cleared separately.
const char* const kShown[] = {"txtNombre", "txtPrecioBase", "txtTotal", "txtDivisa"};

// The form's size follows from the keyboard: the width is 2 * 240 + 12540 = 13020 and the height
// 4500 + 3540 + 720 = 8760.
FormDef priceCheckDef() {
    FormDef d;
    d.name = "frmConsultaPrecios";
    d.title = "Consulta Precios";
    d.width = 2 * kLeft + keyboardWidth();
    d.controls.push_back(ControlDef{.name = "CmStatic5", .kind = ControlKind::Static, .left = kLeft, .top = 120,
                                    .width = keyboardWidth(), .height = 480, .caption = "CONSULTA DE PRECIOS",
                                    .fontSize = 16, .bold = true});
    // Adds a label and its box. An input row can be edited and is first in the tab order; the
    // others are read-only with tab index -1. The input box is 1200 narrower, which leaves room
    // for the search button, whose right edge then lines up with the result boxes.
    auto row = [&](const char* label, const char* caption, const char* box, const char* tooltip, int top,
                   bool input) {
        d.controls.push_back(ControlDef{.name = label, .kind = ControlKind::Label, .left = kLeft, .top = top + 60,
                                        .width = 3600, .height = 480, .caption = caption, .fontSize = 12,
                                        .bold = true});
        ControlDef b{.name = box, .kind = ControlKind::TextBox, .left = kLeft + 3720, .top = top,
                     .width = input ? 6600 : 7800, .height = 600, .tooltip = tooltip, .fontSize = 14,
                     .bold = true, .back = colors::White, .tabIndex = input ? 0 : -1, .maxLength = input ? 50 : 0,
                     .readOnly = !input};
        d.controls.push_back(b);
    };
    row("CmStatic6", "CODIGO DEL PRODUCTO:", "txtCodigo", "Escriba el código del producto", 720, true);
    d.controls.push_back(ControlDef{.name = "btnConsultar", .kind = ControlKind::Button, .left = kLeft + 10440,
                                    .top = 660, .width = 1080, .height = 720,
                                    .tooltip = "Presione para consultar (F1)"});
    row("CmStatic10", "NOMBRE:", "txtNombre", "Muestra el nombre del producto", 1500, false);
    row("CmStatic7", "PRECIO BASE:", "txtPrecioBase", "Muestra el precio  base del producto", 2220, false);
    row("CmStatic9", "PRECIO + IVA:", "txtTotal", "Muestra el precio total del producto", 2940, false);
    row("CmStatic11", "DIVISA:", "txtDivisa", "Muestra el precio divisa del producto", 3660, false);
    const int height = addKeyboard(d, kLeft, 4500);
    d.height = 4500 + height + 720;
    return d;
}

// Accept looks up the code in the box, while the search button merely fills that box, so a picked
// product still has to be accepted before its prices appear.
class PriceCheck : public Form {
public:
    PriceCheck() : Form(priceCheckDef()) {
        onForm(Event::Opened, [this] {
            c("btnConsultar").picture = campoPicture(rt(), "BUSCAR.BMP");
            c("txtCodigo").text.clear();
            setFocus("txtCodigo");
        });
        bindKeyboard(*this, "txtCodigo", kCodeLength);
        on("btnAceptar", Event::Click, [this](EventArgs&) {
            show();
            setFocus("txtCodigo");
        });
        on("btnConsultar", Event::Click, [this](EventArgs&) {
            const auto a = rt().call<ProductLookupCall>(lookUp_);
            // The box is emptied when the call brings no answer, and likewise when the search is
            // left without a choice, since it then answers a blank code.
            c("txtCodigo").text = a ? cp1252ToUtf8(trimRight(a->code.view())) : "";
            setFocus("txtCodigo");
        });
    }

    // The look-up opens in the mode and with the filter the order screen's
    // product box left.
    KeptItems keptItems() override {
        // One list serves all instances, as it refers to the member and not to a particular form;
        // keep() joins it to this one.
        static const std::vector<ItemBinding> items = productLookupItems(&PriceCheck::lookUp_);
        return keep(*this, items);
    }

private:
    ProductLookupCall::Request lookUp_;

    // MUESTRAPRODUCTO
    void show() {
        // Converting before cutting makes the 20 count characters: Ñ takes two bytes in UTF-8 and
        // one in Windows-1252.
        const std::string code = padRight(utf8ToCp1252(c("txtCodigo").text).substr(0, kCodeLength), kCodeLength);
        Record product(PD::def);
        product.setText(PD::CODIGO, code);
        const ReadResult r = readRecord(rt().store(), product);
        // After a failed read the boxes keep what they showed before.
        if (readFailed(rt(), r.missingAsEmpty())) return;
        // A product with ESTADO 1 is treated like a missing one. The record's fields count only
        // once it was found, so that test comes first.
        if (!r.found() || product.sw(PD::ESTADO) == 1) {
            rt().message("Producto no existe o está desactivado!");
            c("txtCodigo").text.clear();
            for (const char* box : kShown) c(box).text.clear();
            return;
        }
        const Record& company = rt().session().regEmpPar;
        const LevelOnePrices prices = levelOnePrices(company, product);
        // Stays zero, shown as "0,00", when the prices are the stored local ones.
        Decimal divisa(0, 2);
        // With USA_VALOR_REFERENCIAL at 1 the box shows the reference amount; otherwise it shows
        // the stored foreign price with VAT, not multiplied by the exchange factor.
        if (prices.foreign)
            divisa = company.sw(E::USA_VALOR_REFERENCIAL) == 1 ? referenceAmount(company, product)
                                                                : product.num(PD::PRECIO1_DIVISA_IVA);
        c("txtDivisa").text = shownAmount(divisa);
        c("txtPrecioBase").text = shownAmount(prices.base);
        c("txtTotal").text = shownAmount(prices.withVat);
        c("txtNombre").text = cp1252ToUtf8(trimRight(product.text(PD::NOMBRE)));
    }
};

} // namespace

std::unique_ptr<Form> makePriceCheck() { return std::make_unique<PriceCheck>(); }

} // namespace ludramek
