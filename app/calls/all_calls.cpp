/*
 * Joins the call kind lists of the callee areas into one vector, built on the first call and
 * returned by reference from then on. It holds pointers only, so the kinds themselves stay where
 * their areas keep them.
 */
#include "app/calls/all_calls.h"

#include "app/calls/cashcount.h"
#include "app/calls/close.h"
#include "app/calls/common.h"
#include "app/calls/customers.h"
#include "app/calls/documents.h"
#include "app/calls/fiscal.h"
#include "app/calls/kitchen.h"
#include "app/calls/lines.h"
#include "app/calls/options.h"
#include "app/calls/orders.h"
#include "app/calls/payment.h"
#include "app/calls/queries.h"
#include "app/calls/receivables.h"
#include "app/calls/reports.h"
#include "app/calls/tableops.h"
#include "app/calls/tables.h"

namespace ludramek {

const std::vector<const CallKind*>& allCallKinds() {
    static const std::vector<const CallKind*> all = [] {
        std::vector<const CallKind*> out;
        // The lists keep this order, common first and cash count last, and a kind listed twice
        // would stay twice. A new area's list must be added here to be found.
        for (const auto& area :
             {commonCallKinds(), ordersCallKinds(), linesCallKinds(), tablesCallKinds(), tableopsCallKinds(),
              optionsCallKinds(), paymentCallKinds(), customersCallKinds(), fiscalCallKinds(), documentsCallKinds(),
              kitchenCallKinds(), queriesCallKinds(), receivablesCallKinds(), reportsCallKinds(), closeCallKinds(),
              cashCountCallKinds()})
            out.insert(out.end(), area.begin(), area.end());
        return out;
    }();
    return all;
}

} // namespace ludramek
