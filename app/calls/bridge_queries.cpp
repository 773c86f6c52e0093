// Transition: the session items of the document queries' call.
#include "app/calls/bridge.h"
#include "app/calls/queries.h"
#include "app/session.h"

namespace ludramek {

extern const CallBridge kDocumentQueryBridge;

const CallBridge kDocumentQueryBridge{.requestToSession = bridge::whereToSession<DocumentQueryCall>,
                                      .requestFromSession = bridge::whereFromSession<DocumentQueryCall>};

} // namespace ludramek
