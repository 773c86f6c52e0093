/*
 * Runs the information screen in a test host over a small set of records and checks the text of
 * its two lists. The Open fixture logs a user in and loads tables, waiters, documents and orders
 * before the screen is started, because the screen reads its files only on opening. One test
 * covers filtering, names, formats, sorting and Escape; the other covers empty files and the Salir
 * button.
 */
#include "forms/queries/information_screen.h"
#include "forms/testing/tableops.h"
#include "forms/testing/fixture.h"
#include <gtest/gtest.h>

namespace ludramek {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// Unpaid, paid, receivable, void and zero documents of cash box 01, one
// unpaid document of box 02; three orders, one of them without a total.
struct Open : testing::Fixture {
    // Some records are there to be left out and others to miss a name: table X99, waiter 9, table
    // Z01 and waiter 3 have no record. The times include 9000000, which has to gain a leading zero
    // to show as "09:00".
    Open() {
        tabletest::loggedIn(session);
        load(R"json({
          "MESAS": [{"CODIGO": "S01", "DESCRIPCION": "SALÓN 1"}, {"CODIGO": "B08", "DESCRIPCION": "BARRA 8"}],
          "MESONEROS": [{"CODIGO": 5, "NOMBRE": "JOSÉ"}, {"CODIGO": 7, "NOMBRE": "ANA"}],
          "FACTURAS-T": [
            {"ESTADO": " ", "DOCUMENTO": "0100000012", "DOCUMENTO-2": "0100000012", "FECHA": 20240301,
             "MESONERO": 5, "MESA": "S01", "TOTAL": "1234567.89", "HORA": 13052199},
            {"ESTADO": " ", "DOCUMENTO": "0100000009", "DOCUMENTO-2": "0100000009", "FECHA": 20240305,
             "MESONERO": 9, "MESA": "X99", "TOTAL": "0.50", "HORA": 9000000},
            {"ESTADO": "C", "DOCUMENTO": "0100000010", "DOCUMENTO-2": "0100000010", "MESA": "S01", "TOTAL": "10.00"},
            {"ESTADO": "P", "DOCUMENTO": "0100000011", "DOCUMENTO-2": "0100000011", "MESA": "S01", "TOTAL": "10.00"},
            {"ESTADO": "A", "DOCUMENTO": "0100000013", "DOCUMENTO-2": "0100000013", "MESA": "S01", "TOTAL": "10.00"},
            {"ESTADO": " ", "DOCUMENTO": "0100000014", "DOCUMENTO-2": "0100000014", "MESA": "S01", "TOTAL": "0.00"},
            {"ESTADO": " ", "DOCUMENTO": "0200000001", "DOCUMENTO-2": "0200000001", "MESA": "S01", "TOTAL": "99.00"}],
          "PEDIDOS-T": [
            {"MESA": "S01", "MESONERO": 7, "TOTAL": "300.00", "HORA": 9000000},
            {"MESA": "B08", "MESONERO": 5, "TOTAL": "35.28", "HORA": 21153000},
            {"MESA": "Z01", "MESONERO": 3, "TOTAL": "1200.00", "HORA": 10000000},
            {"MESA": "S02", "MESONERO": 5, "TOTAL": "0.00", "HORA": 11000000}]})json");
    }
    Rows rows(const char* list) { return host.top()->c(list).rows; }
};

// Checks whole rows, so a wrong filter, name, mask or order makes it fail.
TEST(InformationScreen, UnpaidDocumentsOfTheBoxAndOpenOrdersWithTheirAmounts) {
    Open f;
    f.host.start("FRMINFORMACION");
    ASSERT_EQ(f.host.top()->programName(), "FRMINFORMACION");
    // Document 9 comes before 12 although it was loaded after it. The paid, receivable, void and
    // zero ones are absent, and so is the one of box 02.
    EXPECT_EQ(f.rows("ListViewDocumentos"),
              (Rows{{"00000009", "???..", "???..", "0,50", "09:00"},
                    {"00000012", "SALÓN 1", "JOSÉ", "1.234.567,89", "13:05"}}));
    EXPECT_EQ(f.rows("ListViewMesas"), (Rows{{"???..", "???..", "1.200,00", "10:00"},
                                             {"BARRA 8", "JOSÉ", "35,28", "21:15"},
                                             {"SALÓN 1", "ANA", "300,00", "09:00"}}));
    EXPECT_TRUE(f.host.messages.empty());

    // Amounts sort by value, not as text.
    f.host.headerClick("ListViewMesas", 3);
    // Compared as text, "1.200,00" would come before "35,28"; by value it is the largest and goes
    // last.
    EXPECT_EQ(f.host.top()->c("ListViewMesas").cell(1, 3), "35,28");
    EXPECT_EQ(f.host.top()->c("ListViewMesas").cell(3, 3), "1.200,00");
    // MONTO is column 4 here and 3 in the orders list, because documents have the serial in front.
    f.host.headerClick("ListViewDocumentos", 4);
    EXPECT_EQ(f.host.top()->c("ListViewDocumentos").cell(1, 4), "0,50");

    // The focus is on Salir: Escape closes it.
    f.host.key(keys::Escape);
    EXPECT_TRUE(f.host.openForms().empty());
}

// With no records loaded the screen must still open, with no rows and without a message: an empty
// file is not a read failure.
TEST(InformationScreen, EmptyFilesGiveEmptyLists) {
    testing::Fixture f;
    tabletest::loggedIn(f.session);
    f.host.start("FRMINFORMACION");
    EXPECT_EQ(f.host.top()->c("ListViewDocumentos").rowCount(), 0);
    EXPECT_EQ(f.host.top()->c("ListViewMesas").rowCount(), 0);
    EXPECT_TRUE(f.host.messages.empty());
    f.host.click("btnSalir");
    EXPECT_TRUE(f.host.openForms().empty());
}

} // namespace
} // namespace ludramek
