// touch_rounds_bench [--server CONNINFO | --embedded] [--rounds N] [--latency MS] [--each]
//
// Runs the waiter's round N times (3 unless told; each a run of the program
// on a table of its own) and then the cashier's round (touch_rounds.h) on
// a new demonstration installation whose records are on a PostgreSQL
// server: the one CONNINFO names, in a new schema (the PG environment
// variables fill what it leaves out), else the tests' own throwaway server.
// The store's connections reach the server through a relay (pg_relay.h)
// that adds MS milliseconds to each round trip (none unless told).
// --embedded runs them on the embedded store instead (no round trips: the
// times alone). Prints, for each touch of the rounds, by its name:
//   touch="NAME" round_trips=MIN-MAX relay_round_trips=MIN-MAX statements=MIN-MAX median_ms=X
// (over the rounds that have it; round_trips counted by the store, the
// others by the relay), then each round's sums:
//   round=NAME round_trips=N relay_round_trips=N statements=N ms=X
// With --each, every touch of every round as it runs as well. Ends with
// status 1 when a round failed (a form not on top where it should be, a
// message box, an error of a procedure), and, on a server, when a touch
// cost more than 20 round trips or a round more than 300 (it names them).
#include "app/installation.h"
#include "app/runtime.h"
#include "app/testing/demo_install.h"
#include "bench/pg_relay.h"
#include "bench/scratch_places.h"
#include "bench/touch_rounds.h"
#include "data/store_setting.h"
#include "data/testing/pg_server.h"
#include "forms/all_forms.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace ludramek;
using namespace ludramek::bench;

constexpr std::uint64_t kMostPerTouch = 20, kMostPerRound = 300;

int usage() {
    std::fprintf(stderr,
                 "usage: touch_rounds_bench [--server CONNINFO | --embedded] [--rounds N] [--latency MS] [--each]\n");
    return 2;
}

struct Cost {
    std::uint64_t trips = 0, relayTrips = 0, statements = 0;
    double ms = 0;
    Cost& operator+=(const Cost& o) {
        trips += o.trips;
        relayTrips += o.relayTrips;
        statements += o.statements;
        ms += o.ms;
        return *this;
    }
};

// What the relay and the store counted so far.
struct Counters {
    const PgRelay* relay = nullptr;
    Cost now(const Store& store) const {
        return {store.roundTrips(), relay ? relay->roundTrips() : 0, relay ? relay->statements() : 0, 0};
    }
};

std::string failureOf(const HeadlessHost& host, const Touch& t) {
    const Message* m = host.pendingMessage();
    if (m && (t.message.empty() || m->text.rfind(t.message, 0) != 0)) return "a message waits: " + m->text;
    if (!m && !t.message.empty()) return "no message waits, expected: " + t.message;
    for (const std::string& line : host.log)
        if (line.rfind("error:", 0) == 0) return line;
    const Form* top = host.top();
    const std::string on = top ? top->programName() : std::string("no form");
    return on == t.form ? std::string() : "expected " + t.form + " on top, found " + on;
}

// Runs `round` as one run of the program on `install`, starting `minute`
// minutes after noon: the touches' costs.
std::vector<Cost> runRound(const fs::path& install, const Round& round, int minute, const Counters& counters,
                           bool each) {
    std::string error;
    auto inst = Installation::open(install, DateTime{2024, 3, 5, 12, minute, 0, 0}, error);
    if (!inst) throw std::runtime_error("the installation: " + error);
    HeadlessHost host;
    Runtime rt(host, *inst->store, inst->session, *inst->clock, inst->paths, inst->commands);
    host.attach(rt);
    host.start("FRMACCESO");
    std::vector<Cost> costs;
    for (const Touch& t : round.touches) {
        // A few seconds pass between two touches, as at a table.
        if (inst->fixedClock) inst->fixedClock->advanceSeconds(3);
        const Cost before = counters.now(*inst->store);
        const auto t0 = std::chrono::steady_clock::now();
        try {
            t.act(host);
        } catch (const std::exception& e) {
            throw std::runtime_error(round.name + ", " + t.name + ": " + e.what());
        }
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        const Cost after = counters.now(*inst->store);
        costs.push_back({after.trips - before.trips, after.relayTrips - before.relayTrips,
                         after.statements - before.statements, ms});
        if (each)
            std::printf("round=%s touch=\"%s\" round_trips=%llu relay_round_trips=%llu statements=%llu ms=%.2f\n",
                        round.name.c_str(), t.name.c_str(), static_cast<unsigned long long>(costs.back().trips),
                        static_cast<unsigned long long>(costs.back().relayTrips),
                        static_cast<unsigned long long>(costs.back().statements), ms);
        if (const std::string why = failureOf(host, t); !why.empty())
            throw std::runtime_error(round.name + ", " + t.name + ": " + why);
    }
    host.stop();
    // The printers' programs the round started without waiting end before
    // the installation goes.
    inst->commands.awaitUnwaited(std::chrono::seconds(10));
    return costs;
}

