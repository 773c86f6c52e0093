// Transition: the session items of the fiscal forms' calls.
#include "app/calls/bridge.h"
#include "app/calls/fiscal.h"
#include "app/session.h"

namespace ludramek {

// Carries the document and the table of invoice generation and of fiscal printing from a call's
// request into the session and back. Each pair of lambdas names the same items in both directions,
// so a request written out can be read back whole. The status check has no copying of its own,
// just the preset flag.
extern const CallBridge kGenerateInvoiceBridge, kStatusCheckBridge, kFiscalPrintBridge;

// The document to work on travels in REFERENCIA-07, the table in REG-08-PAR.
const CallBridge kGenerateInvoiceBridge{
    .requestToSession =
        [](const CallSlot& c, Session& s) {
            s.referencia07 = requestOf<GenerateInvoiceCall>(c).document;
            bridge::tableToSession(requestOf<GenerateInvoiceCall>(c).table, s);
        },
    .requestFromSession =
        [](CallSlot& c, const Session& s) {
            requestOf<GenerateInvoiceCall>(c).document = s.referencia07;
            bridge::tableFromSession(requestOf<GenerateInvoiceCall>(c).table, s);
        }};

const CallBridge kStatusCheckBridge{.callersPresetAnswer = true};

const CallBridge kFiscalPrintBridge{
    .requestToSession =
        [](const CallSlot& c, Session& s) {
            s.referencia07 = requestOf<FiscalPrintCall>(c).document;
            // Unlike invoice generation, this assigns the table record directly and does not touch
            // the session's table code, mesaLectura.
            s.reg08Par = requestOf<FiscalPrintCall>(c).table;
        },
    .requestFromSession =
        [](CallSlot& c, const Session& s) {
            requestOf<FiscalPrintCall>(c).document = s.referencia07;
            requestOf<FiscalPrintCall>(c).table = s.reg08Par;
        }};

} // namespace ludramek
