// Transition: the session items of the sales reports' calls.
#include "app/calls/bridge.h"
#include "app/calls/reports.h"
#include "app/session.h"

namespace ludramek {

extern const CallBridge kDocumentSalesBridge, kProductSalesBridge;

const CallBridge kDocumentSalesBridge{
    .requestToSession = [](const CallSlot& c, Session& s) { s.cajaGlobalExternal = requestOf<DocumentSalesCall>(c).cashBox; },
    .requestFromSession = [](CallSlot& c, const Session& s) {
        requestOf<DocumentSalesCall>(c).cashBox = s.cajaGlobalExternal;
    }};

const CallBridge kProductSalesBridge{
    .requestToSession = [](const CallSlot& c, Session& s) { s.cajaGlobalExternal = requestOf<ProductSalesCall>(c).cashBox; },
    .requestFromSession = [](CallSlot& c, const Session& s) {
        requestOf<ProductSalesCall>(c).cashBox = s.cajaGlobalExternal;
    }};

} // namespace ludramek
