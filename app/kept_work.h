// What a cashier's press has kept, and whether it has told a loss: the one
// place where these words live and the one rule for how they cross from
// screen to screen and when they end.
//
// A press is one action of the person at the screen (a click, a key, a row
// chosen, a timer's tick) with all it runs: the procedures it sets off, the
// forms it opens (their opening and closing included) and the presses made
// on the screens it opened, which stay inside it. A store fault told while
// a press is under way says what every press under way has kept, each
// sentence once, in the order kept ("Problemas con FACTURAS-T: sin conexión
// con el servidor de datos! Los datos del cliente quedaron grabados. La
// factura 0100000001 quedó grabada."), in place of "No se cambió nada."
// (Runtime::message, toldWithKept); only when nothing was kept does it say
// "No se cambió nada.".
//
// How words cross screens and when they end:
//  - A press begins with nothing kept of its own: a sale, a table, a step
//    starts afresh.
//  - What it keeps (Runtime::keep, once its unit of work committed) stands
//    for the rest of the press: its printing, the screens it opens, the
//    screen drawn again after it.
//  - A press made on a screen that another press opened (the payment
//    screen the invoice button opened) tells, with a fault, what the press
//    that opened it has kept too.
//  - When a screen closes, what the last press made on it kept, and a loss
//    it told, go back to the press that opened the screen: the floor map
//    drawn after a payment made from it names the payment; after two quick
//    sales and a press of BtnMesas it names neither sale.
//  - When the press ends, its words end.
//
// A loss is told once per press: once a press has told a store fault, the
// same fault met again by what the press draws next (the list again, the
// map, the kitchen rows) is not told again; the screen shows what it can.
// A later message of that fault still says what it alone has to say (the
// kitchen tickets sent at the next log-in, a fiscal number not updated),
// without the cause, each such part once.
#pragma once
#include "data/store.h"

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace ludramek {

class KeptWork {
public:
    KeptWork();

    // The runtime tells it where presses begin and end, and where screens
    // run and close.
    //
    // A procedure begins to run: true when it begins a press (no press is
    // under way on the screen on top), to be ended by pressEnds().
    bool procedureRuns();
    void pressEnds();
    // A screen waits for input over the ones below it / has closed.
    void screenWaits();
    void screenClosed();

    // The press under way has kept `words` ("La factura 0100000120 quedó
    // grabada."); words said already are not said twice.
    void keep(const std::string& words);
    // What the presses under way have kept, outermost first; "" none.
    std::string words() const;

    // Whether the press under way has told `fault` already; told() notes
    // that it has, with `ownWords`, what the message said after the cause
    // (storeFaultOwnWords).
    bool toldAlready(StoreFault fault) const;
    void told(StoreFault fault, const std::string& ownWords = "");
    // Whether the press under way has said `ownWords` with a fault already.
    bool saidAlready(const std::string& ownWords) const;

private:
    struct Press {
        int screen = 0;                 // the depth of the screen it was made on
        std::vector<std::string> words;
        std::set<StoreFault> told;
        std::set<std::string> said;   // the own words of the faults told
        void take(const Press& other);
    };
    // The presses under way, outermost first. The first stands for what
    // runs outside any press (the program's start, a test driving a
    // procedure's code): it never ends.
    std::vector<Press> presses_;
    // The last press that ended on the screen of each depth, until that
    // screen closes.
    std::vector<std::optional<Press>> lastOnScreen_;
    int screens_ = 0;   // the screens waiting for input, one over another
};

} // namespace ludramek
