/*
 * Checks both floor maps against one small set of tables, orders and documents written to a
 * fixture's store. Each test fills the store, builds a screen holding just the map's controls,
 * draws an area by its button number and reads back the buttons and the table codes kept beside
 * them. Area codes are set by hand, so the loading of area buttons plays no part here.
 */
#include "forms/common/table_map.h"
#include "data/layouts/usuarios.h"
#include "forms/testing/floor_records.h"
#include "forms/testing/fixture.h"
#include <gtest/gtest.h>

namespace ludramek {
namespace {

using namespace floortest;
using testing::Fixture;
namespace U = layout::USUARIOS;

// A screen with the map's controls, as the move and reopen screens have them.
struct MapScreen {
    // The form takes its definition at construction, so a lambda builds it first, with the default
    // positions of the map.
    Form form{[] {
        FormDef d;
        d.name = "frmMapa";
        addTableMapControls(d);
        return d;
    }()};
    TableMap map;
    MapScreen() {
        // Buttons 1 and 2 stand for areas "1" and "2"; the empty codes belong to buttons without
        // an area.
        map.ambienteBoton = {"1", "2", "", "", "", ""};
    }
    const Control& button(int i) { return form.c("mesa", i); }
    // Buttons count from 1 and the array from 0. Trimming the 20-character code lets tests compare
    // with "01"; a button without a table gives "".
    std::string code(int i) { return std::string(trimRight(map.mesaBoton[size_t(i - 1)])); }
};

// Area 1: 01 free, 02 open order with a zero total, 03 unpaid, 04 order and
// unpaid, 05 deactivated, 05S1 a seat, 06 paid, voided and charged documents;
// "-1" sorts before the map's start; 07 is in area 2.
void floor(Fixture& f) {
    Store& st = *f.store;
    addTable(st, "-1", "ANTES");
    addTable(st, "01", "MESA DE LA TERRAZA");
    addTable(st, "02", "MESA  DOS");
    // An order counts by its table code alone, so a zero total must still turn the button yellow.
    addOrder(st, "02", 0);
    addTable(st, "03", "MESA TRES");
    addInvoice(st, "0100000001", "03", "20240301");
    addInvoice(st, "0100000002", "03", "20240302");
    addTable(st, "04", "MESA CUATRO");
    addOrder(st, "04", 1200);
    // With both an order and an unpaid document, red must win over yellow.
    addInvoice(st, "0100000003", "04", "20240302");
    addTable(st, "05", "MESA CINCO", "1", [](Record& r) { r.setNum(M::ESTADO, 1); });
    addInvoice(st, "0100000004", "05", "20240302");
    // The two blanks put the 'S' at index 4, the position the walk looks at to leave seats out.
    addTable(st, "05  S1", "MESA CINCO");
    addInvoice(st, "0100000005", "05  S1", "20240302");
    addTable(st, "06", "MESA SEIS");
    addInvoice(st, "0100000006", "06", "20240301", "C");
    addInvoice(st, "0100000007", "06", "20240302", "A");
    addInvoice(st, "0100000008", "06", "20240303", "P");
    addTable(st, "07", "PATIO", "2");
    addOrder(st, "07", 500);
}

TEST(DestinationMap, ColoursTheAreasTablesByState) {
    for (int mayNotCollect : {0, 1}) {
        SCOPED_TRACE(mayNotCollect ? "user may not take payment" : "user takes payment");
        Fixture f;
        floor(f);
        // The map reads this switch when it draws, so it has to be set before the call.
        f.session.regUsrPar.setNum(U::NO_COBRA_MESAS, mayNotCollect);
        MapScreen s;
        showDestinationArea(f.rt, s.form, s.map, 1);

        struct Want { const char* code; Color back; bool enabled; };
        const Want want[] = {{"01", colors::LightGrey, true}, {"02", colors::Yellow, true},
                             {"03", colors::Red, !mayNotCollect}, {"04", colors::Red, !mayNotCollect},
                             {"06", colors::LightGrey, true}};
        for (int i = 1; i <= 5; ++i) {
            SCOPED_TRACE(want[i - 1].code);
            EXPECT_EQ(s.code(i), want[i - 1].code);
            EXPECT_TRUE(s.button(i).visible);
            EXPECT_EQ(s.button(i).back, want[i - 1].back);
            EXPECT_EQ(s.button(i).enabled, want[i - 1].enabled);
        }
        EXPECT_FALSE(s.button(6).visible);
        // Five tables pass the filters, so index 5, the sixth button, keeps its blanks.
        EXPECT_EQ(s.map.mesaBoton[5], std::string(20, ' '));
        EXPECT_EQ(s.button(1).caption, "MESA\nDE\nLA\nTERRAZA");
        EXPECT_EQ(s.button(2).caption, "MESADOS");
        EXPECT_EQ(s.form.c("Ambiente", 1).back, colors::Cyan);
        EXPECT_EQ(s.form.c("Ambiente", 2).back, colors::LightGrey);
    }
}

TEST(DestinationMap, AnotherAreaReplacesTheButtonsAndOnlyFortyTwoFit) {
    Fixture f;
    floor(f);
    // Adds codes 10 to 54, which with 07 makes 46 tables in area 2. Button 1 takes 07 and button i
    // after it takes code i + 8, so button 42 ends at 50 and 51 to 54 get no button.
    for (int i = 10; i < 55; ++i) addTable(*f.store, std::to_string(i), "MESA", "2");
    MapScreen s;
    showDestinationArea(f.rt, s.form, s.map, 1);
    s.map.ambienteBoton[1] = "2";
    showDestinationArea(f.rt, s.form, s.map, 2);
    EXPECT_EQ(s.code(1), "07");
    EXPECT_EQ(s.button(1).back, colors::Yellow);
    EXPECT_EQ(s.code(2), "10");
    EXPECT_EQ(s.code(42), "50");
    EXPECT_TRUE(s.button(42).visible);
    EXPECT_EQ(s.form.c("Ambiente", 1).back, colors::LightGrey);
    EXPECT_EQ(s.form.c("Ambiente", 2).back, colors::Cyan);

    showDestinationArea(f.rt, s.form, s.map, 3);       // an area button without an area
    // The buttons are cleared before the area code is looked at, so the tables of area 2 must not
    // linger.
    for (int i = 1; i <= TableMap::kTables; ++i) EXPECT_FALSE(s.button(i).visible) << i;
}

TEST(ReopenMap, ShowsOnlyTablesWithAnUnpaidDocumentInTheirPlace) {
    Fixture f;
    floor(f);
    MapScreen s;
    showReopenArea(f.rt, s.form, s.map, 1);
    const std::vector<std::string> codes = {"01", "02", "03", "04", "06"};
    for (int i = 1; i <= 5; ++i) {
        SCOPED_TRACE(codes[size_t(i - 1)]);
        EXPECT_EQ(s.code(i), codes[size_t(i - 1)]);   // hidden buttons keep their tables
        const bool unpaid = i == 3 || i == 4;
        EXPECT_EQ(s.button(i).visible, unpaid);
        if (unpaid) {
            EXPECT_EQ(s.button(i).back, colors::Red);
            EXPECT_TRUE(s.button(i).enabled);
        }
    }
    // This map keeps the description's padding to 30 characters, where the destination map breaks
    // it into words.
    EXPECT_EQ(s.button(3).caption, padRight("MESA TRES", 30));
    EXPECT_EQ(s.map.mesaBoton[5], std::string(20, ' '));

    s.map.ambienteBoton[1] = "2";
    showReopenArea(f.rt, s.form, s.map, 2);
    // Table 07 has an order but no unpaid document, so it stays hidden and only its code is kept.
    EXPECT_FALSE(s.button(1).visible);
    EXPECT_FALSE(s.button(3).visible);
    EXPECT_EQ(s.code(1), "07");
}

} // namespace
} // namespace ludramek
