#include "printing/kitchen/ticket_numbers.h"

#include "data/layouts/consecutivos.h"
#include "data/picture.h"

namespace ludramek::kitchen {

namespace C = layout::CONSECUTIVOS;

std::string editTicketAmount(const Decimal& value) {
    return editNumber(value, "ZZZ,ZZZ,ZZ9.99-", DecimalMark::Point);
}

std::string editTicketAmountWide(const Decimal& value) {
    return editNumber(value, "ZZ,ZZZ,ZZZ,ZZ9.99-", DecimalMark::Point);
}

std::string editWholeNumber(const Decimal& value) {
    return editNumber(value.truncated(0), "ZZ,ZZZ,ZZZ,ZZZ-", DecimalMark::Point, true);
}

std::string editTicketQuantity(const Decimal& quantity, bool withDecimals) {
    return withDecimals ? editNumber(quantity, "ZZ,ZZZ,ZZ9.99-", DecimalMark::Point) : editWholeNumber(quantity);
}

std::string ticketDate(std::string_view d) {
    if (d.size() < 8) return std::string(10, ' ');
    return std::string(d.substr(6, 2)) + "/" + std::string(d.substr(4, 2)) + "/" + std::string(d.substr(0, 4));
}

std::string ticketTime(std::string_view t) {
    if (t.size() < 6) return std::string(8, ' ');
    return std::string(t.substr(0, 2)) + ":" + std::string(t.substr(2, 2)) + ":" + std::string(t.substr(4, 2));
}

const Field* ticketCounter(int printer) {
    if (printer >= 1 && printer <= C::kKitchenPrinters) return &C::CONTADOR_COMANDAS[size_t(printer - 1)];
    const int high = printer - C::kKitchenPrinters;
    if (high >= 1 && high <= C::kKitchenPrintersHigh) return &C::CONTADOR_COMANDAS_ALTAS[size_t(high - 1)];
    return nullptr;
}

Decimal nextCounterValue(const Decimal& value) {
    const long long next = value.toInt() + 1;
    return Decimal::integer(next > 99999999 ? 0 : next);
}

} // namespace ludramek::kitchen
