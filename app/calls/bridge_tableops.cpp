// Transition: the session items of the table operations' calls.
#include "app/calls/bridge.h"
#include "app/calls/tableops.h"
#include "app/session.h"

namespace ludramek {

extern const CallBridge kMoveOrderBridge, kMoveProductsChoiceBridge, kMoveProductsBridge, kSplitBridge,
    kReopenBridge;

namespace {

// The table and the waiter (and the dining area) of a table operation.
template <class C>
void operationToSession(const CallSlot& c, Session& s) {
    const auto& r = requestOf<C>(c);
    bridge::tableToSession(r.table, s);
    s.mesoneroLectura = r.waiter;
    if constexpr (requires { r.area; }) s.ambienteTrabajo = r.area;
}

template <class C>
void operationFromSession(CallSlot& c, const Session& s) {
    auto& r = requestOf<C>(c);
    bridge::tableFromSession(r.table, s);
    r.waiter = s.mesoneroLectura;
    if constexpr (requires { r.area; }) r.area = s.ambienteTrabajo;
}

// The dining area a table-choice map left shown.
template <class C>
void areaToSession(const CallSlot& c, Session& s) {
    if (const int area = answerOf<C>(c).area) s.ambienteTrabajo = area;
}

template <class C>
void areaFromSession(CallSlot& c, const Session& s) {
    answerOf<C>(c).area = s.ambienteTrabajo;
}

} // namespace

const CallBridge kMoveOrderBridge{.requestToSession = operationToSession<MoveOrderCall>,
                                  .requestFromSession = operationFromSession<MoveOrderCall>,
                                  .answerToSession = areaToSession<MoveOrderCall>,
                                  .answerFromSession = areaFromSession<MoveOrderCall>};

const CallBridge kMoveProductsChoiceBridge{.requestToSession = operationToSession<MoveProductsChoiceCall>,
                                           .requestFromSession = operationFromSession<MoveProductsChoiceCall>,
                                           .answerToSession = areaToSession<MoveProductsChoiceCall>,
                                           .answerFromSession = areaFromSession<MoveProductsChoiceCall>};

const CallBridge kMoveProductsBridge{.requestToSession = operationToSession<MoveProductsCall>,
                                     .requestFromSession = operationFromSession<MoveProductsCall>};

const CallBridge kSplitBridge{.requestToSession = operationToSession<SplitCall>,
                              .requestFromSession = operationFromSession<SplitCall>};

const CallBridge kReopenBridge{};

} // namespace ludramek
