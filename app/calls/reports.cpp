/*
 * Describes the report calls by binding request fields to named items; a call with an empty
 * request and answer is declared with an empty item list. Each description is a static built on
 * first use, and reportsCallKinds() lists their addresses.
 */
#include "app/calls/reports.h"
#include "app/item_builders.h"

namespace ludramek {

const CallKind& DocumentSalesCall::kind() {
    // The batch flag alone gets an item: cashBox is a plain Item in this request, not a Shared
    // one, and has no binding.
    static const CallKind k = declareCall<DocumentSalesCall>(
        "DocumentSalesCall", {.request = {flag("ORIGENREPORTEVDOCUMENTOS", &Request::batch, "CIERRE DE CAJA", "")}});
    return k;
}

const CallKind& ProductSalesCall::kind() {
    // Here the cash box is a Shared field and is bound beside the flag.
    static const CallKind k = declareCall<ProductSalesCall>(
        "ProductSalesCall", {.request = {flag("ORIGENREPORTEVPRODUCTOS", &Request::batch, "CIERRE DE CAJA", ""),
                                         text("CAJA-GLOBAL-EXTERNAL", &Request::cashBox)}});
    return k;
}

const CallKind& WaiterSalesCall::kind() {
    static const CallKind k = declareCall<WaiterSalesCall>("WaiterSalesCall", {});
    return k;
}

const CallKind& InventoryMovementsCall::kind() {
    static const CallKind k = declareCall<InventoryMovementsCall>("InventoryMovementsCall", {});
    return k;
}

const CallKind& CloseLookupCall::kind() {
    static const CallKind k = declareCall<CloseLookupCall>("CloseLookupCall", {});
    return k;
}

const CallKind& GroupLookupCall::kind() {
    static const CallKind k = declareCall<GroupLookupCall>("GroupLookupCall", {});
    return k;
}

std::vector<const CallKind*> reportsCallKinds() {
    return {&DocumentSalesCall::kind(), &ProductSalesCall::kind(),  &WaiterSalesCall::kind(),
            &InventoryMovementsCall::kind(), &CloseLookupCall::kind(), &GroupLookupCall::kind()};
}

} // namespace ludramek
