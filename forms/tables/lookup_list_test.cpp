/*
 * Drives both look-up dialogs with simulated clicks and keys and checks what they list and answer.
 * Tests put records in the fixture's store before opening a dialog, since the rows are loaded on
 * opening. CallUnderTest opens the dialog as a call and gives access to its answer. The layout
 * test starts the forms by name instead, as it needs no answer.
 */
#include "forms/tables/lookup_list.h"
#include "app/calls/tables.h"
#include "forms/testing/calls.h"
#include "forms/testing/floor_records.h"
#include "forms/testing/fixture.h"
#include <gtest/gtest.h>

namespace ludramek {
namespace {

using namespace floortest;
using testing::CallUnderTest;
using testing::Fixture;

constexpr const char* kTables = "ListViewConsultaMesas";
constexpr const char* kWaiters = "ListViewConsultaMesoneros";

// Table 10 is added first although it sorts last, so the expected order must come from the code.
// Table 02 is deactivated and still has to be listed, and its seat record counts as a row of its
// own.
void tables(Fixture& f) {
    addTable(*f.store, "10", "TERRAZA");
    addTable(*f.store, "02", "BARRA", "1", [](Record& r) { r.setNum(M::ESTADO, 1); });
    addTable(*f.store, seat("02", 1), "BARRA");
}

// Rows and columns of the list count from 1, hence the loop bounds.
std::vector<std::string> column(Form& form, const std::string& list, int col) {
    std::vector<std::string> out;
    const Control& l = form.c(list);
    for (int row = 1; row <= l.rowCount(); ++row) out.push_back(l.cell(row, col));
    return out;
}

TEST(TableLookup, ListsEveryTableAndAnswersItsCodeAsStored) {
    Fixture f;
    tables(f);
    CallUnderTest<TableLookupCall> call(f, {});
    Form& form = *f.host.top();
    EXPECT_EQ(column(form, kTables, 1), (std::vector<std::string>{"02", "02  S1", "10"}));
    EXPECT_EQ(column(form, kTables, 2), (std::vector<std::string>{"BARRA", "BARRA", "TERRAZA"}));

    f.host.click("btnAceptar");                       // no row selected: nothing
    ASSERT_FALSE(call.done());

    // Row 2 shows "02  S1" without its trailing blanks; the answer must have them back, to 20
    // characters.
    f.host.rowClick(kTables, 2);
    f.host.click("btnAceptar");
    ASSERT_TRUE(call.done());
    EXPECT_EQ(call.answer().table.str(), padRight("02  S1", 20));
    EXPECT_TRUE(f.host.openForms().empty());
}

TEST(TableLookup, SortingByNameKeepsTheCodeOfThePickedRow) {
    Fixture f;
    // Code order and name order are opposite here, so a sort that did nothing would be noticed.
    addTable(*f.store, "01", "ZONA");
    addTable(*f.store, "02", "BARRA");
    CallUnderTest<TableLookupCall> sorted(f, {});
    f.host.headerClick(kTables, 2);
    EXPECT_EQ(column(*f.host.top(), kTables, 2), (std::vector<std::string>{"BARRA", "ZONA"}));
    // Row 1 held code 01 before the sort and holds 02 after it, so this answer proves that the
    // pick follows the rows as sorted.
    f.host.doubleClick(kTables, 1);
    EXPECT_EQ(sorted.answer().table.str(), padRight("02", 20));

    CallUnderTest<TableLookupCall> again(f, {});       // a new opening is in code order again
    EXPECT_EQ(column(*f.host.top(), kTables, 1), (std::vector<std::string>{"01", "02"}));
    f.host.rowClick(kTables, 1);
    f.host.key(keys::Enter);                          // Enter presses Aceptar
    EXPECT_EQ(again.answer().table.str(), padRight("01", 20));
}

TEST(WaiterLookup, AnswersTheCodeEditedWithLeadingBlanks) {
    Fixture f;
    // The codes cover one, two and three significant digits, and zero, whose answer is blank
    // although its row shows "0".
    for (const char* code : {"000", "007", "012", "123"}) addWaiter(*f.store, code, "MESONERO");
    // Started by name just to read the code column; it is closed again before the calls below open
    // their own dialogs.
    f.host.start("FRMCONSULTAMESONEROS");
    EXPECT_EQ(column(*f.host.top(), kWaiters, 1), (std::vector<std::string>{"0", "7", "12", "123"}));
    f.host.click("btnSalir");

    const std::pair<int, const char*> rows[] = {{1, "   "}, {2, "  7"}, {3, " 12"}, {4, "123"}};
    for (const auto& [row, answer] : rows) {
        CallUnderTest<WaiterLookupCall> call(f, {});
        f.host.doubleClick(kWaiters, row);
        EXPECT_EQ(call.answer().waiter.str(), answer) << row;
    }
}

// Leaving answers blanks, also right after a look-up that chose a row: by
// Salir, Escape or the window's close box.
TEST(Lookups, LeavingAnswersBlanks) {
    Fixture f;
    tables(f);
    addWaiter(*f.store, "007", "LUIS");
    const std::pair<const char*, std::function<void(HeadlessHost&)>> ways[] = {
        {"Salir", [](HeadlessHost& h) { h.click("btnSalir"); }},
        {"Escape", [](HeadlessHost& h) { h.key(keys::Escape); }},
        {"window close box", [](HeadlessHost& h) { h.closeWindow(); }},
    };
    for (const auto& [way, leave] : ways) {
        SCOPED_TRACE(way);
        // A row is chosen first so that an old answer exists: if the next call carried "02" over,
        // the blanks expected after leaving would not be found.
        CallUnderTest<TableLookupCall> chosen(f, {});
        f.host.doubleClick(kTables, 1);
        ASSERT_EQ(chosen.answer().table.str(), padRight("02", 20));
        CallUnderTest<TableLookupCall> table(f, {});
        leave(f.host);
        // The blank table answer has the full 20 characters, while the waiter answer below has
        // three.
        EXPECT_EQ(table.answer().table.str(), std::string(20, ' '));

        CallUnderTest<WaiterLookupCall> picked(f, {});
        f.host.doubleClick(kWaiters, 1);
        ASSERT_EQ(picked.answer().waiter.str(), "  7");
        CallUnderTest<WaiterLookupCall> waiter(f, {});
        leave(f.host);
        EXPECT_EQ(waiter.answer().waiter.str(), "   ");
        EXPECT_TRUE(f.host.openForms().empty());
    }
}

// The two dialogs share one layout, in pixels (the definition holds twips).
TEST(Lookups, LayoutOfTheListAndButtons) {
    Fixture f;
    struct Want { const char* control; int left, top, width, height; };
    // The null name means the list, whose name depends on the dialog; the loop puts in the right
    // one.
    const Want want[] = {{nullptr, 0, 1, 340, 166}, {"btnAceptar", 52, 208, 100, 40},
                         {"btnSalir", 185, 208, 100, 40}};
    for (const auto& [form, list] : {std::pair{"FRMCONSULTAMESAS", kTables},
                                     std::pair{"FRMCONSULTAMESONEROS", kWaiters}}) {
        f.host.start(form);
        for (const Want& w : want) {
            const char* name = w.control ? w.control : list;
            SCOPED_TRACE(std::string(form) + " " + name);
            const ControlDef& d = f.host.top()->c(name).def();
            // The expected numbers are pixels, so they are scaled to twips before comparing.
            EXPECT_EQ(d.left, w.left * kTwipsPerPixel);
            EXPECT_EQ(d.top, w.top * kTwipsPerPixel);
            EXPECT_EQ(d.width, w.width * kTwipsPerPixel);
            EXPECT_EQ(d.height, w.height * kTwipsPerPixel);
        }
        // Closes this dialog before the loop starts the other, so top() finds the form being
        // measured.
        f.host.click("btnSalir");
    }
}

} // namespace
} // namespace ludramek
