// Stand-ins for the screens a form under test calls or opens (order,
// payment, waiter choice, authorizations, the working screens after the
// log-in ...), registered for one test: each records the call it was opened
// for (and the shared items), runs the test's answer, and closes. The forms'
// own registrations come back when the stand-ins go.
//
// An answer fills the call's answer (`[](Form& f) { f.answer<C>()... }`, or
// StandIns::answering<C>(...), which also opens by name as a form of kind
// C), or, during the transition, writes session items (`[](Session& s)`).
#pragma once
#include "app/calls/common.h"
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
    std::string mesaLectura, mesoneroLectura, origenCancelacion, documentoACancelar,
        origenOpciones, tipoAutorizacion;
    std::string reg08;   // REG-08-PAR
    // The invoice button's items: the document, what kind it is printed as,
    // the kitchen tickets' cash box, the customer dialog's mode, paid or not.
    std::string referencia07, tipoFactura, tipoFiscal, cajaLectura, actualizacionCliente, documentoPagado;
    // The supervisor a dialog records with what it does.
    std::string usuarioQueAutoriza;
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
        // Transition: writes the session items its caller reads.
        template <class F>
            requires std::is_invocable_v<F&, Session&>
        Answer(F f) : session_(std::move(f)) {}
        // Fills the answer of its call (Form::answer<C>()).
        template <class F>
            requires(std::is_invocable_v<F&, Form&> && !std::is_invocable_v<F&, Session&>)
        Answer(F f) : typed_(std::move(f)) {}

        const CallKind* kind() const { return kind_; }
        bool typed() const { return bool(typed_); }
        void operator()(Form& f, Session& s) const {
            if (typed_) typed_(f);
            else if (session_) session_(s);
        }

    private:
        friend class StandIns;
        std::function<void(Session&)> session_;
        std::function<void(Form&)> typed_;
        const CallKind* kind_ = nullptr;
    };

    // A stand-in of kind C (opened by name it gets the preset request) whose
    // answer `fill` fills.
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
                Session& s = rt().session();
                owner.opened.push_back({program, s.mesaLectura.str(), s.mesoneroLectura.str(),
                                        s.origenCancelacion.str(), s.documentoACancelar.str(),
                                        s.origenOpciones.str(), s.tipoAutorizacion.str(),
                                        std::string(s.reg08Par.bytes()), s.referencia07.str(),
                                        s.tipoFactura.str(), s.tipoFiscal.str(), s.cajaLectura.str(),
                                        s.actualizacionCliente.str(), s.documentoPagado.str(),
                                        s.usuarioQueAutoriza.str(),
                                        callSlot() ? callSlot()->clone() : nullptr});
                answer_(*this, s);
                close();
            });
        }
        const CallKind* callKind() const override { return answer_.kind(); }
        bool answersItsCall() const override { return answer_.typed(); }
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
inline void acceptWaiterKey(Form& f) { f.answer<WaiterKeyCall>().accepted = true; }
// Transition: the same in the session items.
inline void authorizes(Session& s) { s.autorizacion = "SI"; }
inline void waiterKeyAccepted(Session& s) { s.autorizacionMesonero = "SI"; }

} // namespace ludramek::testing
