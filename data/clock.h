// Date and time from an injectable clock, so that tests fix them. Dates
// follow data/calendar.h.
#pragma once
#include "data/calendar.h"
#include <functional>
#include <string>

namespace ludramek {

struct DateTime {
    int year = 2000, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0, hundredth = 0;
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual DateTime now() const = 0;

    std::string dateYYYYMMDD() const;   // "20240305"
    std::string dateYYMMDD() const;     // "240305"
    std::string timeHHMMSSCC() const;   // "13452207"
};

// The machine's local time.
class SystemClock : public Clock {
public:
    DateTime now() const override;
};

// A clock the caller sets; tests and scripts use it.
class FixedClock : public Clock {
public:
    explicit FixedClock(DateTime t) : t_(t) {}
    DateTime now() const override { return t_; }
    void set(DateTime t) { t_ = t; }
    // Moves the clock forward by the given seconds (carrying into the date).
    void advanceSeconds(long seconds);
private:
    DateTime t_;
};

// How screens, reports and printouts show a stored date and time of day.
// "YYYYMMDD" -> "DD/MM/YYYY" (printouts use "-": "DD-MM-YYYY").
std::string showDate(std::string_view yyyymmdd, char separator = '/');
// "HHMMSSCC" -> "HH:MM:SS", or "HH:MM" without the seconds.
enum class TimeForm { WithSeconds, HoursMinutes };
std::string showTime(std::string_view hhmmsscc, TimeForm form = TimeForm::WithSeconds);
// A value shorter than its form is shown as it is.

} // namespace ludramek
