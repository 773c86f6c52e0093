#include "forms/payment/payment_boxes.h"
#include "app/session.h"
#include "forms/common/amount_text.h"

namespace ludramek {

PaymentFigures totalizeBoxes(Record& header, const PaymentDocument& doc, std::vector<std::string>& boxes,
                             CurrencySlots& currency, const PaymentRates& rates) {
    std::vector<Decimal> amounts;
    for (const std::string& text : boxes) amounts.push_back(conversor(text));
    const PaymentFigures f = totalizarRecibido(header, doc, amounts, currency, rates);
    for (size_t e = 0; e < f.boxes.size(); ++e) {
        switch (f.boxes[e].change) {
        case BoxAfter::Change::Kept: break;
        case BoxAfter::Change::Shows: boxes[e] = amountBoxText(f.boxes[e].amount); break;
        case BoxAfter::Change::Cleared: boxes[e].clear(); break;
        }
    }
    return f;
}

void storeFigures(Session& s, const PaymentFigures& f) {
    Decimal* byKind[9] = {nullptr, &s.montoEfectivoLec, &s.montoChequeLec, &s.montoDebitoLec, &s.montoCreditoLec,
                          &s.montoBonoLec, &s.montoOtrosLec, &s.montoDivisaLec, &s.montoDivisa2Lec};
    for (int k = 1; k <= 8; ++k) *byKind[k] = f.kinds[k].fitted(11, 2);
    s.montoIgtfLec = f.igtf.fitted(11, 2);
    s.montoVueltoLec = f.montoVuelto.fitted(11, 2);
}

} // namespace ludramek
