// touch_actions_bench [--server CONNINFO] [--rounds N] [--invoices N[,N...]] [ACTION ...]
//
// Runs each touch action (touch_actions.h; all of them when none is named)
// N times (5 unless told) on the embedded store, or with --server on a new
// schema of that PostgreSQL server (the PG environment variables fill what
// the connection string leaves out), and prints one line per action and
// day size:
//   action=NAME invoices=N round_trips=N server_bytes=N median_ms=X cpu_ms=X statements=N
// An action with a day of invoices runs once per size --invoices gives
// (repeat it, or separate sizes with commas; 5,000 unless told); the
// others once, on their own day. round_trips is what the store counted for
// one run (0 on the embedded store); server_bytes what the server sent
// for it, counted by a relay the store's connections go through, and
// statements those it sent the server (both 0 on the embedded store);
// median_ms the wall time and cpu_ms the CPU time of the thread that runs
// the action (the store's own threads and the relay's apart). Every figure
// is the median of the runs.
#include "bench/pg_relay.h"
#include "bench/touch_actions.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

template <class T> T median(std::vector<T> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double threadCpuMs() {
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

int usage() {
    std::fprintf(stderr,
                 "usage: touch_actions_bench [--server CONNINFO] [--rounds N] [--invoices N[,N...]] [ACTION ...]\n");
    return 2;
}

struct Figures {
    std::vector<double> ms, cpu;
    std::vector<std::uint64_t> trips, bytes, statements;
};

} // namespace

int main(int argc, char** argv) {
    using namespace ludramek::bench;
    std::string server;
    bool onServer = false;
    int rounds = 5;
    std::vector<int> sizes;
    std::vector<std::string> names;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--server" && i + 1 < argc) {
            server = argv[++i];
            onServer = true;
        } else if (a == "--rounds" && i + 1 < argc) {
            rounds = std::atoi(argv[++i]);
        } else if (a == "--invoices" && i + 1 < argc) {
            std::stringstream list(argv[++i]);
            for (std::string n; std::getline(list, n, ',');) sizes.push_back(std::atoi(n.c_str()));
        } else if (a.rfind("--", 0) == 0) {
            return usage();
        } else {
            names.push_back(a);
        }
    }
    if (rounds < 1 || std::any_of(sizes.begin(), sizes.end(), [](int n) { return n < 1; })) return usage();
    if (sizes.empty()) sizes.push_back(kDayInvoices);
    if (names.empty()) names = touchActionNames();
    // libpq reads the PG environment variables for an empty string too, but
    // the actions take an empty string for the embedded store.
    if (onServer && server.empty()) server = "application_name=touch_actions_bench";
    std::unique_ptr<PgRelay> relay;
    int failed = 0;
    try {
        if (onServer) relay = std::make_unique<PgRelay>(server);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    const auto serverBytes = [&] { return relay ? relay->serverBytes() : 0; };
    const auto statements = [&] { return relay ? relay->statements() : 0; };
    for (const std::string& name : names) {
        bool sized = false;
        try {
            sized = daySized(name);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
            ++failed;
            continue;
        }
        for (int size : sized ? sizes : std::vector<int>{0}) {
            try {
                const auto action = makeTouchAction(name, relay ? relay->conninfo() : "", sized ? size : kDayInvoices);
                Figures f;
                for (int r = 0; r < rounds; ++r) {
                    action->prepare();
                    const std::uint64_t trips = action->store().roundTrips(), bytes = serverBytes(),
                                        sent = statements();
                    const double cpu = threadCpuMs();
                    const auto t0 = std::chrono::steady_clock::now();
                    action->run();
                    f.ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
                    f.cpu.push_back(threadCpuMs() - cpu);
                    f.trips.push_back(action->store().roundTrips() - trips);
                    f.bytes.push_back(serverBytes() - bytes);
                    f.statements.push_back(statements() - sent);
                }
                std::printf(
                    "action=%s invoices=%d round_trips=%llu server_bytes=%llu median_ms=%.2f cpu_ms=%.2f statements=%llu\n",
                    name.c_str(), action->invoices(), static_cast<unsigned long long>(median(f.trips)),
                    static_cast<unsigned long long>(median(f.bytes)), median(f.ms), median(f.cpu),
                    static_cast<unsigned long long>(median(f.statements)));
                std::fflush(stdout);
            } catch (const std::exception& e) {
                std::fprintf(stderr, "%s (%d invoices): %s\n", name.c_str(), size, e.what());
                ++failed;
            }
        }
    }
    return failed ? 1 : 0;
}
