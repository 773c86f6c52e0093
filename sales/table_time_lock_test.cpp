#include "sales/table_time_lock.h"

#include <gtest/gtest.h>

namespace ludramek {
namespace {

TEST(TableTimeLock, CarriesHoursOnTheRealCalendar) {
    struct Case {
        const char* fecha;
        const char* hora;
        int hours;
        const char* untilFecha;
        const char* untilHora;
    };
    const Case cases[] = {
        {"20240305", "10153000", 3, "20240305", "13153000"},    // same day, minutes and hundredths kept
        {"20240305", "10153045", 14, "20240306", "00153045"},   // 24:15 is a quarter past midnight
        {"20240305", "10000000", 14, "20240306", "00000000"},   // exactly midnight is the next day
        {"20241231", "22000000", 5, "20250101", "03000000"},    // year end
        {"20240228", "23000000", 2, "20240229", "01000000"},    // leap year: 29 February
        {"20230228", "23000000", 2, "20230301", "01000000"},    // common year: 1 March
        {"20240229", "20000000", 6, "20240301", "02000000"},
        {"20240430", "23300000", 1, "20240501", "00300000"},    // month of 30 days
        {"20240131", "12000000", 100, "20240204", "16000000"},  // more than a day: every hour counts
        {"20241230", "00000000", 999, "20250209", "15000000"},  // the largest lock
        {"20240305", "10153000", 0, "20240305", "10153000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fecha) + " " + c.hora + " + " + std::to_string(c.hours));
        const LockUntil until = tableLockUntil(c.fecha, c.hora, c.hours);
        EXPECT_EQ(until.fecha, c.untilFecha);
        EXPECT_EQ(until.hora, c.untilHora);
    }
}

} // namespace
} // namespace ludramek
