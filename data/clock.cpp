/*
 * Turns a reading of a clock into fixed-width date and time text, and such text into the form
 * shown to people. The text methods rest on the virtual now(), so a system clock and a fixed one
 * are formatted alike. Moving the fixed clock goes through day numbers, which settle month ends
 * and leap years.
 */
#include "data/clock.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace ludramek {

namespace {

std::string twoDigits(int a, int b, int c, int d) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d%02d%02d%02d", a % 100, b % 100, c % 100, d % 100);
    return buf;
}

} // namespace

std::string Clock::dateYYYYMMDD() const {
    const DateTime t = now();
    return dateText({t.year, t.month, t.day});
}

// Relies on dateText giving eight characters: without the first two, the year keeps its last two
// digits.
std::string Clock::dateYYMMDD() const { return dateYYYYMMDD().substr(2); }

std::string Clock::timeHHMMSSCC() const {
    DateTime t = now();
    return twoDigits(t.hour, t.minute, t.second, t.hundredth);
}

DateTime SystemClock::now() const {
    using namespace std::chrono;
    auto tp = system_clock::now();
    std::time_t secs = system_clock::to_time_t(tp);
    auto ms = duration_cast<milliseconds>(tp.time_since_epoch()).count() % 1000;
    // Before 1970 the count is negative and so is its remainder; this brings it back to 0..999.
    if (ms < 0) ms += 1000;
    std::tm tm{};
    localtime_r(&secs, &tm);
    DateTime t;
    t.year = tm.tm_year + 1900;
    t.month = tm.tm_mon + 1;
    t.day = tm.tm_mday;
    t.hour = tm.tm_hour;
    t.minute = tm.tm_min;
    t.second = tm.tm_sec > 59 ? 59 : tm.tm_sec;  // a leap second stays within the minute
    t.hundredth = int(ms / 10);
    return t;
}

void FixedClock::advanceSeconds(long seconds) {
    long days = dayNumber(Date{t_.year, t_.month, t_.day});
    long secs = t_.hour * 3600L + t_.minute * 60L + t_.second + seconds;
    days += secs / 86400;
    secs %= 86400;
    // Division truncates toward zero, so 00:00:00 moved by -1 leaves 0 days and -1 seconds; that
    // becomes 86399, 23:59:59 of the day before.
    if (secs < 0) {
        secs += 86400;
        --days;
    }
    const Date d = dateOfDayNumber(days);
    t_.year = d.year;
    t_.month = d.month;
    t_.day = d.day;
    t_.hour = int(secs / 3600);
    t_.minute = int(secs / 60 % 60);
    t_.second = int(secs % 60);
}

std::string showDate(std::string_view d, char separator) {
    if (d.size() < 8) return std::string(d);
    std::string out;
    out.append(d.substr(6, 2)).append(1, separator).append(d.substr(4, 2)).append(1, separator).append(d.substr(0, 4));
    return out;
}

std::string showTime(std::string_view t, TimeForm form) {
    const bool seconds = form == TimeForm::WithSeconds;
    // Only the part shown has to be there: "1345" becomes "13:45" without seconds, but is returned
    // unchanged when seconds are wanted.
    if (t.size() < (seconds ? 6u : 4u)) return std::string(t);
    std::string out;
    out.append(t.substr(0, 2)).append(":").append(t.substr(2, 2));
    if (seconds) out.append(":").append(t.substr(4, 2));
    return out;
}

} // namespace ludramek
