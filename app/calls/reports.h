// The calls of the sales reports (forms/reports) that run as a batch for
// the cash close.
#pragma once
#include "app/call.h"
#include <string_view>
#include <vector>

namespace ludramek {

// FRMREPVENTASDOCUMENTOS: the document sales report.
struct DocumentSalesCall {
    static constexpr std::string_view kForm = "FRMREPVENTASDOCUMENTOS";
    struct Request {
        bool batch = false;                     // ORIGENREPORTEVDOCUMENTOS "CIERRE DE CAJA": build and close
        Item<2> cashBox{"00"};                  // the cash box of the batch run
    };
    struct Answer {};
    static const CallKind& kind();
};

// FRMREPVENTASPRODUCTOS: the product sales report.
struct ProductSalesCall {
    static constexpr std::string_view kForm = "FRMREPVENTASPRODUCTOS";
    struct Request {
        bool batch = false;                     // ORIGENREPORTEVPRODUCTOS "CIERRE DE CAJA": build and close
        Item<2> cashBox{"00"};
    };
    struct Answer {};
    static const CallKind& kind();
};

std::vector<const CallKind*> reportsCallKinds();

} // namespace ludramek
