// A network link the tests can take down: a network namespace of its own,
// joined to this machine by a veth pair with an address at each end, for a
// workstation run as a worker process inside it (NetworkLink::enter) that
// reaches the throwaway server over TCP. Made with iproute2's `ip` (as
// root); the namespace, and the pair with it, go when the link does.
//
// Taken down, the link drops every packet both ways and tells neither side:
// the workstation's machine lost its power, its cable or its Wi-Fi, and its
// connections are never closed.
#pragma once
#include <memory>
#include <string>

namespace ludramek::test_support {

class NetworkLink {
public:
    // A new link, or nullptr (`why` said) where this machine allows none
    // (not root, no `ip`, no network namespaces).
    static std::unique_ptr<NetworkLink> make(std::string& why);
    ~NetworkLink();
    NetworkLink(const NetworkLink&) = delete;
    NetworkLink& operator=(const NetworkLink&) = delete;

    // The namespace a worker enters.
    const std::string& name() const { return name_; }
    // This machine's end (where the server listens) and the workstation's.
    const std::string& serverAddress() const { return serverAddress_; }
    const std::string& workstationAddress() const { return workstationAddress_; }

    // Takes this machine's end down: nothing passes from the moment this
    // returns.
    void down();
    // Brings it up again, returning once both ends carry packets (or,
    // should they never, after half a minute).
    void up();

    // In a worker process, before it starts a thread or connects: its
    // network is the namespace `name` from then on. False (`why` said) when
    // it cannot enter.
    static bool enter(const std::string& name, std::string& why);

private:
    NetworkLink() = default;
    std::string name_, serverEnd_, workstationEnd_, serverAddress_, workstationAddress_;
    bool made_ = false;
};

} // namespace ludramek::test_support
