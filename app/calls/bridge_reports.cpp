// Transition: the session items of the sales reports' calls.
#include "app/calls/bridge.h"
#include "app/calls/reports.h"
#include "app/session.h"

namespace ludramek {

// Gives both sales reports the same request bridge, built from the cash box helpers instantiated
// for each call type. No answer functions are set, so nothing comes back to the session through
// these bridges.
extern const CallBridge kDocumentSalesBridge, kProductSalesBridge;

const CallBridge kDocumentSalesBridge{.requestToSession = bridge::cashBoxToSession<DocumentSalesCall>,
                                      .requestFromSession = bridge::cashBoxFromSession<DocumentSalesCall>};

const CallBridge kProductSalesBridge{.requestToSession = bridge::cashBoxToSession<ProductSalesCall>,
                                     .requestFromSession = bridge::cashBoxFromSession<ProductSalesCall>};

} // namespace ludramek
