// Transition: the session items of the cash close's call.
#include "app/calls/bridge.h"
#include "app/calls/close.h"

namespace ludramek {

extern const CallBridge kCloseBridge;

const CallBridge kCloseBridge{};

} // namespace ludramek