std::string range(const std::vector<std::uint64_t>& v) {
    const auto [lo, hi] = std::minmax_element(v.begin(), v.end());
    return *lo == *hi ? std::to_string(*lo) : std::to_string(*lo) + "-" + std::to_string(*hi);
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    std::string server;
    bool given = false, embedded = false, each = false;
    int rounds = 3;
    double latencyMs = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--server" && i + 1 < argc) {
            server = argv[++i];
            given = true;
        } else if (a == "--embedded") {
            embedded = true;
        } else if (a == "--rounds" && i + 1 < argc) {
            rounds = std::atoi(argv[++i]);
        } else if (a == "--latency" && i + 1 < argc) {
            latencyMs = std::atof(argv[++i]);
        } else if (a == "--each") {
            each = true;
        } else {
            return usage();
        }
    }
    if (rounds < 1 || rounds > kMostWaiterRounds || latencyMs < 0 || (given && embedded)) return usage();
    registerAllForms();
    try {
        // The records' schema on the server, and the relay the workstation
        // reaches it through.
        std::unique_ptr<ServerSchema> schema;
        std::string records;
        if (given) {
            schema = std::make_unique<ServerSchema>(server.empty() ? "application_name=touch_rounds_bench" : server);
            records = schema->conninfo();
        } else if (!embedded) {
            std::string why;
            const auto fresh = test_support::freshServerStore(why);
            if (!fresh) throw std::runtime_error("no server: " + why);
            records = *fresh;
        }
        std::unique_ptr<PgRelay> relay;
        if (!embedded)
            relay = std::make_unique<PgRelay>(
                records, std::chrono::microseconds(static_cast<long long>(latencyMs * 1000)));
        TempFolder folder;
        const fs::path install = folder.path / "install";
        if (!test_support::makeDemoInstallation(install, {nullptr, records}))
            throw std::runtime_error("the demonstration installation could not be made");
        if (relay && !writeStoreSetting(install / "DATA", {StoreSetting::Backend::Server, relay->conninfo()}))
            throw std::runtime_error("the store setting could not be written");
        for (const char* sub : {"DOCUMENTOS", "REPORTES"}) fs::create_directories(install / sub);
        std::vector<Round> day;
        for (int n = 0; n < rounds; ++n) day.push_back(waiterRound(n));
        day.push_back(cashierRound());
        const Counters counters{relay.get()};
        // Each touch's costs by its name, in the order first met.
        std::vector<std::string> names;
        std::map<std::string, std::vector<Cost>> byName;
        std::vector<std::pair<std::string, Cost>> sums;
        std::vector<std::string> over;
        for (size_t r = 0; r < day.size(); ++r) {
            const Round& round = day[r];
            const std::vector<Cost> costs = runRound(install, round, int(r), counters, each);
            Cost sum;
            for (size_t i = 0; i < costs.size(); ++i) {
                const std::string& name = round.touches[i].name;
                if (!byName.count(name)) names.push_back(name);
                byName[name].push_back(costs[i]);
                sum += costs[i];
                if (relay && costs[i].trips > kMostPerTouch)
                    over.push_back(round.name + ", " + name + ": " + std::to_string(costs[i].trips) + " round trips");
            }
            if (relay && sum.trips > kMostPerRound)
                over.push_back(round.name + ": " + std::to_string(sum.trips) + " round trips");
            sums.emplace_back(round.name, sum);
        }
        for (const std::string& name : names) {
            std::vector<std::uint64_t> trips, relayTrips, statements;
            std::vector<double> ms;
            for (const Cost& c : byName[name]) {
                trips.push_back(c.trips);
                relayTrips.push_back(c.relayTrips);
                statements.push_back(c.statements);
                ms.push_back(c.ms);
            }
            std::printf("touch=\"%s\" round_trips=%s relay_round_trips=%s statements=%s median_ms=%.2f\n", name.c_str(),
                        range(trips).c_str(), range(relayTrips).c_str(), range(statements).c_str(), median(ms));
        }
        for (const auto& [name, c] : sums)
            std::printf("round=%s round_trips=%llu relay_round_trips=%llu statements=%llu ms=%.2f\n", name.c_str(),
                        static_cast<unsigned long long>(c.trips), static_cast<unsigned long long>(c.relayTrips),
                        static_cast<unsigned long long>(c.statements), c.ms);
        for (const std::string& o : over) std::fprintf(stderr, "over: %s\n", o.c_str());
        return over.empty() ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
