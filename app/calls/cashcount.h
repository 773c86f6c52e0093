// The calls of the cash count and expenses screens (forms/cashcount).
#pragma once
#include "app/call.h"
#include <string_view>
#include <vector>

namespace ludramek {

// FRMCONTARDINERO: the money of a cash box counted, saved and printed; it
// asks nothing of its caller and answers nothing.
struct CashCountCall {
    static constexpr std::string_view kForm = "FRMCONTARDINERO";
    struct Request {};
    struct Answer {};
    static const CallKind& kind();
};

// FRMGASTOS: the expenses of the workstation's cash box, entered and printed.
struct ExpensesCall {
    static constexpr std::string_view kForm = "FRMGASTOS";
    struct Request {};
    struct Answer {};
    static const CallKind& kind();
};

std::vector<const CallKind*> cashCountCallKinds();

} // namespace ludramek
