// A workstation started as a process of its own by the tests: its own store
// on a data folder and the runtime the order screen's procedures need, each
// run on the screen thread with every box answered OK.
#pragma once
#include "app/headless.h"
#include "app/testing/headless_driving.h"
#include "app/testing/recording_runner.h"
#include "app/runtime.h"
#include "app/session.h"
#include "data/clock.h"
#include "data/paths.h"
#include "data/store.h"
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ludramek::test_support {

// Runs `body` on the screen thread of `host` as the screen does, answering
// every box with OK; returns the texts of the boxes shown.
inline std::vector<std::string> runAnsweringOk(HeadlessHost& host, const std::function<void()>& body) {
    const size_t before = host.messages.size();
    host.start(body);
    while (host.pendingMessage()) host.answer(MsgAnswer::Ok);
    return messagesFrom(host, before);
}

class Workstation {
public:
    explicit Workstation(const std::string& dataFolder)
        : store(Store::openFolder(dataFolder)), paths(std::filesystem::path(dataFolder).parent_path()),
          rt(host, *store, session, clock, paths, commands) {
        host.attach(rt);
    }
    ~Workstation() { host.stop(); }

    std::vector<std::string> run(const std::function<void()>& body) { return runAnsweringOk(host, body); }

    std::unique_ptr<Store> store;
    HeadlessHost host;
    Session session;
    SystemClock clock;
    PathResolver paths;
    RecordingRunner commands;
    Runtime rt;
};

} // namespace ludramek::test_support
