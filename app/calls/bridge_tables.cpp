// Transition: the session items of the floor map's dialogs' calls.
#include "app/calls/bridge.h"
#include "app/calls/tables.h"
#include "app/session.h"

namespace ludramek {

// Connects the floor map's dialogs to the session. Most requests go through the shared where
// helpers; the waiter change adds the options menu's origin, which the session holds as text and
// the call as an enum, so two local functions convert it. Answers that name a table or a waiter
// overwrite the session's value when they are not blank.
extern const CallBridge kTableLookupBridge, kWaiterLookupBridge, kSeatChoiceBridge, kSeatCountBridge,
    kWaiterChoiceBridge, kWaiterChangeBridge;

namespace {

// ORIGEN-OPCIONES, as the options menu's call writes it.
std::string originText(OptionsCall::Origin o) {
    // A temporary request is filled so that the options call's own item binding produces the text,
    // which keeps the spelling in one place. With the mapping of optionsOriginItem, Origin::Tables
    // gives "DESDE MESAS".
    OptionsCall::Request r;
    r.origin = o;
    return bridge::requestText(OptionsCall::kind(), "ORIGEN-OPCIONES", &r);
}

// The inverse of originText: the text is parsed into a temporary request by the same binding. With
// the mapping of optionsOriginItem, "DESDE PEDIDOS" gives Origin::Order and unknown text gives
// Origin::None.
OptionsCall::Origin originOf(const Item<20>& text) {
    OptionsCall::Request r;
    bridge::setRequestText(OptionsCall::kind(), "ORIGEN-OPCIONES", &r, text.view());
    return r.origin;
}

} // namespace

const CallBridge kTableLookupBridge{};
const CallBridge kWaiterLookupBridge{};

const CallBridge kSeatChoiceBridge{
    .requestToSession = bridge::whereToSession<SeatChoiceCall>,
    .requestFromSession = bridge::whereFromSession<SeatChoiceCall>,
    .answerToSession =
        [](const CallSlot& c, Session& s) {
            // A blank table in the answer keeps the table the session already has.
            if (const auto& a = answerOf<SeatChoiceCall>(c); !a.table.blank()) s.mesaLectura = a.table;
        },
    .answerFromSession = [](CallSlot& c, const Session& s) { answerOf<SeatChoiceCall>(c).table = s.mesaLectura; },
    .callersPresetAnswer = true};

const CallBridge kSeatCountBridge{.requestToSession = bridge::whereToSession<SeatCountCall>,
                                  .requestFromSession = bridge::whereFromSession<SeatCountCall>};

const CallBridge kWaiterChoiceBridge{.requestToSession = bridge::whereToSession<WaiterChoiceCall>,
                                     .requestFromSession = bridge::whereFromSession<WaiterChoiceCall>,
                                     .answerToSession = bridge::areaToSession<WaiterChoiceCall>,
                                     .answerFromSession = bridge::areaFromSession<WaiterChoiceCall>};

const CallBridge kWaiterChangeBridge{
    .requestToSession =
        [](const CallSlot& c, Session& s) {
            // The helper is called directly because a bridge has one function per direction, and
            // this request needs the origin copied too.
            bridge::whereToSession<WaiterChangeCall>(c, s);
            s.origenOpciones = originText(requestOf<WaiterChangeCall>(c).origin);
        },
    .requestFromSession =
        [](CallSlot& c, const Session& s) {
            bridge::whereFromSession<WaiterChangeCall>(c, s);
            requestOf<WaiterChangeCall>(c).origin = originOf(s.origenOpciones);
        },
    .answerToSession =
        [](const CallSlot& c, Session& s) {
            // A blank waiter leaves mesoneroLectura as it was, so an answer without a choice does
            // not erase the current waiter.
            if (const auto& a = answerOf<WaiterChangeCall>(c); !a.waiter.blank()) s.mesoneroLectura = a.waiter;
        },
    .answerFromSession = [](CallSlot& c, const Session& s) { answerOf<WaiterChangeCall>(c).waiter = s.mesoneroLectura; }};

} // namespace ludramek
