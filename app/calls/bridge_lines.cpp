// Transition: the session items of the order-line dialogs' calls.
#include "app/calls/bridge.h"
#include "app/calls/lines.h"
#include "app/session.h"

namespace ludramek {

// Links the order-line dialogs to the session. Reducing a line and the total discount use the
// shared where helpers for their requests, deleting a line has lambdas of its own, and the
// remaining bridges copy nothing here.
extern const CallBridge kQuantityBridge, kPriceBridge, kCommentBridge, kRepeatLineBridge, kReduceLineBridge,
    kDeleteLineBridge, kTotalDiscountBridge, kProductLookupBridge;

const CallBridge kQuantityBridge{};

const CallBridge kPriceBridge{};

const CallBridge kCommentBridge{};
const CallBridge kRepeatLineBridge{.callersPresetAnswer = true};

const CallBridge kReduceLineBridge{.requestToSession = bridge::whereToSession<ReduceLineCall>,
                                   .requestFromSession = bridge::whereFromSession<ReduceLineCall>};

// The table goes through the shared helper and the cash box through a plain assignment to
// cajaLectura. An item added to one lambda must be added to the other, or a request rebuilt from
// the session would lose it.
const CallBridge kDeleteLineBridge{
    .requestToSession =
        [](const CallSlot& c, Session& s) {
            bridge::tableToSession(requestOf<DeleteLineCall>(c).table, s);
            s.cajaLectura = requestOf<DeleteLineCall>(c).cashBox;
        },
    .requestFromSession =
        [](CallSlot& c, const Session& s) {
            bridge::tableFromSession(requestOf<DeleteLineCall>(c).table, s);
            requestOf<DeleteLineCall>(c).cashBox = s.cajaLectura;
        }};

const CallBridge kTotalDiscountBridge{
    .requestToSession = bridge::whereToSession<TotalDiscountCall>,
    .requestFromSession = bridge::whereFromSession<TotalDiscountCall>,
    .callersPresetAnswer = true};

const CallBridge kProductLookupBridge{};

} // namespace ludramek
