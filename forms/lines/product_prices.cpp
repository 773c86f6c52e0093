/*
 * Chooses between a product's local and converted foreign prices, and formats amounts for display.
 */
#include "forms/lines/product_prices.h"
#include "data/layouts/empresas.h"
#include "data/layouts/productos.h"
#include "data/money.h"
#include "data/picture.h"
#include "data/text1252.h"

namespace ludramek {

namespace E = layout::EMPRESAS;
namespace PD = layout::PRODUCTOS;

namespace {
// Cuts, never rounds: 10,99 * 36,456 = 400,65144 gives 400,65.
Decimal converted(const Decimal& price, const Decimal& factor) {
    return (price * factor).truncated(2).dropHighDigits(11);
}
} // namespace

LevelOnePrices levelOnePrices(const Record& company, const Record& product) {
    const Decimal divisa = product.num(PD::PRECIO1_DIVISA);
    // A zero foreign price falls back to the local prices even in a company that prices in foreign
    // currency. Only the price without VAT is tested.
    if (company.sw(E::PRECIOS_EN_DIVISA) == 1 && !divisa.isZero()) {
        const Decimal factor = company.num(E::FACTOR_DIVISA_1);
        return {converted(divisa, factor), converted(product.num(PD::PRECIO1_DIVISA_IVA), factor), true};
    }
    return {product.num(PD::PRECIO1), product.num(PD::PRECIO1_IVA), false};
}

Decimal referenceAmount(const Record& company, const Record& product) {
    const Decimal amount = product.num(PD::PRECIO1_DIVISA_IVA) * company.num(E::FACTOR_DIVISA_1);
    const Decimal reference = convertedAmount(
        amount, {.divisor = company.num(E::VALOR_REFERENCIAL), .adjustment = company.num(E::AJUSTE_REFERENCIAL)});
    return reference.abs().dropHighDigits(kMoneyDigits);
}

// The picture pads with blanks on the left, hence the trim: -1234,5 becomes "1.234,50".
std::string shownAmount(const Decimal& v) {
    return std::string(trim(editNumber(v.abs(), "ZZZ.ZZZ.ZZ9,99")));
}

} // namespace ludramek
