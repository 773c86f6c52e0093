// Transition: the session items of the document queries' call.
#include "app/calls/bridge.h"
#include "app/calls/queries.h"
#include "app/session.h"

namespace ludramek {

extern const CallBridge kDocumentQueryBridge;

const CallBridge kDocumentQueryBridge{
    .requestToSession = [](const CallSlot& c, Session& s) { s.reg08Par = requestOf<DocumentQueryCall>(c).table; },
    .requestFromSession = [](CallSlot& c, const Session& s) { requestOf<DocumentQueryCall>(c).table = s.reg08Par; }};

} // namespace ludramek
