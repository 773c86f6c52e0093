/*
 * Cuts the invoice's date and time into numbers, sets a fixed clock to them and lets the clock
 * carry the added hours over days, months and years.
 */
#include "sales/table_time_lock.h"
#include "data/clock.h"

#include <cstdio>
#include <string>

namespace ludramek {

namespace {
// Positions past the end are skipped and a non-digit counts as 0: "1x" gives 10.
int digits(std::string_view s, size_t pos, size_t len) {
    int v = 0;
    for (size_t i = pos; i < pos + len && i < s.size(); ++i) v = v * 10 + (s[i] >= '0' && s[i] <= '9' ? s[i] - '0' : 0);
    return v;
}
} // namespace

LockUntil tableLockUntil(std::string_view fecha, std::string_view hora, int hours) {
    DateTime t;
    t.year = digits(fecha, 0, 4);
    t.month = digits(fecha, 4, 2);
    t.day = digits(fecha, 6, 2);
    t.hour = digits(hora, 0, 2);
    t.minute = digits(hora, 2, 2);
    t.second = digits(hora, 4, 2);
    t.hundredth = digits(hora, 6, 2);
    FixedClock at(t);
    at.advanceSeconds(long(hours) * 3600);
    return {at.dateYYYYMMDD(), at.timeHHMMSSCC()};
}

} // namespace ludramek
