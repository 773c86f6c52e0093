/*
 * Passes bytes between PostgreSQL clients and their server through a Unix socket, counting round
 * trips, statements and answer bytes, and can hold answers back for a set latency. The constructor
 * asks libpq where the server is, opens the socket in a temporary folder and starts one thread,
 * which runs serve() until the destructor writes to the wake pipe. That thread alone owns the
 * links, so their buffers need no lock. Each round polls, reads both sides, releases the answers
 * that are due, writes what the sockets take and lastly accepts a new connection.
 */
#include "bench/pg_relay.h"

#include <libpq-fe.h>

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <deque>
#include <memory>
#include <stdexcept>
#include <vector>

namespace ludramek::bench {

namespace {

// Bytes kept for a side that does not read before the relay stops reading
// from the other side.
constexpr size_t kMaxPending = 1 << 20;

// One thread serves every link, so a read or write that blocked would hold up the others.
void nonBlocking(int fd) { ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK); }

int unixSocket(const std::string& path, bool listen) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    if (fd < 0 || path.size() >= sizeof a.sun_path) return -1;
    std::memcpy(a.sun_path, path.c_str(), path.size() + 1);
    const auto* sa = reinterpret_cast<const sockaddr*>(&a);
    const bool done = listen ? ::bind(fd, sa, sizeof a) == 0 && ::listen(fd, 64) == 0 : ::connect(fd, sa, sizeof a) == 0;
    if (!done) {
        ::close(fd);
        return -1;
    }
    return fd;
}

int tcpSocket(const std::string& host, const std::string& port) {
    addrinfo hints{}, *found = nullptr;
    hints.ai_socktype = SOCK_STREAM;
    if (::getaddrinfo(host.c_str(), port.c_str(), &hints, &found) != 0) return -1;
    int fd = -1;
    for (addrinfo* a = found; a && fd < 0; a = a->ai_next) {
        fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
        if (fd >= 0 && ::connect(fd, a->ai_addr, a->ai_addrlen) != 0) {
            ::close(fd);
            fd = -1;
        }
    }
    ::freeaddrinfo(found);
    return fd;
}

// Counts the statements among the messages a store sends: after the
// startup message (a length, then its body) each message is a type byte,
// then a length that counts itself, then its body.
class Messages {
public:
    // Keeps its place between calls, because one read may end inside a header or a body and the
    // next carries on from there. Bodies are skipped without being stored.
    void read(const char* bytes, size_t n, std::atomic<std::uint64_t>& statements) {
        while (n > 0) {
            if (left_ > 0) {
                const size_t skipped = std::min<size_t>(left_, n);
                left_ -= skipped;
                bytes += skipped;
                n -= skipped;
                continue;
            }
            const size_t headerSize = started_ ? 5 : 4;
            header_[have_++] = static_cast<unsigned char>(*bytes++);
            --n;
            if (have_ < headerSize) continue;
            const unsigned char* length = header_ + (started_ ? 1 : 0);
            // The length counts its own four bytes but not the type byte: a 'Q' with length 13
            // leaves 9 bytes of body, the text SELECT 1 and its terminating zero.
            left_ = ((std::uint64_t(length[0]) << 24) | (std::uint64_t(length[1]) << 16) |
                     (std::uint64_t(length[2]) << 8) | std::uint64_t(length[3])) - 4;
            // A Bind (B) or a simple Query (Q) counts one. Parse is not counted, so a statement
            // prepared once and bound five times counts five.
            if (started_ && (header_[0] == 'B' || header_[0] == 'Q')) ++statements;
            started_ = true;
            have_ = 0;
        }
    }

private:
    bool started_ = false;
    unsigned char header_[5] = {};
    size_t have_ = 0;
    std::uint64_t left_ = 0;
};

using Clock = std::chrono::steady_clock;

