/*
 * Reads the product box's text as a plain code or a bar code and, on Enter, adds the product it
 * names. readProductCode only splits the text and changes no state. productBoxEnter puts the
 * weight into the session and the code into st.entry before seleccionarProducto, then reads
 * productoExiste to choose between the look-up and an emptied box.
 */
#include "forms/orders/product_code.h"
#include "app/runtime.h"
#include "app/session.h"
#include "data/layouts/empresas.h"
#include "data/text1252.h"
#include "forms/orders/line_entry.h"
#include "forms/orders/order_state.h"
#include <algorithm>

namespace ludramek {

namespace E = layout::EMPRESAS;

ProductCode readProductCode(const Session& s, std::string_view typed) {
    const std::string text = padRight(typed, std::max<size_t>(typed.size(), 20));
    const char prefix = s.regEmpPar.text(E::PREFIJO_BARRA)[0];
    ProductCode out{text.substr(0, 20)};
    const bool prefixed = !text.empty() && text[0] == prefix;
    if (prefixed && text.size() >= 13 && text[12] != ' ') {
        // With prefix 2, 2000123012507 gives code 123, padded to 20, and digits 01250, stored as
        // 1250 with three decimals: 1.250.
        out.code = padRight(text.substr(4, 3), 20);
        const std::string digits = text.substr(7, 5);
        // Each character is checked first because stoll throws on text that is no number and stops
        // quietly at a later non-digit.
        if (std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
            out.weight = Decimal(std::stoll(digits), 3);
        else
            out.badWeight = true;
    }
    if (s.regEmpPar.text(E::NOMBRE) == padRight("PARRILLA EL FOGON SABANERO DE TOBIAS C.A.", 120))
        out.code = prefixed && text.size() >= 12 && text[11] != ' ' ? padRight(text.substr(1, 5), 20)
                                                                  : text.substr(0, 20);
    return out;
}

void productBoxEnter(Runtime& rt, Form& screen, OrderScreenState& st) {
    Session& s = rt.session();
    Control& box = screen.c("txtProducto");
    const std::string text = utf8ToCp1252(box.text);
    s.vieneConEnter = "1";
    s.codigoBarra = text;
    s.productoConEnter = text;
    const ProductCode read = readProductCode(s, text);
    // Returns before the pending quantity and st.entry are touched, and leaves the text in the
    // box.
    if (read.badWeight) {
        rt.message(kBadWeight);
        screen.setFocus("txtProducto");
        return;
    }
    // A code without a weight leaves the pending quantity alone.
    if (read.weight) s.cantidadDefecto = *read.weight;
    st.entry.setProductCode(read.code);
    seleccionarProducto(rt, screen, st);
    if (s.productoExiste.trimmed() == "0") {
        rt.openForm("FRMCONSULTAPRODUCTOS");
        box.text = cp1252ToUtf8(trimRight(s.productoTraido.view()));
    } else {
        box.text.clear();
    }
    screen.setFocus("txtProducto");
}

} // namespace ludramek
