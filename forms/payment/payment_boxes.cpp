/*
 * Parses the box texts into amounts, lets totalizarRecibido work out the payment, then writes back
 * just the texts whose amounts it converted or cleared.
 */
#include "forms/payment/payment_boxes.h"
#include "forms/common/amount_text.h"

namespace ludramek {

PaymentFigures totalizeBoxes(Record& header, const PaymentDocument& doc, std::vector<std::string>& boxes,
                             CurrencySlots& currency, const PaymentRates& rates) {
    std::vector<Decimal> amounts;
    // Points are ignored, so "1.00" counts as 100.
    for (const std::string& text : boxes) amounts.push_back(conversor(text));
    const PaymentFigures f = totalizarRecibido(header, doc, amounts, currency, rates);
    for (size_t e = 0; e < f.boxes.size(); ++e) {
        switch (f.boxes[e].change) {
        case BoxAfter::Change::Kept: break;
        // With factor 36.50 a typed "20" becomes "730,00", and the next run over these texts
        // starts from that.
        case BoxAfter::Change::Shows: boxes[e] = amountBoxText(f.boxes[e].amount); break;
        case BoxAfter::Change::Cleared: boxes[e].clear(); break;
        }
    }
    return f;
}

} // namespace ludramek
