// Storing a document header that a screen loaded a while ago (the payment
// screen's accept and credit sale, the customer dialog's stamp): in one unit
// of work the header is read again through an input-output connection (held
// against other workstations until the end), refused when it is no longer
// the one the screen loaded, rewritten, and the step's other writes are made;
// all of it lands or none.
#pragma once
#include "data/record.h"
#include "data/record_read.h"
#include <functional>
#include <string>

namespace ludramek {

class Store;

// Other writes of the same unit of work: "" when done, else the message.
using MoreWrites = std::function<std::string()>;

// `loaded`: the header's bytes as the screen read them; `updated`: the
// header to store (same key). `rewriteProblem`: the message when the rewrite
// or the commit fails (a store fault, such as a lost server, is told by its
// cause instead: failureMessage of data/record_read.h, with the step's own
// part `ownPart` after it). Returns "" when everything landed, else the
// message to show (nothing landed).
std::string rewriteLoadedHeader(Store& store, const std::string& loaded, const Record& updated,
                                const std::string& rewriteProblem, const MoreWrites& more = {},
                                const std::string& ownPart = kNothingChanged);

inline constexpr const char* kHeaderChanged = "El documento fue modificado en otra estación!";
inline constexpr const char* kHeaderHeld = "Documento bloqueado por otra estación!";
// The payment screen's own words after a store fault met as it stores the
// payment: whatever was kept before, the payment was not taken.
inline constexpr const char* kPaymentNotStored = "El pago no quedó grabado.";

} // namespace ludramek
