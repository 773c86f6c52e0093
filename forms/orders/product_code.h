// Product code entry: the text of the product box (typed, scanned or keyed on
// the keypad) read as a plain code or as a bar code, and the Enter of the
// product box `txtProducto`.
//
// A bar code begins with EMPRESAS.PREFIJO-BARRA and has a 13th character:
// the product code is characters 5 to 7 and characters 8 to 12 the weight
// (two whole digits, three decimals), which replaces the pending quantity.
// At the client firm whose name the company record holds, a prefixed text
// with a 12th character names the product by characters 2 to 6. Any other
// text is a code: its first 20 characters as typed.
#pragma once
#include "data/decimal.h"
#include <optional>
#include <string>
#include <string_view>

namespace ludramek {

class Runtime;
class Form;
struct Session;
struct OrderScreenState;

struct ProductCode {
    std::string code;                 // 20 characters, as the key
    std::optional<Decimal> weight;    // a weighed bar code's quantity
    bool badWeight = false;           // a weighed bar code whose weight is not five digits
};
// `text` in Windows-1252.
ProductCode readProductCode(const Session& s, std::string_view text);

// The message of a weighed bar code whose weight is not five digits.
inline constexpr const char* kBadWeight = "Código de barra con peso inválido!";

// Enter in txtProducto: adds the product of the box's text through
// SELECCIONARPRODUCTO; when no product has the code, opens the product look-up
// and puts its answer into the box for a second Enter; otherwise empties the
// box. The focus stays in the box.
void productBoxEnter(Runtime& rt, Form& screen, OrderScreenState& st);

} // namespace ludramek
