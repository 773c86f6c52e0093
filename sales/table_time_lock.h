// The end of a table's time lock after an invoice: the invoice's date and
// time plus the lock hours, on the real calendar (29 February in leap years,
// hours past midnight carried into the following days).
#pragma once
#include <string>
#include <string_view>

namespace ludramek {

struct LockUntil {
    std::string fecha;   // YYYYMMDD
    std::string hora;    // HHMMSSCC; minutes, seconds and hundredths are the invoice's
};

// `fecha` YYYYMMDD and `hora` HHMMSSCC of the invoice; `hours` 0 to 999.
LockUntil tableLockUntil(std::string_view fecha, std::string_view hora, int hours);

} // namespace ludramek
