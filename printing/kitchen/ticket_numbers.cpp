/*
 * Formats ticket quantities, finds a printer's counter field and works out the number that
 * follows; storing that number is left to the caller.
 */
#include "printing/kitchen/ticket_numbers.h"

#include "data/layouts/consecutivos.h"
#include "printing/templates/printed_values.h"

namespace ludramek::kitchen {

namespace C = layout::CONSECUTIVOS;

std::string editTicketQuantity(const Decimal& quantity, bool withDecimals) {
    return printing::printedQuantity(quantity, withDecimals ? printing::QuantityForm::TwoDecimals
                                                            : printing::QuantityForm::Whole);
}

const Field* ticketCounter(int printer) {
    if (printer >= 1 && printer <= C::kKitchenPrinters) return &C::CONTADOR_COMANDAS[size_t(printer - 1)];
    // Printers past the first array are numbered from 1 again to index the second.
    const int high = printer - C::kKitchenPrinters;
    if (high >= 1 && high <= C::kKitchenPrintersHigh) return &C::CONTADOR_COMANDAS_ALTAS[size_t(high - 1)];
    return nullptr;
}

Decimal nextCounterValue(const Decimal& value) {
    // 99999998 gives 99999999, and the step after that gives 0, keeping the number within eight
    // digits.
    const long long next = value.toInt() + 1;
    return Decimal::integer(next > 99999999 ? 0 : next);
}

} // namespace ludramek::kitchen
