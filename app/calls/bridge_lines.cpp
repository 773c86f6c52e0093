// Transition: the session items of the order-line dialogs' calls.
#include "app/calls/bridge.h"
#include "app/calls/lines.h"
#include "app/session.h"

namespace ludramek {

extern const CallBridge kQuantityBridge, kPriceBridge, kCommentBridge, kRepeatLineBridge, kReduceLineBridge,
    kDeleteLineBridge, kTotalDiscountBridge, kProductLookupBridge;

const CallBridge kQuantityBridge{};

const CallBridge kPriceBridge{
    .answerToSession = [](const CallSlot& c, Session& s) { s.precioLectura = answerOf<PriceCall>(c).price; },
    .answerFromSession = [](CallSlot& c, const Session& s) { answerOf<PriceCall>(c).price = s.precioLectura; },
    .callersPresetAnswer = true};

const CallBridge kCommentBridge{};
const CallBridge kRepeatLineBridge{.callersPresetAnswer = true};

const CallBridge kReduceLineBridge{
    .requestToSession = [](const CallSlot& c, Session& s) { s.mesaLectura = requestOf<ReduceLineCall>(c).table; },
    .requestFromSession = [](CallSlot& c, const Session& s) { requestOf<ReduceLineCall>(c).table = s.mesaLectura; }};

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
    .requestToSession = [](const CallSlot& c, Session& s) { s.mesaLectura = requestOf<TotalDiscountCall>(c).table; },
    .requestFromSession = [](CallSlot& c, const Session& s) { requestOf<TotalDiscountCall>(c).table = s.mesaLectura; },
    .callersPresetAnswer = true};

const CallBridge kProductLookupBridge{};

} // namespace ludramek
