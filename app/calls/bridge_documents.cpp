// Transition: the session items of the document printing forms' calls.
#include "app/calls/bridge.h"
#include "app/calls/documents.h"
#include "app/session.h"

namespace ludramek {

extern const CallBridge kDocumentPrintBridge, kPreBillBridge;

// A printer the caller did not look up (a blank record) leaves the session's.
const CallBridge kDocumentPrintBridge{
    .requestToSession =
        [](const CallSlot& c, Session& s) {
            const auto& r = requestOf<DocumentPrintCall>(c);
            s.referencia07 = r.document;
            s.reg08Par = r.table;
            if (!r.printer.trimmed(layout::IMPRESORAS::IMPRESORA).empty()) s.impresoras = r.printer;
        },
    .requestFromSession =
        [](CallSlot& c, const Session& s) {
            auto& r = requestOf<DocumentPrintCall>(c);
            r.document = s.referencia07;
            r.table = s.reg08Par;
            r.printer = s.impresoras;
        },
    .byHand = {"IMPRESORAS"}};

const CallBridge kPreBillBridge{.requestToSession = bridge::whereToSession<PreBillCall>,
                                .requestFromSession = bridge::whereFromSession<PreBillCall>};

} // namespace ludramek
