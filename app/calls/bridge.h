// Transition only, removed with the session items it copies: the bridge
// between a call's slot and the session items that its caller and its callee
// used before calls were typed, so that a converted caller works with a
// callee not yet converted and the reverse, and scripts keep reading and
// presetting the items. Every item a kind names is copied by its name (the
// session's item of the same name, through its text); a kind's bridge adds
// the fields scripts do not name (app/calls/bridge_<area>.cpp).
//
// Runtime::call<C> with the bridge: the request goes into the session items;
// a callee not yet converted gets the default answer there first when the
// old callers preset it, and its answer is taken from there when it closes;
// a converted callee's answer is copied there. An opening by name takes the
// request from the session items and copies the answer there.
#pragma once
#include "app/call.h"
#include "app/session.h"
#include <array>
#include <string>
#include <string_view>

namespace ludramek {

struct ChangeShown;
struct TableInUse;

struct CallBridge {
    void (*requestToSession)(const CallSlot&, Session&) = nullptr;    // for a callee not yet converted
    void (*requestFromSession)(CallSlot&, const Session&) = nullptr;  // for an opening by name
    void (*answerToSession)(const CallSlot&, Session&) = nullptr;     // for the readers not yet converted
    void (*answerFromSession)(CallSlot&, const Session&) = nullptr;   // from a callee not yet converted
    // The old callers set the answer's items to their defaults before they
    // opened the callee (AUTORIZACION "NO" ...): a callee not yet converted
    // that leaves without answering leaves those.
    bool callersPresetAnswer = false;
    // Named items the functions above copy themselves (not by name).
    std::array<std::string_view, 4> byHand{};
};

// The request or answer of a slot of kind C (the bridge functions' typed view).
template <Call C>
const typename C::Request& requestOf(const CallSlot& s) { return static_cast<const Slot<C>&>(s).request_; }
template <Call C>
typename C::Request& requestOf(CallSlot& s) { return static_cast<Slot<C>&>(s).request_; }
template <Call C>
const typename C::Answer& answerOf(const CallSlot& s) { return static_cast<const Slot<C>&>(s).answer_; }
template <Call C>
typename C::Answer& answerOf(CallSlot& s) { return static_cast<Slot<C>&>(s).answer_; }

namespace bridge {

// The slot's request into the session items, and back; the same for its
// answer. A session item's text its binding refuses leaves the field as it
// was.
void requestToSession(const CallSlot& slot, Session& s);
void requestFromSession(CallSlot& slot, const Session& s);
void answerToSession(const CallSlot& slot, Session& s);
void answerFromSession(CallSlot& slot, const Session& s);

// What most kinds share: the table (MESA-LECTURA and REG-08-PAR) and the
// change shown (MONTO-VUELTO-LEC, written only when an answer changed it).
void tableToSession(const TableInUse& t, Session& s);
void tableFromSession(TableInUse& t, const Session& s);
// A table given by its code only (MESA-LECTURA), by its record only (REG-08-PAR).
void tableToSession(const Item<20>& code, Session& s);
void tableFromSession(Item<20>& code, const Session& s);
void tableToSession(const Record& table, Session& s);
void tableFromSession(Record& table, const Session& s);
void changeToSession(const ChangeShown& c, Session& s);
void changeFromSession(ChangeShown& c, const Session& s);

// Where a kind's request works: its table (a TableInUse, only its code or
// only its MESAS record) and, when the request has them, the waiter
// (MESONERO-LECTURA) and the dining area shown (AMBIENTE-TRABAJO).
template <Call C>
void whereToSession(const CallSlot& c, Session& s) {
    const auto& r = requestOf<C>(c);
    tableToSession(r.table, s);
    if constexpr (requires { r.waiter; }) s.mesoneroLectura = r.waiter;
    if constexpr (requires { r.area; }) s.ambienteTrabajo = r.area;
}
template <Call C>
void whereFromSession(CallSlot& c, const Session& s) {
    auto& r = requestOf<C>(c);
    tableFromSession(r.table, s);
    if constexpr (requires { r.waiter; }) r.waiter = s.mesoneroLectura;
    if constexpr (requires { r.area; }) r.area = s.ambienteTrabajo;
}

// The dining area an answer leaves shown (0: unchanged) and, when the answer
// has one, the change shown.
template <Call C>
void areaToSession(const CallSlot& c, Session& s) {
    const auto& a = answerOf<C>(c);
    if constexpr (requires { a.change; }) changeToSession(a.change, s);
    if (a.area) s.ambienteTrabajo = a.area;
}
template <Call C>
void areaFromSession(CallSlot& c, const Session& s) {
    auto& a = answerOf<C>(c);
    if constexpr (requires { a.change; }) changeFromSession(a.change, s);
    a.area = s.ambienteTrabajo;
}

// The cash box a request works for (CAJA-GLOBAL-EXTERNAL).
template <Call C>
void cashBoxToSession(const CallSlot& c, Session& s) {
    const auto& r = requestOf<C>(c);
    s.cajaGlobalExternal = r.cashBox;
}
template <Call C>
void cashBoxFromSession(CallSlot& c, const Session& s) {
    auto& r = requestOf<C>(c);
    r.cashBox = s.cajaGlobalExternal;
}

// The text of the item `name` of kind k's request `request`, and the
// reverse (a text the item refuses leaves the request as it was): for an
// unnamed field that carries another kind's named item.
std::string requestText(const CallKind& k, std::string_view name, const void* request);
void setRequestText(const CallKind& k, std::string_view name, void* request, std::string_view text);

} // namespace bridge

} // namespace ludramek
