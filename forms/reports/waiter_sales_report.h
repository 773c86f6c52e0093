// The sales-by-waiter report, REPORTES\VMESONEROS.TXT: the paid documents
// still in FACTURAS-T added up per waiter of a code range, each waiter's
// share at the waiters' percentage, and their total. The dates only head the
// report; the documents are every paid one of the open period.
#pragma once
#include "data/decimal.h"

#include <string>

namespace ludramek {

class Runtime;

inline constexpr const char* kWaiterSalesReportFile = "REPORTES\\VMESONEROS.TXT";

struct WaiterSalesCriteria {
    Decimal porcentaje{0, 2};     // the waiters' percentage (0 to 99.99)
    int mesoneroInicial = 0;      // 000: no bound
    int mesoneroFinal = 0;        // 000: no bound
    std::string caja = "00";      // shown in the title
    std::string fechaDesdeTexto, fechaHastaTexto;
};

// Writes the report; false when the file could not be written.
bool buildWaiterSalesReport(Runtime& rt, const WaiterSalesCriteria& criteria);

} // namespace ludramek
