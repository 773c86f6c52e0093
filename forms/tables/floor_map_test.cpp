/*
 * Checks the floor map end to end: each test fills a fresh store with records, sets switches in
 * the session, reads the map and compares the resulting buttons. Colours and captions are driven
 * by case tables in which a setup function changes a base state of one table, "01", so a new rule
 * usually needs just a new row. The remaining tests cover expired time locks, the map kept in
 * memory between redraws, the choice of tables for the 42 buttons, the user tied to one table and
 * the pool-table check. Expected times depend on the fixture's clock, which starts at noon on
 * 2024-03-05.
 */
#include "forms/tables/floor_map.h"
#include "data/layouts/cajas.h"
#include "data/layouts/empresas.h"
#include "data/layouts/usuarios.h"
#include "forms/testing/floor_records.h"
#include "forms/testing/fixture.h"
#include <gtest/gtest.h>

namespace ludramek {
namespace {

using namespace floortest;
using testing::Fixture;
namespace E = layout::EMPRESAS;
namespace C = layout::CAJAS;
namespace U = layout::USUARIOS;

// Passes no memory, so every call reads the records anew and sees whatever the test has just
// written.
FloorMap readArea(Fixture& f, const std::string& area = "1") {
    return readFloorMap(*f.store, f.session, f.clock, area);
}

// Gives colours a name so that a failed comparison prints words. Two different colours outside
// these six would both be "other" and compare equal, so a new map colour needs its own line here.
const char* colourName(const Color& c) {
    if (c == colors::LightGrey) return "grey";
    if (c == colors::Yellow) return "yellow";
    if (c == colors::Blue) return "blue";
    if (c == colors::Red) return "red";
    if (c == colors::White) return "white";
    if (c == colors::Magenta) return "magenta";
    return "other";
}

// The defaults describe a button at rest, so a row spells out only what differs. The three flags
// are positional: enabled, seatsInUse, areaInUse.
struct ColourCase {
    const char* name;
    std::function<void(Fixture&)> setup;
    Color back;
    bool enabled = true;
    bool seatsInUse = false;
    bool areaInUse = false;
};

// Switches the company's lock on and writes the table with its lock fields. Where the table
// already exists this must replace its record, or the tests would find two buttons. It also fixes
// the description to "MESA 1" and the area to "1". The default end, 14:30 on the day after the
// fixture's date, has not expired.
void timeLock(Fixture& f, const std::string& code, const char* until = "20240306", const char* hour = "14300000") {
    f.session.regEmpPar.setNum(E::BLOQUEO_MESAS, 1);
    addTable(*f.store, code, "MESA 1", "1", [&](Record& r) {
        r.setNum(M::BLOQUEADA, 1);
        r.setText(M::FECHA_BLOQUEO, until);
        r.setText(M::HORA_BLOQUEO, hour);
    });
}

// Every state of a table and which colour wins on its button.
TEST(FloorMap, TableColoursAndTheirPrecedence) {
    const std::vector<ColourCase> cases = {
        {"free table", [](Fixture&) {}, colors::LightGrey},
        {"order with an amount", [](Fixture& f) { addOrder(*f.store, "01", 1500); }, colors::Yellow,
         true, false, true},
        {"order with a zero total", [](Fixture& f) { addOrder(*f.store, "01", 0); }, colors::LightGrey},
        {"printed pre-bill, cash box shows it",
         [](Fixture& f) {
             // Blue needs both the "S" on the order and the cash box's switch; the next row leaves
             // the switch alone and stays yellow.
             addOrder(*f.store, "01", 1500, "001", "", "S");
             f.session.reg07Par.setNum(C::MAPA_PRECUENTA, 1);
         },
         colors::Blue, true, false, true},
        {"printed pre-bill, cash box does not show it",
         [](Fixture& f) { addOrder(*f.store, "01", 1500, "001", "", "S"); }, colors::Yellow, true, false, true},
        {"paid and void documents",
         [](Fixture& f) {
             // None of these three states counts as unpaid, so neither the button nor the area
             // reacts.
             addInvoice(*f.store, "0100000001", "01", "20240305", "C");
             addInvoice(*f.store, "0100000002", "01", "20240305", "A");
             addInvoice(*f.store, "0100000003", "01", "20240305", "P");
         },
         colors::LightGrey},
        {"unpaid document", [](Fixture& f) { addInvoice(*f.store, "0100000001", "01", "20240305"); },
         colors::Red, true, false, true},
        {"unpaid document, user may not take payment",
         [](Fixture& f) {
             // The switch disables a button only together with an unpaid document; alone it
             // changes nothing.
             addInvoice(*f.store, "0100000001", "01", "20240305");
             f.session.regUsrPar.setNum(U::NO_COBRA_MESAS, 1);
         },
         colors::Red, false, false, true},
        {"unpaid document over an order with an amount",
         [](Fixture& f) {
             addOrder(*f.store, "01", 1500);
             addInvoice(*f.store, "0100000001", "01", "20240305");
         },
         colors::Red, true, false, true},
        {"another table's documents and lines",
         [](Fixture& f) {
             // "010" begins with "01", so this guards the padding of codes to 20 bytes: a range
             // ending at a bare "01" plus 0xFF bytes would take in the lines of "010" as well.
             addInvoice(*f.store, "0100000001", "010", "20240305");
             addLine(*f.store, "010", "12000000", "HORA ENTRADA 12:00");
         },
         colors::LightGrey},
        {"time lock", [](Fixture& f) { timeLock(f, "01"); }, colors::White},
        {"time lock not used by the company",
         [](Fixture& f) {
             // The order matters: timeLock turns the switch on, so it has to be turned off
             // afterwards. The record itself stays locked.
             timeLock(f, "01");
             f.session.regEmpPar.setNum(E::BLOQUEO_MESAS, 0);
         },
         colors::LightGrey},
        {"time lock over an unpaid document",
         [](Fixture& f) {
             // White hides the red, but the unpaid document still marks the area as in use.
             timeLock(f, "01");
             addInvoice(*f.store, "0100000001", "01", "20240305");
         },
         colors::White, true, false, true},
        {"pool table in use with a zero total",
         [](Fixture& f) {
             // A zero total leaves the button grey by itself; the entry-time line alone makes it
             // yellow, and it need not be the table's first line.
             addOrder(*f.store, "01", 0);
             addLine(*f.store, "01", "11000000", "REFRESCO");
             addLine(*f.store, "01", "12000000", "HORA ENTRADA 12:00");
         },
         colors::Yellow, true, false, true},
        {"seat with an amount",
         [](Fixture& f) {
             // The seat's code sorts right after its table's, so the table's button is the last
             // one filled when the seat is met. An amount on a seat marks that button but not the
             // area, unlike an unpaid document on a seat.
             addTable(*f.store, seat("01", 1), "MESA 1");
             addOrder(*f.store, seat("01", 1), 900);
         },
         colors::Magenta, true, true},
        {"seat with a zero total",
         [](Fixture& f) {
             addTable(*f.store, seat("01", 2), "MESA 1");
             addOrder(*f.store, seat("01", 2), 0);
         },
         colors::LightGrey},
        {"seat with an unpaid document wins over lock and unpaid, enabled for everybody",
         [](Fixture& f) {
             // The button is first built white and disabled, by the lock and by the user's switch;
             // the seat, read next, then turns it magenta and enables it again.
             timeLock(f, "01");
             addInvoice(*f.store, "0100000001", "01", "20240305");
             addTable(*f.store, seat("01", 3), "MESA 1");
             addInvoice(*f.store, "0100000002", seat("01", 3), "20240305");
             f.session.regUsrPar.setNum(U::NO_COBRA_MESAS, 1);
         },
         colors::Magenta, true, true, true},
    };
    for (const ColourCase& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        addTable(*f.store, "01", "MESA 1");
        c.setup(f);
        const FloorMap map = readArea(f);
        ASSERT_EQ(map.buttons.size(), 1u);
        const FloorButton& b = map.buttons[0];
        EXPECT_EQ(b.code, padRight("01", 20));
        EXPECT_STREQ(colourName(b.back), colourName(c.back));
        EXPECT_EQ(b.enabled, c.enabled);
        EXPECT_EQ(b.seatsInUse, c.seatsInUse);
        EXPECT_EQ(map.areaInUse, c.areaInUse);
    }
}

struct CaptionCase {
    const char* name;
    std::string description;
    std::function<void(Fixture&)> setup;
    std::string caption;
};

TEST(FloorMap, CaptionsShowNameWaiterCustomerOrLock) {
    // The switch MONTO_EN_MESA is the one that shows the waiter. The order names customer J123,
    // whose record is left for the rows that need it.
    auto withWaiter = [](Fixture& f) {
        f.session.regEmpPar.setNum(E::MONTO_EN_MESA, 1);
        addWaiter(*f.store, "007", "JUAN PEREZ");
        addOrder(*f.store, "01", 1500, "007", "J123");
    };
    // Waiter and customer names longer than a caption line.
    auto withLongNames = [](Fixture& f) {
        f.session.regEmpPar.setNum(E::MONTO_EN_MESA, 1);
        f.session.regEmpPar.setNum(E::CLIENTE_EN_MESA, 1);
        addWaiter(*f.store, "007", "WAITERNAMELONGERTHANTWENTY");
        addCustomer(*f.store, "J123", "ACMEVENEZOLANA");
        addOrder(*f.store, "01", 1500, "007", "J123");
    };
    // The cut counts a line break as two characters. With "ABC" the lines take 20+2+3+2+20+2 = 49,
    // leaving room for one letter of the customer, "A". With "ABCD" they take exactly 50, so the
    // text ends in a break, which is removed. Two blanks in a row make the second word empty, and
    // its line is dropped. The literal with \xD1 is split because the following "A" would
    // otherwise be read as another hex digit.
    const std::vector<CaptionCase> cases = {
        {"two words", "MESA 1", [](Fixture&) {}, "MESA\n1"},
        {"one word", "BARRA", [](Fixture&) {}, "BARRA"},
        {"two blanks between the words", "MESA  TERRAZA", [](Fixture&) {}, "MESA"},
        {"third word dropped", "MESA DE TERRAZA", [](Fixture&) {}, "MESA\nDE"},
        {"waiter's first word", "MESA 1", withWaiter, "MESA\n1\nJUAN"},
        {"no waiter on a zero total", "MESA 1",
         [](Fixture& f) {
             f.session.regEmpPar.setNum(E::MONTO_EN_MESA, 1);
             addWaiter(*f.store, "007", "JUAN PEREZ");
             addOrder(*f.store, "01", 0, "007");
         },
         "MESA\n1"},
        {"customer's first word", "MESA 1",
         [&](Fixture& f) {
             withWaiter(f);
             f.session.regEmpPar.setNum(E::CLIENTE_EN_MESA, 1);
             addCustomer(*f.store, "J123", "ACME DE VENEZUELA");
         },
         "MESA\n1\nJUAN\nACME"},
        {"missing customer shows nothing", "MESA 1",
         [&](Fixture& f) {
             // A customer code without a record gives an empty name, which drops the line without
             // failing the whole map.
             withWaiter(f);
             f.session.regEmpPar.setNum(E::CLIENTE_EN_MESA, 1);
         },
         "MESA\n1\nJUAN"},
        {"time lock replaces waiter and customer", "MESA 1",
         [&](Fixture& f) {
             // The lock's date and hour are written over caption lines three and four, after the
             // waiter has been placed there.
             withWaiter(f);
             timeLock(f, "01", "20240306", "14300000");
         },
         "MESA\n1\n06/03/2024\n14:30"},
        {"cut at fifty characters", "ABCDEFGHIJKLMNOPQRSTUVWXYZ ABC",
         withLongNames,
         "ABCDEFGHIJKLMNOPQRST\nABC\nWAITERNAMELONGERTHAN\nA"},
        {"no line break left at the cut", "ABCDEFGHIJKLMNOPQRSTUVWXY ABCD",
         withLongNames,
         "ABCDEFGHIJKLMNOPQRST\nABCD\nWAITERNAMELONGERTHAN"},
        {"accented name reaches the screen as UTF-8", "PEQUE\xD1" "A 1", [](Fixture&) {}, "PEQUEÑA\n1"},
    };
    for (const CaptionCase& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        addTable(*f.store, "01", c.description);
        c.setup(f);
        const FloorMap map = readArea(f);
        ASSERT_EQ(map.buttons.size(), 1u);
        EXPECT_EQ(map.buttons[0].caption, c.caption);
    }
}

TEST(FloorMap, ExpiredTimeLockGivesItsMessageAndStaysWhite) {
    struct Case {
        // Dates and hours are compared as text, to the hundredth of a second: 12000001 is one
        // hundredth after the clock and still holds, 11595999 is one hundredth before it and has
        // expired.
        const char* name;
        const char* until;
        const char* hour;
        bool expired;
    };
    // The fixture's clock stands at 2024-03-05 12:00:00.00.
    const std::vector<Case> cases = {
        {"ends tomorrow", "20240306", "01000000", false},
        {"ends later today", "20240305", "12000001", false},
        {"ended earlier today", "20240305", "11595999", true},
        {"ended yesterday", "20240304", "23000000", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        // A stale date, so that the check after the loop proves that reading the map set it.
        f.session.fechaSistema = "20240101";
        timeLock(f, "01", c.until, c.hour);
        // Reading twice shows that an expired lock is only reported, never cleared: the message
        // comes back on each redraw.
        for (int redraw = 0; redraw < 2; ++redraw) {
            const FloorMap map = readArea(f);
            ASSERT_EQ(map.buttons.size(), 1u);
            EXPECT_TRUE(map.buttons[0].back == colors::White);
            if (c.expired)
                EXPECT_EQ(map.expiredLocks, std::vector<std::string>{"Tiempo Vencido de: MESA 1"});
            else
                EXPECT_TRUE(map.expiredLocks.empty());
        }
        EXPECT_EQ(f.session.fechaSistema.str(), "20240305");   // taken from the clock
        EXPECT_EQ(f.read(M::def, padRight("01", 20))->sw(M::BLOQUEADA), 1);
    }
}

// One text per button with code, colour and caption, so that whole maps can be compared in one
// step.
std::vector<std::string> colours(const FloorMap& map) {
    std::vector<std::string> out;
    for (const FloorButton& b : map.buttons) out.push_back(std::string(trimRight(b.code)) + " " + colourName(b.back) + " " + b.caption);
    return out;
}

// A map kept between redraws is the map read anew: after a change by this
// workstation or another, after a change of the session's switches, and for
// a time lock that expires while nothing changed.
TEST(FloorMap, KeptMapIsTheMapReadAnew) {
    Fixture f;
    addTable(*f.store, "01", "MESA 1", "1");
    addTable(*f.store, "02", "MESA 2", "1");
    addTable(*f.store, "03", "MESA 3", "2");
    // This lock ends five seconds after the fixture's clock, so it can expire later in the test
    // without any record changing.
    timeLock(f, "04", "20240305", "12000500");
    // A second store on the same folder plays the other workstation; what it writes must move the
    // change count seen by the first.
    auto elsewhere = Store::openFolder(f.store->folder());
    FloorMapMemory memory;
    // Reads the area once without memory and once with it, and requires both to agree. Returns the
    // kept map's texts so that steps can be compared with each other.
    const auto agree = [&](const std::string& area, const char* step) {
        SCOPED_TRACE(step);
        const FloorMap fresh = readFloorMap(*f.store, f.session, f.clock, area);
        const FloorMap kept = readFloorMap(*f.store, f.session, f.clock, area, &memory);
        EXPECT_EQ(colours(kept), colours(fresh));
        EXPECT_EQ(kept.areaInUse, fresh.areaInUse);
        EXPECT_EQ(kept.expiredLocks, fresh.expiredLocks);
        return colours(kept);
    };
    const auto before = agree("1", "first");
    EXPECT_EQ(agree("1", "nothing changed"), before);
    agree("2", "another area");
    addOrder(*f.store, "01", 1500, "001");
    // Guards against both readings being equally stale: the order must really have changed the
    // map.
    EXPECT_NE(agree("1", "an order of this workstation"), before);
    addInvoice(*elsewhere, "0100000001", "02", "20240305");
    agree("1", "an unpaid invoice of another workstation");
    agree("2", "the other area after the change");
    // Only the session changes here, so the change count stands still and the kept switches text
    // is what forces a new reading.
    f.session.regEmpPar.setNum(E::MONTO_EN_MESA, 1);
    agree("1", "the waiter shown");
    f.clock.advanceSeconds(10);
    // The kept map is reused, but its locks are checked against the clock again. The table is
    // "04"; the message says "MESA 1" because timeLock writes that description.
    const FloorMap expired = readFloorMap(*f.store, f.session, f.clock, "1", &memory);
    EXPECT_EQ(expired.expiredLocks, std::vector<std::string>{"Tiempo Vencido de: MESA 1"});
}

TEST(FloorMap, ShowsTheFirst42ActiveTablesOfTheAreaInCodeOrder) {
    Fixture f;
    Store& s = *f.store;
    for (int n = 1; n <= 44; ++n) {
        char code[8];
        // Two digits keep the text order of the codes equal to their numeric order.
        std::snprintf(code, sizeof code, "T%02d", n);
        addTable(s, code, "MESA");
    }
    addTable(s, "T05", "MESA", "1", [](Record& r) { r.setNum(M::ESTADO, 1); });   // deactivated
    addTable(s, "T10B", "MESA", "2");                                           // another area
    // Reading starts at twenty zeros; "0000" padded with blanks sorts below that, as does a code
    // starting with a blank, so neither gets a button.
    addTable(s, "0000", "CEROS");                                               // below "000..."
    addTable(s, " X", "BLANCO");
    addTable(s, seat("T07", 1), "MESA");                                        // no button of its own
    addInvoice(s, "0100000001", "T44", "20240305");   // beyond the 42nd table: not read
    addTable(s, seat("T43", 1), "MESA");             // seat of the 42nd button: not read
    addOrder(s, seat("T43", 1), 500);

    const FloorMap map = readArea(f);
    ASSERT_EQ(map.buttons.size(), 42u);
    EXPECT_EQ(map.buttons.front().code, padRight("T01", 20));
    EXPECT_EQ(map.buttons[4].code, padRight("T06", 20));
    // Of T01 to T44 only T05 is left out, so the 42nd button is T43. The walk stops there, before
    // T43's seat and T44.
    EXPECT_EQ(map.buttons.back().code, padRight("T43", 20));
    EXPECT_FALSE(map.buttons.back().seatsInUse);
    EXPECT_FALSE(map.areaInUse);

    const FloorMap other = readArea(f, "2");
    ASSERT_EQ(other.buttons.size(), 1u);
    EXPECT_EQ(other.buttons[0].code, padRight("T10B", 20));
    EXPECT_TRUE(readArea(f, "").buttons.empty());   // an area button without an area
}

TEST(FloorMap, UserRestrictedToOneTableSeesOnlyIt) {
    Fixture f;
    addTable(*f.store, "01", "MESA 1");
    addTable(*f.store, "02", "MESA 2");
    addInvoice(*f.store, "0100000001", "01", "20240305");
    f.session.regUsrPar.setNum(U::SOLO_MESA_ASIGNADA, 1);

    f.session.regUsrPar.setText(U::MESA_ASIGNADA, "02");
    FloorMap map = readArea(f);
    ASSERT_EQ(map.buttons.size(), 1u);
    EXPECT_EQ(map.buttons[0].code, padRight("02", 20));
    // Unpaid documents are looked at before the restriction to the assigned table is applied.
    EXPECT_TRUE(map.areaInUse);   // the unpaid document of a table not shown

    f.session.regUsrPar.setText(U::MESA_ASIGNADA, "0000");   // no table assigned
    EXPECT_EQ(readArea(f).buttons.size(), 2u);
}

TEST(FloorMap, PoolTableCheck) {
    Fixture f;
    // The lambda takes the function's name, so the call inside it must be qualified. It also
    // checks that each reading succeeded.
    auto poolTableInUse = [](Store& store, std::string_view code) {
        bool inUse = false;
        EXPECT_FALSE(ludramek::poolTableInUse(store, code, inUse).failed());
        return inUse;
    };
    EXPECT_FALSE(poolTableInUse(*f.store, "01"));   // no order lines at all
    addLine(*f.store, "01", "10000000", "CERVEZA");
    // A line of the neighbouring table must not count for "01".
    addLine(*f.store, "02", "10000000", "HORA ENTRADA 10:00");
    EXPECT_FALSE(poolTableInUse(*f.store, "01"));
    addLine(*f.store, "01", "11000000", "HORA ENTRADA 11:00");
    EXPECT_TRUE(poolTableInUse(*f.store, "01"));
    EXPECT_TRUE(poolTableInUse(*f.store, "02"));
}

} // namespace
} // namespace ludramek
