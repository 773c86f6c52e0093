// A form's step run through a store whose change fails, for the tests of
// what the step says of a full disk, a lost server or a damaged file: the
// step's runtime works on the fixture's records behind a FailingStore.
#pragma once
#include "app/testing/headless_driving.h"
#include "data/testing/failing_store.h"
#include "forms/testing/fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace ludramek::testing {

// A fault one change of a step meets, and what the cashier reads then.
struct ChangeFault {
    StoreFault fault;
    std::string message;
};

// Runs `drive` on the test's thread with a runtime whose store fails its
// `nth` change from now with a "30" of `fault` (`drive` starts the step on
// the screen thread and works its boxes), answers every box with OK and
// gives back the texts of the boxes the step showed.
inline std::vector<std::string> runFailingChange(Fixture& f, int nth, StoreFault fault,
                                                 const std::function<void(Runtime&)>& drive) {
    FailingStore faulty(*f.store);
    faulty.failChange(nth, fs_status::PERMANENT_ERROR, fault);
    Runtime rt(f.host, faulty, f.session, f.clock, f.paths, f.commands);
    f.host.attach(rt);
    const size_t shownBefore = f.host.messages.size();
    drive(rt);
    while (f.host.pendingMessage()) f.host.answer(MsgAnswer::Ok);
    f.host.stop();   // the forms the step left open go before their runtime
    f.host.attach(f.rt);
    return test_support::messagesFrom(f.host, shownBefore);
}

// Runs a step once for each case, its `nth` change failing with the case's
// fault: `fixture` gives the fixture of the run (a fresh one, or the test's
// own), `drive` runs the step on it as runFailingChange does, and the step
// must show the boxes `asked` and then the case's message; `after` checks
// what the step left.
inline void expectEachTellsItsFault(const std::vector<ChangeFault>& cases, int nth,
                                    const std::function<Fixture&()>& fixture,
                                    const std::function<void(Fixture&, Runtime&)>& drive,
                                    const std::function<void(Fixture&)>& after = {},
                                    const std::vector<std::string>& asked = {}) {
    for (const ChangeFault& c : cases) {
        SCOPED_TRACE(c.message);
        Fixture& f = fixture();
        std::vector<std::string> expected = asked;
        expected.push_back(c.message);
        EXPECT_EQ(runFailingChange(f, nth, c.fault, [&](Runtime& rt) { drive(f, rt); }), expected);
        if (after) after(f);
    }
}

} // namespace ludramek::testing
