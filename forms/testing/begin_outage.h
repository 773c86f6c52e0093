// The steps of each area's tests run with the data server lost, for a
// table of such steps: the step runs on the screen thread of a form fixture
// whose records are on a fresh schema of the test server, and the server
// goes away either right as the step begins its unit of work
// (test_support::ServerOutage::awayAtBegin) or while the workstation sits
// idle before it, its connections open (ServerOutage::away(): the step's
// first contact with the server finds them gone, whatever it is). Such a
// step changes nothing and says so through the one message rule of
// data/record_read.h: the lost server named (the file of the step's first
// contact, or the database when that was the begin of its unit of work),
// then what it kept.
#pragma once
#include "app/testing/headless_driving.h"
#include "data/record_read.h"
#include "data/testing/pg_server.h"
#include "forms/testing/fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ludramek::testing {

inline const std::string kServerLost = "Problemas con la base de datos: sin conexión con el servidor de datos!";
// What a step that keeps nothing of its work says then.
inline const std::string kServerLostNothingChanged = kServerLost + " " + kNothingChanged;
// What a step says when its first contact with the server, which found it
// gone, was an operation on `file` ("PEDIDOS-R"), followed by what it kept.
inline std::string serverLostAt(const std::string& file, const std::string& kept = kNothingChanged) {
    return "Problemas con " + file + ": sin conexión con el servidor de datos! " + kept;
}

// When the server goes.
enum class LostServer {
    AtBegin,    // as the step begins its unit of work
    WhileIdle,  // before the step, the workstation's connections open
};

// One step of a table, on a fixture of type F (a Fixture): `records`
// loaded (JSON in the data tool's form), `before` run while the server is
// there (a screen opened, its boxes typed), then `step` run on the test's
// thread (a screen's procedure through onScreen(), a form through the
// host); it returns the message it hands back to its screen ("" when it
// showed its messages itself). Once the server is back, `unchanged` checks
// what the step must have left as it was.
template <class F>
struct OutageCase {
    const char* name;
    std::string records;
    std::function<std::string(Runtime&, F&)> step;
    std::string message;   // what the cashier is told
    std::function<void(Runtime&, F&)> before = nullptr;
    std::function<void(F&)> unchanged = nullptr;
};

// Runs `body` on the screen thread of `fx` as a screen's procedure runs;
// "" for a step that shows its messages itself.
template <class F>
std::string onScreen(F& fx, const std::function<void()>& body) {
    fx.host.start(body);
    return "";
}

// Runs `before`, then `step` with the server going away `when`, answering
// every box with OK, and brings the server back: the texts of the boxes
// the step showed, then the message it returned (when not "").
template <class F>
std::vector<std::string> runLosingServer(test_support::ServerOutage& outage, F& fx, LostServer when,
                                         const std::function<std::string(Runtime&, F&)>& step,
                                         const std::function<void(Runtime&, F&)>& before = {}) {
    const auto losing = when == LostServer::AtBegin ? outage.awayAtBegin(*fx.store) : nullptr;
    Runtime rt(fx.host, losing ? *losing : *fx.store, fx.session, fx.clock, fx.paths, fx.commands);
    fx.host.attach(rt);
    if (before) before(rt, fx);
    if (when == LostServer::WhileIdle) outage.away();
    const size_t shownBefore = fx.host.messages.size();
    const std::string returned = step(rt, fx);
    while (fx.host.pendingMessage()) fx.host.answer(MsgAnswer::Ok);
    fx.host.stop();   // the forms the step left open go before their runtime
    fx.host.attach(fx.rt);
    outage.back();
    std::vector<std::string> shown = test_support::messagesFrom(fx.host, shownBefore);
    if (!returned.empty()) shown.push_back(returned);
    return shown;
}

// The same with the server lost as the step begins its unit of work.
template <class F>
std::vector<std::string> runLosingServerAtBegin(test_support::ServerOutage& outage, F& fx,
                                                const std::function<std::string(Runtime&, F&)>& step) {
    return runLosingServer<F>(outage, fx, LostServer::AtBegin, step);
}

// Runs every case on a fresh fixture that `make` gives for a fresh schema
// of the server (std::unique_ptr<F> from a connection string), the server
// lost `when`, each to be told exactly its message; skipped without a
// throwaway server.
template <class F, class MakeFixture>
void expectEachNamesTheLostServer(const std::vector<OutageCase<F>>& cases, MakeFixture make,
                                  LostServer when = LostServer::AtBegin) {
    for (const OutageCase<F>& c : cases) {
        SCOPED_TRACE(c.name);
        std::string why;
        const auto outage = test_support::ServerOutage::prepare(why);
        if (!outage) GTEST_SKIP() << "no server to take away: " << why;
        auto fx = make(outage->conninfo());
        if (!c.records.empty()) fx->load(c.records);
        EXPECT_EQ(runLosingServer<F>(*outage, *fx, when, c.step, c.before), std::vector<std::string>{c.message});
        if (c.unchanged) c.unchanged(*fx);
    }
}

// The fixtures of expectEachNamesTheLostServer for steps that need only a
// form fixture, each fresh one set up by `setup` (the session's cash box,
// the user ...) when given.
inline auto formFixtures(std::function<void(Fixture&)> setup = {}) {
    return [setup = std::move(setup)](const std::string& server) {
        auto f = std::make_unique<Fixture>(server);
        if (setup) setup(*f);
        return f;
    };
}

} // namespace ludramek::testing
