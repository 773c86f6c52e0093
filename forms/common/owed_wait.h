// A log-in's look at the workstations that were at work on what it finds
// owed (forms/common/owed_pickup.h): the workstation that took a table last
// (its order's unsent lines), or the one that sends an invoice's kitchen
// tickets, as the table's lock record names them (sales/table_lock.h).
// Their lines go out from here only once that workstation is gone, never
// while it stands, whatever it does or waits for (a printer, a dialog, a
// slow program): on one machine once its process has ended; on a server
// once no data session of it stands (Store::presenceOf) and none has come
// back for kWorkstationGoneAfter since this log-in first found it absent
// (a live workstation whose sessions the server ended stands again at its
// next look, every second while it waits, or at its step's next request).
// A record that names no workstation, or this one, keeps nothing back.
#pragma once
#include <chrono>
#include <map>
#include <string>
#include <vector>

namespace ludramek {

class Runtime;

// A workstation named at work on something owed, and what it is in words
// for the screen ("la mesa S03", "la factura 0100000123").
struct OwedWorker {
    std::string workstation;
    std::string what;
};

class OwedWait {
public:
    explicit OwedWait(Runtime& rt) : rt_(rt) {}
    // For each of `workers`, whether its workstation is gone: waits,
    // telling the screen, while one found absent may still come back. A
    // workstation whose presence cannot be looked at keeps its lines (the
    // store's fault shows at the step's next operation). What one call
    // found holds for the later calls of the same log-in.
    std::vector<bool> gone(const std::vector<OwedWorker>& workers);

private:
    Runtime& rt_;
    std::map<std::string, bool> decided_;   // by workstation: gone or not
    std::map<std::string, std::chrono::steady_clock::time_point> firstAbsent_;
};

} // namespace ludramek
