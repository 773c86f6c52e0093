// Stand-ins for the screens a form under test calls or opens (order,
// payment, waiter choice, authorizations, the working screens after the
// log-in ...), registered for one test: each records the call it was opened
// for, runs the test's answer, and closes. The forms' own registrations come
// back when the stand-ins go.
//
// An answer fills the call's answer (`[](Form& f) { f.answer<C>()... }`, or
// StandIns::answering<C>(...), which also opens by name as a form of kind C).
#pragma once
#include "app/calls/common.h"
#include "app/calls/fiscal.h"
#include "app/runtime.h"
#include "app/session.h"
#include "forms/all_forms.h"
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace ludramek::testing {

// What a stand-in saw when it was opened.
struct OpenedScreen {
    std::string form;
    // The run's document (REFERENCIA-07) and last authorizer
    // (USUARIO-QUE-AUTORIZA) as the screen found them.
    std::string referencia07, usuarioQueAutoriza;
    // A copy of the call it was opened for (null when opened without one).
    std::shared_ptr<const CallSlot> call;

    // The request of that call; std::logic_error when it was no call of kind C.
    template <Call C>
    const typename C::Request& request() const {
        if (const Slot<C>* s = slotAs<C>(call.get())) return s->request_;
        throw std::logic_error(form + " was not called as " + std::string(C::kind().name));
    }
};

class StandIns {
public:
    // What a stand-in does before it closes.
    class Answer {
    public:
        Answer() = default;
        Answer(std::nullptr_t) {}
        // Fills the answer of its call (Form::answer<C>()).
        template <class F>
            requires std::is_invocable_v<F&, Form&>
        Answer(F f) : typed_(std::move(f)) {}

        const CallKind* kind() const { return kind_; }
        void operator()(Form& f) const {
            if (typed_) typed_(f);
        }

    private:
        friend class StandIns;
        std::function<void(Form&)> typed_;
        const CallKind* kind_ = nullptr;
    };

    // A stand-in of kind C (opened by name it takes its request from the
    // shared items) whose answer `fill` fills.
    template <Call C>
    static Answer answering(std::function<void(typename C::Answer&)> fill = {}) {
        Answer a([fill](Form& f) {
            if (fill) fill(f.answer<C>());
        });
        a.kind_ = &C::kind();
        return a;
    }

    // `answers`: program name -> what the stand-in does before it closes
    // (an authorization answering "SI", a seat chosen ...).
    StandIns(std::initializer_list<std::pair<const std::string, Answer>> answers)
        : StandIns(std::map<std::string, Answer>(answers)) {}
    explicit StandIns(std::map<std::string, Answer> answers) : answers_(std::move(answers)) {
        auto& r = FormRegistry::instance();
        for (const auto& [name, answer] : answers_) {
            const std::string program = name;
            r.add(program, [this, program] { return std::make_unique<StandIn>(*this, program); });
        }
    }
    ~StandIns() {
        auto& r = FormRegistry::instance();
        for (const auto& entry : answers_) r.add(entry.first, [] { return std::unique_ptr<Form>(); });
        registerFormsOfEveryArea(r);
    }
    StandIns(const StandIns&) = delete;
    StandIns& operator=(const StandIns&) = delete;

    std::vector<OpenedScreen> opened;

    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& o : opened) out.push_back(o.form);
        return out;
    }

private:
    class StandIn : public Form {
    public:
        StandIn(StandIns& owner, const std::string& program)
            : Form(def(program)), answer_(owner.answers_.at(program)) {
            onForm(Event::Opened, [this, &owner, program] {
                const Session& s = rt().session();
                owner.opened.push_back({.form = program,
                                        .referencia07 = s.referencia07.str(),
                                        .usuarioQueAutoriza = s.usuarioQueAutoriza.str(),
                                        .call = callSlot() ? callSlot()->clone() : nullptr});
                answer_(*this);
                close();
            });
        }
        const CallKind* callKind() const override { return answer_.kind(); }
        static FormDef def(const std::string& program) {
            FormDef d;
            d.name = program;
            d.title = program;
            return d;
        }
        const Answer& answer_;
    };
    std::map<std::string, Answer> answers_;
};

// Answers that the stand-ins commonly give.
inline void grantAuthorization(Form& f) { f.answer<AuthorizationCall>().granted = true; }
// A fiscal printing form that prints its document, after `meanwhile`.
inline StandIns::Answer fiscalPrint(std::function<void()> meanwhile = {}) {
    return [meanwhile](Form& f) {
        if (meanwhile) meanwhile();
        f.answer<FiscalPrintCall>().outcome = FiscalPrintCall::Outcome::Printed;
    };
}
inline void acceptWaiterKey(Form& f) { f.answer<WaiterKeyCall>().accepted = true; }

} // namespace ludramek::testing
