/*
 * Draws a small two-text form from a kitchen row and, on opening, lets that row print the tickets
 * of the call. opening() first reads the cash box's switch, then hands runKitchenRow an
 * environment whose waiting hook writes into the heading, and closes the form on either path once
 * the answer's allSent is set.
 */
#include "forms/kitchen/ticket_form.h"

#include "app/runtime.h"
#include "app/session.h"
#include "data/layouts/cajas.h"
#include "forms/common/used_length.h"

namespace ludramek {

namespace C = layout::CAJAS;

namespace {

FormDef definition(const kitchen::KitchenRow& row) {
    FormDef d;
    d.name = std::string(row.programName);
    d.title = std::string(row.caption);
    d.width = 5880;
    d.height = 2280;
    ControlDef heading;
    heading.name = "CmStatic1";
    heading.kind = ControlKind::Static;
    heading.caption = std::string(row.staticText);
    heading.left = 1290;
    heading.top = 510;
    heading.width = 4290;
    heading.height = 660;   // two lines: a wait for a printer is told here
    d.controls.push_back(heading);
    ControlDef document = heading;
    document.name = "lbldocumento";
    document.kind = ControlKind::Label;
    document.caption.clear();
    document.top = 1200;
    document.width = 3240;
    document.height = 420;
    d.controls.push_back(document);
    return d;
}

} // namespace

// The base is built before row_ is bound, so definition() takes the parameter. row_ is a
// reference, so the row must outlive the form.
TicketForm::TicketForm(const kitchen::KitchenRow& row) : Called(definition(row)), row_(row) {
    title = def().title;
    onForm(Event::Opened, [this] { opening(); });
}


void TicketForm::opening() {
    Runtime& rt = this->rt();
    const bool voided = row_.kind == kitchen::TicketKind::Voided;
    const int gate = rt.session().reg07Par.sw(voided ? C::IMPRIME_ANULACIONES : C::IMPRIME_COMANDAS);
    answer().allSent = gate != 1;   // a cash box that sends none leaves none owed
    if (gate == 1) {
        if (!voided) c("lbldocumento").caption = request().reference.str();
        kitchen::KitchenEnv env = kitchenEnv(rt, request());
        // A printer another workstation holds: the form says it waits.
        env.waiting = [this](const std::string& what) {
            // An empty text ends the wait: the row's own heading returns and the host is told of
            // an ordinary change.
            c("CmStatic1").caption = what.empty() ? std::string(row_.staticText) : what;
            what.empty() ? this->rt().host().changed(*this) : this->rt().host().waiting(*this, what);
        };
        answer().allSent = kitchen::runKitchenRow(row_, env);
    }
    close();
}

} // namespace ludramek
