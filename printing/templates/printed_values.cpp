/*
 * Turns decimals into fixed-width text by handing each value to editNumber with the picture that
 * its width or form selects; whole quantities go through printedWhole.
 */
#include "printing/templates/printed_values.h"

#include "data/picture.h"

namespace ludramek::printing {

std::string printedAmount(const Decimal& value, AmountWidth width) {
    return editNumber(value, width == AmountWidth::Wide ? "ZZ,ZZZ,ZZZ,ZZ9.99-" : "ZZZ,ZZZ,ZZ9.99-", DecimalMark::Point);
}

std::string printedWhole(const Decimal& value) {
    // The fraction goes before editing, so -7.9 becomes -7 and prints a 7 followed by "-".
    return editNumber(value.truncated(0), "ZZ,ZZZ,ZZZ,ZZZ-", DecimalMark::Point, true);
}

std::string printedQuantity(const Decimal& quantity, QuantityForm form) {
    switch (form) {
    case QuantityForm::Whole: return printedWhole(quantity);
    case QuantityForm::TwoDecimals: return editNumber(quantity, "ZZ,ZZZ,ZZ9.99-", DecimalMark::Point);
    case QuantityForm::ThreeDecimals: return editNumber(quantity, "ZZ,ZZZ,ZZ9.999-", DecimalMark::Point);
    }
    return {};
}

} // namespace ludramek::printing
