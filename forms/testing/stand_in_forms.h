// Stand-ins for the screens a form under test opens (order, payment, waiter
// choice, authorizations, the working screens after the log-in ...),
// registered for one test: each records the
// shared items it was opened with, runs the test's answer, and closes. The
// forms' own registrations come back when the stand-ins go.
#pragma once
#include "app/runtime.h"
#include "app/session.h"
#include "forms/all_forms.h"
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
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
};

class StandIns {
public:
    using Answer = std::function<void(Session&)>;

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
        StandIn(StandIns& owner, const std::string& program) : Form(def(program)) {
            onForm(Event::Opened, [this, &owner, program] {
                Session& s = rt().session();
                owner.opened.push_back({program, s.mesaLectura.str(), s.mesoneroLectura.str(),
                                        s.origenCancelacion.str(), s.documentoACancelar.str(),
                                        s.origenOpciones.str(), s.tipoAutorizacion.str(),
                                        std::string(s.reg08Par.bytes()), s.referencia07.str(),
                                        s.tipoFactura.str(), s.tipoFiscal.str(), s.cajaLectura.str(),
                                        s.actualizacionCliente.str(), s.documentoPagado.str(),
                                        s.usuarioQueAutoriza.str()});
                if (const auto& answer = owner.answers_.at(program)) answer(s);
                close();
            });
        }
        static FormDef def(const std::string& program) {
            FormDef d;
            d.name = program;
            d.title = program;
            return d;
        }
    };
    std::map<std::string, Answer> answers_;
};

// Answers that the stand-ins commonly give.
inline void authorizes(Session& s) { s.autorizacion = "SI"; }
inline void waiterKeyAccepted(Session& s) { s.autorizacionMesonero = "SI"; }

} // namespace ludramek::testing
