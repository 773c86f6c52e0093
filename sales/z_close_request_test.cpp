// What the close decides before it moves anything: when a box may not be
// closed, the number its close takes, and which cash-box record each switch
// of the Z close is read from.
#include "sales/z_close_request.h"

#include "data/layouts/cajas.h"
#include "data/layouts/consecutivos.h"
#include "data/money.h"
#include "sales/close_fields.h"

#include <gtest/gtest.h>

namespace ludramek {
namespace {

namespace C = layout::CAJAS;
namespace CO = layout::CONSECUTIVOS;
namespace SW = close_fields::cajas;

// The second row fixes the order of the checks: it is a Z close with 500 cents of open tables and
// a zero total, and it expects NothingToClose, so the empty figures must be found before the
// pending documents.
TEST(CloseRefusal, ZeroFiguresStopEveryCloseAndPendingDocumentsOnlyAZClose) {
    struct Case {
        const char* what;
        bool computed;
        long long totalCents, openTablesCents, unpaidCents;
        bool z;
        int closesWithPending;
        CloseRefusal expected;
    };
    const Case cases[] = {
        {"no box chosen", false, 1000, 0, 0, false, 0, CloseRefusal::NothingToClose},
        {"a zero total", true, 0, 500, 0, true, 0, CloseRefusal::NothingToClose},
        {"an X close over open tables", true, 1000, 500, 0, false, 0, CloseRefusal::None},
        {"a Z close over open tables", true, 1000, 500, 0, true, 0, CloseRefusal::PendingDocuments},
        {"a Z close over unpaid documents", true, 1000, 0, 700, true, 0, CloseRefusal::PendingDocuments},
        {"a box that closes with them pending", true, 1000, 500, 700, true, 1, CloseRefusal::None},
        {"nothing pending", true, 1000, 0, 0, true, 0, CloseRefusal::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CloseValues v;
        // A box number inside 1 to 9 keeps the range rule out of these rows, so computed and the
        // amounts decide.
        v.caja = "01";
        v.computed = c.computed;
        v.computador = money(c.totalCents);
        v.mesasAbiertas.amount = money(c.openTablesCents);
        v.noCobrados.amount = money(c.unpaidCents);
        Record box(C::def);
        box.setNum(C::CIERRE_CON_PENDIENTES, c.closesWithPending);
        EXPECT_EQ(closeRefusal(v, c.z, box), c.expected);
    }
}

// The figures are computed and total 1000 cents, so the box number 00 is the one thing left that
// can refuse this X close.
TEST(CloseRefusal, ABoxOutsideOneToNineHasNothingToClose) {
    CloseValues v;
    v.caja = "00";
    v.computed = true;
    v.computador = money(1000);
    EXPECT_EQ(closeRefusal(v, false, Record(C::def)), CloseRefusal::NothingToClose);
}

TEST(CloseNumber, TheBoxsOwnCounterInEightDigitsNeverZero) {
    Record counters(CO::def);
    // The array counts from 0 and boxes from 1, so index 0 is box 1 and index 2 is box 3.
    counters.setNum(CO::CONTADOR_CIERRE[0], 12);
    counters.setNum(CO::CONTADOR_CIERRE[2], 0);
    EXPECT_EQ(closeNumberFor(counters, 1), "00000012");
    // Box 3's counter of 0 comes out as 1, since a close number is never zero.
    EXPECT_EQ(closeNumberFor(counters, 3), "00000001");
}

// Each switch set on one record at a time: the kitchen-ticket counters
// follow the box being closed, the rest the workstation's own box.
TEST(ZCloseSwitches, EachIsReadFromItsOwnBoxRecord) {
    struct Case {
        const Field* field;
        bool ZCloseRequest::*on;
        bool fromClosedBox;
    };
    const Case cases[] = {
        {&SW::CIERRE_SIN_HISTORICO, &ZCloseRequest::sinHistorico, false},
        {&SW::CIERRE_FECHA_PRIMER_DOCUMENTO, &ZCloseRequest::fechaPrimerDocumento, false},
        {&C::CIERRE_REINICIA_CONSECUTIVOS, &ZCloseRequest::reiniciaConsecutivos, false},
        {&SW::CIERRE_BORRA_AUDITORIAS, &ZCloseRequest::borraAuditorias, false},
        {&C::CIERRE_CONSECUTIVO_COMANDAS, &ZCloseRequest::reiniciaComandas, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field->name);
        // Both sides are tried for each switch: set on the record it belongs to it must turn on,
        // set on the other it must be ignored.
        for (const bool onClosedBox : {false, true}) {
            Record workstation(C::def), closed(C::def);
            (onClosedBox ? closed : workstation).setNum(*c.field, 1);
            ZCloseRequest req;
            setZCloseSwitches(req, workstation, closed);
            // For reiniciaComandas fromClosedBox is true, so the flag is expected on only in the
            // pass that sets the closed box's record; for the other four it is the reverse.
            EXPECT_EQ(req.*c.on, onClosedBox == c.fromClosedBox);
            // Counting the flags that are on catches a field that also turns on a switch other
            // than its own, which the check above would not see.
            int on = 0;
            for (bool ZCloseRequest::*any : {&ZCloseRequest::sinHistorico, &ZCloseRequest::fechaPrimerDocumento,
                                             &ZCloseRequest::reiniciaConsecutivos, &ZCloseRequest::reiniciaComandas,
                                             &ZCloseRequest::borraAuditorias})
                on += req.*any ? 1 : 0;
            EXPECT_EQ(on, onClosedBox == c.fromClosedBox ? 1 : 0);
        }
    }
}

} // namespace
} // namespace ludramek
