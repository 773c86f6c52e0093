/*
 * Describes the document query, whose one declared item is the mode.
 */
#include "app/calls/queries.h"
#include "app/calls/call_items.h"

namespace ludramek {

const CallKind& DocumentQueryCall::kind() {
    // The request's table is a plain Record with no item, so it passes only in the struct.
    static const CallKind k = declareCall<DocumentQueryCall>(
        "DocumentQueryCall",
        {.request = {queryModeItem(&Request::mode)}});
    return k;
}

std::vector<const CallKind*> queriesCallKinds() { return {&DocumentQueryCall::kind()}; }

} // namespace ludramek
