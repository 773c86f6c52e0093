// Every call kind of the system, for the items scripts name
// (SessionItem::find): one list per callee area, each in its area's file.
#pragma once
#include "app/call.h"
#include <vector>

namespace ludramek {

const std::vector<const CallKind*>& allCallKinds();

} // namespace ludramek
