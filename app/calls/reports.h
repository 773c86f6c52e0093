// The calls of the sales reports (forms/reports): the reports that run as a
// batch for the cash close, and the look-ups their range boxes offer.
#pragma once
#include "app/call.h"
#include <string_view>
#include <vector>

namespace ludramek {

// FRMREPVENTASDOCUMENTOS: the document sales report.
struct DocumentSalesCall {
    static constexpr std::string_view kForm = "FRMREPVENTASDOCUMENTOS";
    struct Request {
        Shared<bool> batch = false;                     // ORIGENREPORTEVDOCUMENTOS "CIERRE DE CAJA": build and close
        Item<2> cashBox{"00"};                  // the cash box of the batch run
    };
    struct Answer {};
    static const CallKind& kind();
};

// FRMREPVENTASPRODUCTOS: the product sales report.
struct ProductSalesCall {
    static constexpr std::string_view kForm = "FRMREPVENTASPRODUCTOS";
    struct Request {
        Shared<bool> batch = false;                     // ORIGENREPORTEVPRODUCTOS "CIERRE DE CAJA": build and close
        Shared<Item<2>> cashBox{"00"};                  // CAJA-GLOBAL-EXTERNAL: the batch's cash box, "00" every box
    };
    struct Answer {};
    static const CallKind& kind();
};

// FRMREPVENTASMESONEROS: the waiter sales report (a batch for the day when
// the workstation's cash box closes with it).
struct WaiterSalesCall {
    static constexpr std::string_view kForm = "FRMREPVENTASMESONEROS";
    struct Request {};
    struct Answer {};
    static const CallKind& kind();
};

// FRMREPKARDEXLINEAL: the day's inventory movements report, written at once.
struct InventoryMovementsCall {
    static constexpr std::string_view kForm = "FRMREPKARDEXLINEAL";
    struct Request {};
    struct Answer {};
    static const CallKind& kind();
};

// FRMCONSULTACIERRES: a close chosen for a report's close range. No screen
// of this version has the name: the call says so and answers nothing.
struct CloseLookupCall {
    static constexpr std::string_view kForm = "FRMCONSULTACIERRES";
    struct Request {};
    struct Answer {};
    static const CallKind& kind();
};

// FRMCONSULTAGRUPOS: a product group chosen for a report's range. No screen
// of this version has the name: the call says so and answers nothing.
struct GroupLookupCall {
    static constexpr std::string_view kForm = "FRMCONSULTAGRUPOS";
    struct Request {};
    struct Answer {};
    static const CallKind& kind();
};

std::vector<const CallKind*> reportsCallKinds();

} // namespace ludramek
