/*
 * Turns text from the product box or the keypad into a product code, sometimes with a weight, and
 * adds that product to the order. Enter and keypad both go through addCode, which splits the text,
 * fills st.entry and then calls seleccionarProducto. Only the Enter path falls back to the product
 * look-up.
 */
#include "forms/orders/product_box.h"
#include "app/calls/common.h"
#include "app/calls/lines.h"
#include "app/runtime.h"
#include "app/session.h"
#include "data/layouts/empresas.h"
#include "data/text1252.h"
#include "devices/scale.h"
#include "forms/orders/line_entry.h"
#include "forms/orders/order_state.h"

namespace ludramek {

namespace E = layout::EMPRESAS;

namespace {

constexpr size_t kCodeWidth = 15;
const std::string kClientFirm = "PARRILLA EL FOGON SABANERO DE TOBIAS C.A.";

bool clientFirm(const Session& s) {
    return s.regEmpPar.text(E::NOMBRE) == padRight(kClientFirm, size_t(E::NOMBRE.length));
}

// The code to add, shown in the box while it is added; then the box empties.
void addCode(Runtime& rt, Form& screen, OrderScreenState& st, std::string_view typed) {
    const SplitCode split = splitProductCode(rt.session(), typed);
    // Without a weight the quantity already pending stays.
    if (split.quantity) st.entry.quantity = *split.quantity;
    st.entry.setProductCode(split.product);
    screen.c("txtProducto").text = cp1252ToUtf8(split.shown);
    if (!split.product.empty()) seleccionarProducto(rt, screen, st);
}

} // namespace

SplitCode splitProductCode(const Session& s, std::string_view code) {
    // Cut and padded to exactly 15 characters, so the fixed positions below exist even for short
    // or empty input.
    const std::string c = padRight(code.substr(0, std::min(code.size(), kCodeWidth)), kCodeWidth);
    const char prefix = s.regEmpPar.text(E::PREFIJO_BARRA)[0];
    SplitCode out;
    const auto weight = weightOfLine(c.substr(7, 5));
    // With prefix 2, 2000123012507 gives product 123 and weight 01250, that is 1.250.
    if (c[0] == prefix && c[12] != ' ' && weight) {
        out.product = std::string(trimRight(c.substr(4, 3)));
        out.quantity = weight;
        out.shown = out.product;
    } else {
        out.product = std::string(trimRight(c));
        out.shown = out.product;
    }
    if (clientFirm(s)) {
        // With prefix 2, 200012345678 has position 12 filled and gives product 00012, while the
        // box shows the whole code.
        if (c[0] == prefix && c[11] != ' ') out.product = std::string(trimRight(c.substr(1, 5)));
        else out.product = out.shown;
    }
    return out;
}

void productBoxEnter(Runtime& rt, Form& screen, OrderScreenState& st) {
    Control& box = screen.c("txtProducto");
    // Copied first, since addCode overwrites the box's text.
    const std::string typed = utf8ToCp1252(box.text);
    st.entry.cameWithEnter = true;
    st.asked.typedCode = typed;
    addCode(rt, screen, st, typed);
    // A blank box adds nothing and leaves productFound as it was, so the second test keeps it from
    // opening the look-up.
    if (!st.entry.productFound && !trimRight(typed).empty()) {
        const auto a = rt.call<ProductLookupCall>({.typed = true, .text = st.asked.typedCode});
        box.text = a ? cp1252ToUtf8(trimRight(a->code.view())) : "";
    } else {
        box.text.clear();
    }
    screen.setFocus("txtProducto");
}

void productBoxKeypad(Runtime& rt, Form& screen, OrderScreenState& st) {
    Session& s = rt.session();
    if (s.regEmpPar.sw(E::TECLADO_NUMERICO) != 1) return;
    const auto a = rt.call<KeypadCall>();
    // No answer becomes an empty code, which addCode does not add.
    addCode(rt, screen, st, a ? std::string(trimRight(a->code.view())) : "");
    screen.c("txtProducto").text.clear();
    screen.setFocus("txtProducto");
}

} // namespace ludramek
