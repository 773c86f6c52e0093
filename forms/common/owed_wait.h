// A log-in's wait before it sends the kitchen tickets another workstation
// left owed (forms/common/owed_pickup.h). On a server a live workstation's
// table lock lapses when the server restarts or ends its sessions, and the
// workstation takes it back within kHoldsComeBackWithin (data/store.h),
// also while it prints: a table whose lock is found free may be one whose
// workstation is printing its lines right now. So the tickets of a table
// found free are sent only once that bound has passed since this log-in
// first found it free; by then a live workstation holds its table again
// (and its printer's send lock), and what it printed is marked. Where holds
// cannot lapse a free table's workstation is gone: nothing is waited for.
#pragma once
#include <chrono>
#include <map>
#include <string>
#include <vector>

namespace ludramek {

class Runtime;

class OwedWait {
public:
    explicit OwedWait(Runtime& rt) : rt_(rt) {}
    // Waits, telling the screen, until the bound has passed since each of
    // `tables` (table codes, as the lock records key them) whose lock is
    // free was first found free here. A table held now, or without a lock
    // record (never taken), is not waited for.
    void forTables(const std::vector<std::string>& tables);

private:
    Runtime& rt_;
    std::map<std::string, std::chrono::steady_clock::time_point> firstFree_;
};

} // namespace ludramek
