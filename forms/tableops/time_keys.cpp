/*
 * Steps packed times of day forward, carrying as a clock does, until a key is free.
 */
#include "forms/tableops/time_keys.h"

namespace ludramek {

long long nextHundredth(long long t) {
    // Two decimal digits per field: 12595999 splits into 12, 59, 59 and 99, and the carries make
    // it 13000000.
    long long cc = t % 100, ss = t / 100 % 100, mm = t / 10000 % 100, hh = t / 1000000;
    if (++cc == 100) {
        cc = 0;
        if (++ss == 60) {
            ss = 0;
            if (++mm == 60) {
                mm = 0;
                if (++hh == 24) hh = 0;
            }
        }
    }
    return ((hh * 100 + mm) * 100 + ss) * 100 + cc;
}

long long freeTimeKey(long long wanted, std::set<long long>& taken) {
    long long key = wanted;
    // A day has 8,640,000 hundredths: a table never holds them all.
    while (taken.count(key)) key = nextHundredth(key);
    taken.insert(key);
    return key;
}

} // namespace ludramek
