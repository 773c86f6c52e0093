// The inventory-movement report, REPORTES\OPERACIONES.TXT: for every active
// product in code order, its opening quantity at the first day of the
// period, the entries and exits within it and the closing quantity, counted
// from the inventory documents (DETALLES) and the sold lines of the current
// and closed invoices. A run that lists no product leaves the file empty.
#pragma once
#include <string>

namespace ludramek {

class Runtime;

inline constexpr const char* kInventoryMovementsReportFile = "REPORTES\\OPERACIONES.TXT";

struct InventoryPeriod {
    std::string desde, hasta;             // YYYYMMDD
    std::string desdeTexto, hastaTexto;   // as the form shows them (DD/MM/YYYY)
};

// Writes the report; false when the file could not be written.
bool buildInventoryMovementsReport(Runtime& rt, const InventoryPeriod& period);

} // namespace ludramek
