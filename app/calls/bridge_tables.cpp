// Transition: the session items of the floor map's dialogs' calls.
#include "app/calls/bridge.h"
#include "app/calls/tables.h"
#include "app/session.h"

namespace ludramek {

extern const CallBridge kTableLookupBridge, kWaiterLookupBridge, kSeatChoiceBridge, kSeatCountBridge,
    kWaiterChoiceBridge, kWaiterChangeBridge;

namespace {

// ORIGEN-OPCIONES, as the options menu's call writes it.
std::string originText(OptionsCall::Origin o) {
    OptionsCall::Request r;
    r.origin = o;
    return bridge::requestText(OptionsCall::kind(), "ORIGEN-OPCIONES", &r);
}

OptionsCall::Origin originOf(const Item<20>& text) {
    OptionsCall::Request r;
    bridge::setRequestText(OptionsCall::kind(), "ORIGEN-OPCIONES", &r, text.view());
    return r.origin;
}

} // namespace

const CallBridge kTableLookupBridge{};
const CallBridge kWaiterLookupBridge{};

const CallBridge kSeatChoiceBridge{
    .requestToSession = [](const CallSlot& c, Session& s) { s.mesaLectura = requestOf<SeatChoiceCall>(c).table; },
    .requestFromSession = [](CallSlot& c, const Session& s) { requestOf<SeatChoiceCall>(c).table = s.mesaLectura; },
    .answerToSession =
        [](const CallSlot& c, Session& s) {
            if (const auto& a = answerOf<SeatChoiceCall>(c); !a.table.blank()) s.mesaLectura = a.table;
        },
    .answerFromSession = [](CallSlot& c, const Session& s) { answerOf<SeatChoiceCall>(c).table = s.mesaLectura; },
    .callersPresetAnswer = true};

const CallBridge kSeatCountBridge{
    .requestToSession =
        [](const CallSlot& c, Session& s) {
            bridge::tableToSession(requestOf<SeatCountCall>(c).table, s);
            s.mesoneroLectura = requestOf<SeatCountCall>(c).waiter;
        },
    .requestFromSession =
        [](CallSlot& c, const Session& s) {
            bridge::tableFromSession(requestOf<SeatCountCall>(c).table, s);
            requestOf<SeatCountCall>(c).waiter = s.mesoneroLectura;
        }};

const CallBridge kWaiterChoiceBridge{
    .requestToSession =
        [](const CallSlot& c, Session& s) {
            const auto& r = requestOf<WaiterChoiceCall>(c);
            bridge::tableToSession(r.table, s);
            s.mesoneroLectura = r.waiter;
            s.ambienteTrabajo = r.area;
        },
    .requestFromSession =
        [](CallSlot& c, const Session& s) {
            auto& r = requestOf<WaiterChoiceCall>(c);
            bridge::tableFromSession(r.table, s);
            r.waiter = s.mesoneroLectura;
            r.area = s.ambienteTrabajo;
        },
    .answerToSession =
        [](const CallSlot& c, Session& s) {
            const auto& a = answerOf<WaiterChoiceCall>(c);
            bridge::changeToSession(a.change, s);
            if (a.area) s.ambienteTrabajo = a.area;
        },
    .answerFromSession =
        [](CallSlot& c, const Session& s) {
            auto& a = answerOf<WaiterChoiceCall>(c);
            bridge::changeFromSession(a.change, s);
            a.area = s.ambienteTrabajo;
        }};

const CallBridge kWaiterChangeBridge{
    .requestToSession =
        [](const CallSlot& c, Session& s) {
            const auto& r = requestOf<WaiterChangeCall>(c);
            s.origenOpciones = originText(r.origin);
            bridge::tableToSession(r.table, s);
            s.mesoneroLectura = r.waiter;
        },
    .requestFromSession =
        [](CallSlot& c, const Session& s) {
            auto& r = requestOf<WaiterChangeCall>(c);
            r.origin = originOf(s.origenOpciones);
            bridge::tableFromSession(r.table, s);
            r.waiter = s.mesoneroLectura;
        },
    .answerToSession =
        [](const CallSlot& c, Session& s) {
            if (const auto& a = answerOf<WaiterChangeCall>(c); !a.waiter.blank()) s.mesoneroLectura = a.waiter;
        },
    .answerFromSession = [](CallSlot& c, const Session& s) { answerOf<WaiterChangeCall>(c).waiter = s.mesoneroLectura; }};

} // namespace ludramek
