#include "data/testing/network_link.h"
#include "data/testing/child_process.h"

#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>
#include <tuple>
#include <vector>

namespace ludramek::test_support {

namespace {

namespace fs = std::filesystem;

std::string ipProgram() {
    for (const char* p : {"/usr/sbin/ip", "/sbin/ip", "/usr/bin/ip", "/bin/ip"})
        if (fs::exists(p)) return p;
    return {};
}

Ended ip(const std::vector<std::string>& args) { return runProgram(ipProgram(), args); }

std::string dotted(unsigned address) {
    return std::to_string(address >> 24) + "." + std::to_string((address >> 16) & 255) + "." +
           std::to_string((address >> 8) & 255) + "." + std::to_string(address & 255);
}

// A /30 of 198.18.0.0/15 (kept for benchmarking networks, never routed),
// chosen by the process so that the tests of several programs at once
// take different ones, and none this machine has already.
std::pair<std::string, std::string> freeAddresses() {
    const std::string taken = ip({"-o", "-4", "addr", "show"}).out;
    const unsigned base = (198u << 24) | (18u << 16);
    for (unsigned k = unsigned(::getpid()), tries = 0; tries < 32768; ++k, ++tries) {
        const unsigned net = base + 4 * (k % 32768);
        if (taken.find(" " + dotted(net + 1) + "/") == std::string::npos &&
            taken.find(" " + dotted(net + 2) + "/") == std::string::npos)
            return {dotted(net + 1), dotted(net + 2)};
    }
    return {};
}

} // namespace

std::unique_ptr<NetworkLink> NetworkLink::make(std::string& why) {
    if (::geteuid() != 0) {
        why = "making a network namespace needs root";
        return nullptr;
    }
    if (ipProgram().empty()) {
        why = "iproute2's ip is not installed";
        return nullptr;
    }
    static int made = 0;
    std::unique_ptr<NetworkLink> link(new NetworkLink);
    const std::string id = std::to_string(::getpid()) + "-" + std::to_string(++made);
    link->name_ = "ludramek-" + id;
    link->serverEnd_ = "lk" + std::to_string(::getpid()) + "s" + std::to_string(made);
    link->workstationEnd_ = "lk" + std::to_string(::getpid()) + "w" + std::to_string(made);
    const Ended added = ip({"netns", "add", link->name_});
    if (added.exitCode != 0) {
        why = "this machine allows no network namespace: " + added.err;
        return nullptr;
    }
    link->made_ = true;
    std::tie(link->serverAddress_, link->workstationAddress_) = freeAddresses();
    const std::string& ns = link->name_;
    const std::vector<std::vector<std::string>> steps = {
        {"link", "add", link->serverEnd_, "type", "veth", "peer", "name", link->workstationEnd_, "netns", ns},
        {"addr", "add", link->serverAddress_ + "/30", "dev", link->serverEnd_},
        {"-n", ns, "addr", "add", link->workstationAddress_ + "/30", "dev", link->workstationEnd_},
        {"-n", ns, "link", "set", "lo", "up"},
        {"-n", ns, "link", "set", link->workstationEnd_, "up"},
    };
    for (const auto& step : steps) {
        const Ended done = ip(step);
        if (done.exitCode != 0) {
            why = "the link could not be made (ip " + step.front() + " " + step[1] + "): " + done.err;
            return nullptr;
        }
    }
    // The workstation knows the hardware address of this end for good, as
    // a machine knows its router's: with the link down, what it sends to
    // the server goes out and is lost, as on a network cut further on, and
    // a connection it opens is never refused at once for want of an answer
    // to its address request.
    const std::string shown = ip({"-o", "link", "show", link->serverEnd_}).out;
    const size_t ether = shown.find("link/ether ");
    if (ether == std::string::npos ||
        ip({"-n", ns, "neigh", "replace", link->serverAddress_, "lladdr", shown.substr(ether + 11, 17), "dev",
            link->workstationEnd_, "nud", "permanent"})
                .exitCode != 0) {
        why = "the link could not be made: no hardware address for " + link->serverEnd_;
        return nullptr;
    }
    link->up();
    return link;
}

NetworkLink::~NetworkLink() {
    if (made_) ip({"netns", "del", name_});
}

void NetworkLink::down() { ip({"link", "set", serverEnd_, "down"}); }

void NetworkLink::up() {
    ip({"link", "set", serverEnd_, "up"});
    // Each end carries once the kernel has seen the other come up (a
    // moment later).
    const auto carries = [](const Ended& shown) {
        return shown.exitCode != 0 || (shown.out.find("LOWER_UP") != std::string::npos &&
                                       shown.out.find("state UP") != std::string::npos);
    };
    for (const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
         std::chrono::steady_clock::now() < giveUp;) {
        if (carries(ip({"-o", "link", "show", serverEnd_})) &&
            carries(ip({"-n", name_, "-o", "link", "show", workstationEnd_})))
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

bool NetworkLink::enter(const std::string& name, std::string& why) {
    const int ns = ::open(("/run/netns/" + name).c_str(), O_RDONLY | O_CLOEXEC);
    if (ns < 0 || ::setns(ns, CLONE_NEWNET) != 0) {
        why = "cannot enter the network namespace " + name + ": " + std::strerror(errno);
        if (ns >= 0) ::close(ns);
        return false;
    }
    ::close(ns);
    return true;
}

} // namespace ludramek::test_support
