// The two reports of what each waiter sold from one cash box's open period
// (the documents still in FACTURAS-T, whatever their date), both built by
// print-only forms for the box in CAJA-GLOBAL-EXTERNAL:
//  - REPORTES\VPRODSMESONS.TXT: every active waiter with sales, the products
//    he sold (quantity, amount) and his documents' subtotal, service charge,
//    VAT and total;
//  - REPORTES\VPRODMESON.TXT: every active waiter's quantity of the box's
//    single product (CAJAS.CODIGO-220) and his documents' service charge.
// Documents and lines are read once and summed per waiter and product.
#pragma once
#include <string>

namespace ludramek {

class Runtime;

inline constexpr const char* kWaiterProductsReportFile = "REPORTES\\VPRODSMESONS.TXT";
inline constexpr const char* kWaiterSingleProductReportFile = "REPORTES\\VPRODMESON.TXT";

// False when the file could not be written.
bool buildWaiterProductsReport(Runtime& rt, const std::string& caja);
// `producto`: the single product's five-character code.
bool buildWaiterSingleProductReport(Runtime& rt, const std::string& caja, const std::string& producto);

} // namespace ludramek
