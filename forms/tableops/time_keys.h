// Order lines are keyed by their table and the time of day they were written
// (HHMMSSCC). A line that would take a key its table already has takes the
// next free hundredth instead.
#pragma once
#include <set>

namespace ludramek {

// The time one hundredth after `hhmmsscc`; 23:59:59.99 is followed by
// 00:00:00.00.
long long nextHundredth(long long hhmmsscc);

// `wanted`, or the first hundredth after it that is not in `taken`; the key
// returned is added to `taken`.
long long freeTimeKey(long long wanted, std::set<long long>& taken);

} // namespace ludramek