// One relayed connection: the store's side and the server's, with what
// each side has not taken yet, and what the server sent that the latency
// still keeps from the store (oldest first, with when it is due).
struct Link {
    int client = -1, server = -1;
    std::string toServer, toClient;
    std::deque<std::pair<Clock::time_point, std::string>> late;
    size_t lateBytes = 0;
    // An answer reached the store since it last sent: what it sends next
    // is a new round trip.
    bool answered = true;
    Messages sent;
    ~Link() {
        ::close(client);
        ::close(server);
    }
};

// Reads what `from` has into `into`, counted (before it is passed on) into
// `counted` when given; false at its end or on an error.
bool pull(int from, std::string& into, std::atomic<std::uint64_t>* counted) {
    char buffer[65536];
    const ssize_t n = ::read(from, buffer, sizeof buffer);
    if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) return false;
    if (n > 0) {
        into.append(buffer, size_t(n));
        if (counted) *counted += std::uint64_t(n);
    }
    return true;
}

// Writes what it can of `pending` to `to`, adding to `written` what it
// wrote; false on an error.
bool push(int to, std::string& pending, size_t& written) {
    const ssize_t n = ::write(to, pending.data(), pending.size());
    if (n < 0) return errno == EAGAIN || errno == EINTR;
    pending.erase(0, size_t(n));
    written += size_t(n);
    return true;
}

// The poll's timeout: until the first of the links' late answers is due
// (none: no timeout).
timespec untilDue(const std::vector<std::unique_ptr<Link>>& links, Clock::time_point now, bool& any) {
    Clock::time_point first = Clock::time_point::max();
    // Looking at the front is enough: the latency is the same for all answers, so each queue is
    // already in due order.
    for (const auto& l : links)
        if (!l->late.empty()) first = std::min(first, l->late.front().first);
    any = first != Clock::time_point::max();
    // An overdue answer gives zero, since ppoll rejects a negative timeout. With 2.5 ms still to
    // wait the result is 0 s and 2500000 ns.
    const auto wait = any ? std::max(first - now, Clock::duration::zero()) : Clock::duration::zero();
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(wait).count();
    return {time_t(ns / 1000000000), long(ns % 1000000000)};
}

} // namespace

PgRelay::PgRelay(const std::string& server, std::chrono::microseconds latency) : latency_(latency) {
    PGconn* probe = PQconnectdb(server.c_str());
    if (PQstatus(probe) != CONNECTION_OK) {
        const std::string why = PQerrorMessage(probe);
        PQfinish(probe);
        throw std::runtime_error("the server: " + why);
    }
    const std::string host = PQhost(probe), port = PQport(probe);
    PQfinish(probe);
    // A host that starts with a slash is a socket folder: /tmp with port 5432 gives
    // /tmp/.s.PGSQL.5432, while localhost gives localhost:5432.
    target_ = host.starts_with("/") ? host + "/.s.PGSQL." + port : host + ":" + port;
    std::string pattern = (std::filesystem::temp_directory_path() / "ludramek-relay-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp");
    folder_ = pattern;
    listener_ = unixSocket((folder_ / (".s.PGSQL." + port)).string(), true);
    if (listener_ < 0 || ::pipe2(wake_, O_CLOEXEC) != 0) throw std::runtime_error("the relay's socket");
    nonBlocking(listener_);
    // libpq takes the last value of a repeated keyword, so these replace the server's own host and
    // port while the user and database stay. The server string must therefore be in keyword=value
    // form.
    conninfo_ = server + " host=" + folder_.string() + " port=" + port;
    thread_ = std::thread([this] { serve(); });
}

PgRelay::~PgRelay() {
    // The thread is joined before the descriptors it polls are closed.
    if (wake_[1] >= 0 && ::write(wake_[1], "x", 1) == 1 && thread_.joinable()) thread_.join();
    for (int fd : {listener_, wake_[0], wake_[1]})
        if (fd >= 0) ::close(fd);
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
}

