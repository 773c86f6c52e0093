/*
 * Describes the cash count and expenses calls with empty item lists, since neither has request or
 * answer fields. Each description is a function-local static, built on first use, so the pointers
 * listed at the end stay valid while the program runs.
 */
#include "app/calls/cashcount.h"

namespace ludramek {

const CallKind& CashCountCall::kind() {
    static const CallKind k = declareCall<CashCountCall>("CashCountCall", {});
    return k;
}

const CallKind& ExpensesCall::kind() {
    static const CallKind k = declareCall<ExpensesCall>("ExpensesCall", {});
    return k;
}

std::vector<const CallKind*> cashCountCallKinds() { return {&CashCountCall::kind(), &ExpensesCall::kind()}; }

} // namespace ludramek
