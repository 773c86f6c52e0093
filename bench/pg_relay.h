// A relay between the benchmarks' stores and a PostgreSQL server that counts
// the bytes the server sends, the statements sent to it and the round trips
// between them: every connection a store makes through the relay's
// connection string reaches the server through it unchanged; serverBytes()
// is the sum of what the server sent on all of them (the protocol's bytes,
// as the network would carry them), statements() the statements they sent
// (whether or not their answers were waited for). The relay forwards on a
// thread of its own; each round trip costs two more local hops, and the
// latency it is given, as a network would add it.
#pragma once
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <thread>

namespace ludramek::bench {

class PgRelay {
public:
    // Relays to the server `server` names (a libpq connection string; the PG
    // environment variables fill what it leaves out), handing what the
    // server sends to the store `latency` after it came (a network whose
    // round trip takes that long). Throws std::runtime_error when the server
    // cannot be reached.
    explicit PgRelay(const std::string& server, std::chrono::microseconds latency = {});
    ~PgRelay();
    PgRelay(const PgRelay&) = delete;
    PgRelay& operator=(const PgRelay&) = delete;

    // `server` with the relay's socket in place of the server's address.
    const std::string& conninfo() const { return conninfo_; }
    // Bytes the server sent so far, on every connection; every byte a
    // store has received is counted by the time it received it.
    std::uint64_t serverBytes() const { return bytes_.load(); }
    // Statements sent so far, on every connection: the protocol's Bind
    // messages (each runs a statement with its parameters) and Query
    // messages (statements without parameters, several in one counting
    // once). Counted as the relay passes them on.
    std::uint64_t statements() const { return statements_.load(); }
    // Round trips so far, on every connection: the times a store sent
    // something after an answer of the server had reached it since it last
    // sent (its first message counts too). A store that sends again without
    // waiting for the answer before counts once, as long as that answer has
    // not reached it yet: with a latency longer than the store's work
    // between two statements, what it sent without waiting counts with the
    // request that waited for it, as a network would.
    std::uint64_t roundTrips() const { return trips_.load(); }

private:
    void serve();
    std::string target_;   // the server's socket: a path, or "host:port"
    std::chrono::microseconds latency_;
    std::filesystem::path folder_;
    std::string conninfo_;
    int listener_ = -1;
    int wake_[2] = {-1, -1};
    std::atomic<std::uint64_t> bytes_{0}, statements_{0}, trips_{0};
    std::thread thread_;
};

} // namespace ludramek::bench
