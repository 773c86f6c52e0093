// touch_actions_bench [--server CONNINFO] [--rounds N] [ACTION ...]
//
// Runs each touch action (touch_actions.h; all of them when none is named)
// N times (5 unless told) on the embedded store, or with --server on a new
// schema of that PostgreSQL server (the PG environment variables fill what
// the connection string leaves out), and prints one line per action:
//   action=NAME round_trips=N median_ms=X
// round_trips is what the store counted for one run (0 on the embedded
// store); both figures are the medians of the runs.
#include "bench/touch_actions.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

namespace {

template <class T> T median(std::vector<T> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

int usage() {
    std::fprintf(stderr, "usage: touch_actions_bench [--server CONNINFO] [--rounds N] [ACTION ...]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    using namespace ludramek::bench;
    std::string server;
    bool onServer = false;
    int rounds = 5;
    std::vector<std::string> names;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--server" && i + 1 < argc) {
            server = argv[++i];
            onServer = true;
        } else if (a == "--rounds" && i + 1 < argc) {
            rounds = std::atoi(argv[++i]);
        } else if (a.rfind("--", 0) == 0) {
            return usage();
        } else {
            names.push_back(a);
        }
    }
    if (rounds < 1) return usage();
    if (names.empty()) names = touchActionNames();
    // libpq reads the PG environment variables for an empty string too, but
    // the actions take an empty string for the embedded store.
    if (onServer && server.empty()) server = "application_name=touch_actions_bench";
    int failed = 0;
    for (const std::string& name : names) {
        try {
            const auto action = makeTouchAction(name, server);
            std::vector<double> ms;
            std::vector<std::uint64_t> trips;
            for (int r = 0; r < rounds; ++r) {
                action->prepare();
                const std::uint64_t before = action->store().roundTrips();
                const auto t0 = std::chrono::steady_clock::now();
                action->run();
                ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
                trips.push_back(action->store().roundTrips() - before);
            }
            std::printf("action=%s round_trips=%llu median_ms=%.2f\n", name.c_str(),
                        static_cast<unsigned long long>(median(trips)), median(ms));
            std::fflush(stdout);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s: %s\n", name.c_str(), e.what());
            ++failed;
        }
    }
    return failed ? 1 : 0;
}
