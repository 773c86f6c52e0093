// Transition: the session items of the table operations' calls.
#include "app/calls/bridge.h"
#include "app/calls/tableops.h"
#include "app/session.h"

namespace ludramek {

// Assembles the bridges of the table operations entirely from shared helper templates,
// instantiated for each call type; the using directive below lets them be named without their
// namespace. Requests travel through the where pair, and two of the calls also return an area in
// their answers.
extern const CallBridge kMoveOrderBridge, kMoveProductsChoiceBridge, kMoveProductsBridge, kSplitBridge,
    kReopenBridge;

using namespace bridge;

// The area pair is set for the answer as well, so the area this call answers with reaches the
// session.
const CallBridge kMoveOrderBridge{.requestToSession = whereToSession<MoveOrderCall>,
                                  .requestFromSession = whereFromSession<MoveOrderCall>,
                                  .answerToSession = areaToSession<MoveOrderCall>,
                                  .answerFromSession = areaFromSession<MoveOrderCall>};

const CallBridge kMoveProductsChoiceBridge{.requestToSession = whereToSession<MoveProductsChoiceCall>,
                                           .requestFromSession = whereFromSession<MoveProductsChoiceCall>,
                                           .answerToSession = areaToSession<MoveProductsChoiceCall>,
                                           .answerFromSession = areaFromSession<MoveProductsChoiceCall>};

// Just the request is bridged: unlike the choice that has an area in its answer, this call sets no
// answer functions.
const CallBridge kMoveProductsBridge{.requestToSession = whereToSession<MoveProductsCall>,
                                     .requestFromSession = whereFromSession<MoveProductsCall>};

const CallBridge kSplitBridge{.requestToSession = whereToSession<SplitCall>,
                              .requestFromSession = whereFromSession<SplitCall>};

const CallBridge kReopenBridge{};

} // namespace ludramek
