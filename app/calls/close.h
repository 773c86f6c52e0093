// The call of the cash close (forms/close).
#pragma once
#include "app/call.h"
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ludramek {

// FRMCIERRECAJA: the X or Z close of a cash box.
struct CloseCall {
    static constexpr std::string_view kForm = "FRMCIERRECAJA";
    // Unset: neither (a blank title, not a Z close): opened by name with
    // TIPO-CIERRE other than "CORTE X" or "CORTE Z".
    enum class Kind { Unset, X, Z };
    struct Request {
        Shared<Kind> kind = Kind::Unset;                // TIPO-CIERRE "CORTE X"/"CORTE Z"
        // IMPRESORA-PARA-CORTESXZ: the printer of the fiscal X and Z reports
        // until a box is chosen (two digits); none: "00".
        Shared<std::optional<std::string>> fiscalPrinter;
    };
    struct Answer {};
    static const CallKind& kind();
    // The close's name as its title and report show it: "CORTE X",
    // "CORTE Z", "" when unset.
    static std::string_view kindName(Kind k);
};

std::vector<const CallKind*> closeCallKinds();

} // namespace ludramek
