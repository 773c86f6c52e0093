// The steps that begin a unit of work, run with the data server lost right
// as they begin it (test_support::ServerOutage::awayAtBegin), for a table of
// such steps in each area's tests: the step runs on the screen thread of a
// form fixture whose records are on a fresh schema of the test server,
// through a runtime whose store loses the server at begin(). Such a step
// changes nothing and says so through the one message rule of
// data/record_read.h: kServerLost, then what it kept.
#pragma once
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

// One step of a table, on a fixture of type F (a Fixture): `records`
// loaded (JSON in the data tool's form), then `step` run on the test's
// thread (a screen's procedure through onScreen(), a form through the
// host); it returns the message it hands back to its screen ("" when it
// showed its messages itself).
template <class F>
struct BeginOutageCase {
    const char* name;
    std::string records;
    std::function<std::string(Runtime&, F&)> step;
    std::string message;   // what the cashier is told
};

// Runs `body` on the screen thread of `fx` as a screen's procedure runs;
// "" for a step that shows its messages itself.
template <class F>
std::string onScreen(F& fx, const std::function<void()>& body) {
    fx.host.start(body);
    return "";
}

// Runs `step` with the server going away at its begin(), answering every
// box with OK, and brings the server back: the texts of the boxes shown,
// then the message the step returned (when not "").
template <class F>
std::vector<std::string> runLosingServerAtBegin(test_support::ServerOutage& outage, F& fx,
                                                const std::function<std::string(Runtime&, F&)>& step) {
    const auto losing = outage.awayAtBegin(*fx.store);
    Runtime rt(fx.host, *losing, fx.session, fx.clock, fx.paths, fx.commands);
    fx.host.attach(rt);
    const size_t before = fx.host.messages.size();
    const std::string returned = step(rt, fx);
    while (fx.host.pendingMessage()) fx.host.answer(MsgAnswer::Ok);
    fx.host.stop();   // the forms the step left open go before their runtime
    fx.host.attach(fx.rt);
    outage.back();
    std::vector<std::string> shown;
    for (size_t i = before; i < fx.host.messages.size(); ++i) shown.push_back(fx.host.messages[i].text);
    if (!returned.empty()) shown.push_back(returned);
    return shown;
}

// Runs every case on a fresh fixture that `make` gives for a fresh schema
// of the server (std::unique_ptr<F> from a connection string), each to be
// told exactly its message; skipped without a throwaway server.
template <class F, class MakeFixture>
void expectEachNamesTheLostServer(const std::vector<BeginOutageCase<F>>& cases, MakeFixture make) {
    for (const BeginOutageCase<F>& c : cases) {
        SCOPED_TRACE(c.name);
        std::string why;
        const auto outage = test_support::ServerOutage::prepare(why);
        if (!outage) GTEST_SKIP() << "no server to take away: " << why;
        auto fx = make(outage->conninfo());
        if (!c.records.empty()) fx->load(c.records);
        EXPECT_EQ(runLosingServerAtBegin<F>(*outage, *fx, c.step), std::vector<std::string>{c.message});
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
