// A form under test called as its callers call it: CallUnderTest opens the
// form of call kind C with a request on the screen thread; the test drives it
// through the fixture's host and looks at the answer once it closed.
#pragma once
#include "app/runtime.h"
#include "forms/testing/fixture.h"
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace ludramek::testing {

template <Call C>
class CallUnderTest {
public:
    CallUnderTest(Fixture& f, typename C::Request request, std::string_view programName = C::kForm)
        : CallUnderTest(f.host, f.rt, std::move(request), programName) {}
    // The same through another runtime of the fixture's host (one over a
    // store that fails).
    CallUnderTest(HeadlessHost& host, Runtime& rt, typename C::Request request, std::string_view programName = C::kForm)
        : state_(std::make_shared<State>()) {
        host.start([state = state_, &rt, request = std::move(request), name = std::string(programName)] {
            state->answer = rt.call<C>(name, request);
            state->done = true;
        });
    }

    // The call returned (the form closed, or no form had the name).
    bool done() const { return state_->done; }
    // The answer; std::logic_error while the form is open or when no form
    // had the name.
    const typename C::Answer& answer() const {
        if (!state_->done) throw std::logic_error(std::string(C::kind().name) + ": the form is still open");
        if (!state_->answer) throw std::logic_error(std::string(C::kind().name) + ": no form had the name");
        return *state_->answer;
    }

private:
    // Shared with the screen thread, which may outlive the test's object.
    struct State {
        bool done = false;
        std::optional<typename C::Answer> answer;
    };
    std::shared_ptr<State> state_;
};

} // namespace ludramek::testing