void PgRelay::serve() {
    std::vector<std::unique_ptr<Link>> links;
    std::vector<pollfd> fds;
    for (;;) {
        // Rebuilt each round: links[i] has its client at 2 + 2i and its server at 3 + 2i, after
        // the pipe and the listener.
        fds.assign({{wake_[0], POLLIN, 0}, {listener_, POLLIN, 0}});
        for (const auto& l : links) {
            // Reading pauses while too much is pending, which in time slows the sender. POLLOUT is
            // asked for only with bytes to write: an idle socket is nearly always writable, and
            // the loop would spin.
            fds.push_back({l->client, short((l->toServer.size() < kMaxPending ? POLLIN : 0) |
                                            (l->toClient.empty() ? 0 : POLLOUT)), 0});
            fds.push_back({l->server, short((l->toClient.size() + l->lateBytes < kMaxPending ? POLLIN : 0) |
                                            (l->toServer.empty() ? 0 : POLLOUT)), 0});
        }
        bool due = false;
        const timespec timeout = untilDue(links, Clock::now(), due);
        if (::ppoll(fds.data(), fds.size(), due ? &timeout : nullptr, nullptr) < 0 && errno != EINTR) return;
        if (fds[0].revents) return;
        const Clock::time_point now = Clock::now();
        std::vector<std::unique_ptr<Link>> kept;
        for (size_t i = 0; i < links.size(); ++i) {
            Link& l = *links[i];
            const short c = fds[2 + 2 * i].revents, s = fds[3 + 2 * i].revents;
            bool up = true;
            // poll reports POLLHUP and POLLERR unasked; the read then finds the end or the error,
            // and the link is dropped.
            if (c & (POLLIN | POLLHUP | POLLERR)) {
                const size_t before = l.toServer.size();
                up = pull(l.client, l.toServer, nullptr);
                l.sent.read(l.toServer.data() + before, l.toServer.size() - before, statements_);
                // Sends that follow each other with no answer between them are one trip: three
                // messages, an answer and a fourth message make two.
                if (l.toServer.size() > before && l.answered) {
                    ++trips_;
                    l.answered = false;
                }
            }
            if (up && (s & (POLLIN | POLLHUP | POLLERR))) {
                std::string fresh;
                up = pull(l.server, fresh, &bytes_);
                if (latency_.count() == 0) {
                    l.toClient += fresh;
                } else if (!fresh.empty()) {
                    l.lateBytes += fresh.size();
                    l.late.emplace_back(now + latency_, std::move(fresh));
                }
            }
            while (!l.late.empty() && l.late.front().first <= now) {
                l.lateBytes -= l.late.front().second.size();
                l.toClient += l.late.front().second;
                l.late.pop_front();
            }
            size_t written = 0;
            if (up && !l.toServer.empty()) up = push(l.server, l.toServer, written);
            // Cleared so that the test below sees only bytes that went to the store; an answer
            // still held back does not open a new trip.
            written = 0;
            if (up && !l.toClient.empty()) up = push(l.client, l.toClient, written);
            if (written > 0) l.answered = true;
            // A link not kept is destroyed when links is replaced, and its destructor closes both
            // sockets.
            if (up) kept.push_back(std::move(links[i]));
        }
        links = std::move(kept);
        // Accepted after the loop, because fds has no entries for a link added during this round.
        if (fds[1].revents & POLLIN) {
            const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0) continue;
            // The last colon, since an IPv6 host has colons of its own: ::1:5432 splits into ::1
            // and 5432.
            const size_t colon = target_.rfind(':');
            const int server = target_.starts_with("/") ? unixSocket(target_, false)
                                                        : tcpSocket(target_.substr(0, colon), target_.substr(colon + 1));
            if (server < 0) {
                ::close(client);
                continue;
            }
            // Set only after connecting, as a non-blocking connect could return before it is done
            // and be taken for a failure.
            nonBlocking(client);
            nonBlocking(server);
            auto link = std::make_unique<Link>();
            link->client = client;
            link->server = server;
            links.push_back(std::move(link));
        }
    }
}

} // namespace ludramek::bench
