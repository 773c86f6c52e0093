// The pick-up of kitchen tickets that committed invoices still owe: which
// invoices owe, that each line goes out once, and that the switches under
// which an invoice's own pass prints nothing keep it from being picked up.
#include "data/layouts/cajas.h"
#include "data/layouts/facturas_r.h"
#include "data/layouts/facturas_t.h"
#include "data/layouts/impresoras.h"
#include "data/layouts/mesas.h"
#include "data/testing/store.h"
#include "forms/kitchen/testing/kitchen.h"
#include "forms/common/owed_tickets.h"
#include "printing/kitchen/owed_tickets.h"

#include <gtest/gtest.h>


namespace ludramek {
namespace {

using kitchentest::KitchenFixture;
namespace FR = layout::FACTURAS_R;
namespace FT = layout::FACTURAS_T;
namespace I = layout::IMPRESORAS;
namespace PR = layout::PEDIDOS_R;

// Invoice 0200000045 of table 05 as a kill right after its commit leaves it:
// the pabellón unsent on printer 07 (slots 1 and 2), the asado sent; invoice
// 0200000046 sent whole.
const char* const kCommitted = R"({
 "FACTURAS-T": [{"ESTADO": " ", "DOCUMENTO": "0200000045", "FECHA": 20240305, "MESONERO": 3, "MESA": "05",
                 "TOTAL": "50.00"},
                {"ESTADO": " ", "DOCUMENTO": "0200000046", "FECHA": 20240305, "MESONERO": 3, "MESA": "05",
                 "TOTAL": "20.00"}],
 "FACTURAS-R": [
  {"DOCUMENTO": "0200000045", "RENGLON": 1, "PRODUCTO": "C01", "DESCRIPCION": "PABELLON", "CANTIDAD": "1.000", "FECHA-2": 20240305,
   "IMPRIME-COMANDA": 1, "IMPRESORA-1": 7, "IMPRESORA-2": 7},
  {"DOCUMENTO": "0200000045", "RENGLON": 2, "PRODUCTO": "C02", "DESCRIPCION": "ASADO", "CANTIDAD": "1.000", "FECHA-2": 20240305,
   "IMPRIME-COMANDA": 1, "COMANDA-1-IMPRESA": 1, "IMPRESORA-1": 7},
  {"DOCUMENTO": "0200000046", "RENGLON": 1, "PRODUCTO": "C03", "DESCRIPCION": "HALLACA", "CANTIDAD": "1.000", "FECHA-2": 20240305,
   "IMPRIME-COMANDA": 1, "COMANDA-1-IMPRESA": 1, "IMPRESORA-1": 7}]
})";

const kitchen::InvoiceDays kDays = kitchen::pickUpDays("20240305");

struct CommittedFixture : KitchenFixture {
    explicit CommittedFixture(const std::string& server = "") : KitchenFixture(server) {
        load(kCommitted);
        // Only the invoice owes: the table's open order has been sent.
        for (const Record& line : all(layout::PEDIDOS_R::def)) {
            Record sent = line;
            for (const Field* f : {&PR::COMANDA_1_IMPRESA, &PR::COMANDA_2_IMPRESA}) sent.setNum(*f, 1);
            write(sent);
        }
    }
    int sent(const std::string& key, const Field& flag) { return read(FR::def, key)->sw(flag); }
    void pickUp() {
        host.start([&] { sendOwedKitchenTickets(rt); });
    }
};

TEST(OwedKitchenTickets, AnInvoiceLeftUnsentIsSentOnceAtTheNextPickUp) {
    CommittedFixture f;
    std::vector<kitchen::OwedInvoice> owed;
    ASSERT_FALSE(kitchen::findOwedInvoices(*f.store, kDays, owed).failed());
    ASSERT_EQ(owed.size(), 1u);
    EXPECT_EQ(owed[0].documento, "0200000045");
    EXPECT_EQ(owed[0].mesa.substr(0, 2), "05");

    f.pickUp();
    EXPECT_TRUE(f.host.messages.empty());
    EXPECT_EQ(f.commands.lines, (std::vector<std::string>{"IMPRIMIR.BAT COCINA COMANDAS\\02-07-00000123.TXT /COPIA",
                                                          "IMPRIMIR.BAT COCINA COMANDAS\\02-07-00000124.TXT /COPIA"}));
    const std::string ticket = f.file("COMANDAS\\02-07-00000123.TXT");
    EXPECT_NE(ticket.find("PABELLON"), std::string::npos);
    EXPECT_EQ(ticket.find("ASADO"), std::string::npos);
    EXPECT_EQ(f.sent("0200000045001", FR::COMANDA_1_IMPRESA), 1);
    EXPECT_EQ(f.sent("0200000045001", FR::COMANDA_2_IMPRESA), 1);

    f.commands.lines.clear();
    f.pickUp();
    EXPECT_TRUE(f.commands.lines.empty());
    ASSERT_FALSE(kitchen::findOwedInvoices(*f.store, kDays, owed).failed());
    EXPECT_TRUE(owed.empty());
}

// The pick-up reads the invoice lines of the day and the day before, one
// walk along their date: older invoices are not read again at every start.
TEST(OwedKitchenTickets, TheWalkReadsTheLinesOfTheDayAndTheDayBefore) {
    const std::pair<const char*, size_t> cases[] = {{"20240305", 1}, {"20240304", 1}, {"20240303", 0}, {"20240306", 0}};
    for (const auto& [day, owing] : cases) {
        SCOPED_TRACE(day);
        CommittedFixture f;
        f.change(FR::def, "0200000045001", [&](Record& r) { r.setText(FR::FECHA_2, day); });
        std::vector<kitchen::OwedInvoice> owed;
        ASSERT_FALSE(kitchen::findOwedInvoices(*f.store, kDays, owed).failed());
        EXPECT_EQ(owed.size(), owing);
    }
    EXPECT_EQ(kitchen::pickUpDays("20240301").first, "20240229");
}

// The invoice's own pass printed nothing on purpose: the pick-up leaves it.
TEST(OwedKitchenTickets, InvoicesWhoseOwnPassPrintsNothingAreLeft) {
    struct Case {
        const char* what;
        std::function<void(CommittedFixture&)> setUp;
    };
    const std::vector<Case> cases = {
        {"annulled", [](CommittedFixture& f) { f.change(FT::def, "0200000045", [](Record& r) { r.setText(FT::ESTADO, "*"); }); }},
        {"total zero", [](CommittedFixture& f) { f.change(FT::def, "0200000045", [](Record& r) { r.setNum(FT::TOTAL, 0); }); }},
        {"cash box prints no tickets",
         [](CommittedFixture& f) { f.change(layout::CAJAS::def, "02", [](Record& r) { r.setNum(layout::CAJAS::IMPRIME_COMANDAS, 0); }); }},
        {"table prints no documents",
         [](CommittedFixture& f) { f.change(layout::MESAS::def, "05", [](Record& r) { r.setNum(layout::MESAS::NO_IMPRIME_DOCUMENTO, 1); }); }},
        {"kitchen tickets off", [](CommittedFixture& f) { f.session.regEmpPar.setNum(layout::EMPRESAS::COMANDAS_ACTIVAS, 0); }},
        {"printer out of range",
         [](CommittedFixture& f) {
             f.change(FR::def, "0200000045001", [](Record& r) { r.setNum(FR::IMPRESORA_1, 21); r.setNum(FR::IMPRESORA_2, 0); });
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CommittedFixture f;
        c.setUp(f);
        f.pickUp();
        EXPECT_TRUE(f.host.messages.empty());
        EXPECT_TRUE(f.commands.lines.empty());
        EXPECT_EQ(f.sent("0200000045001", FR::COMANDA_1_IMPRESA), 0);
    }
}

// Two workstations starting together pick up the same invoice: each line
// goes out once (the printer's send lock, the flags read under it).
class OwedTicketsTwoWorkstations : public ::testing::TestWithParam<store_testing::Backend> {};

TEST_P(OwedTicketsTwoWorkstations, PickingUpTogetherSendsEachLineOnce) {
    std::string why;
    const std::optional<std::string> server = kitchentest::TwoWorkstations::server(GetParam(), why);
    if (!server) GTEST_SKIP() << "no PostgreSQL server for the tests: " << why;
    CommittedFixture f(*server);
    f.source("3");
    kitchentest::TwoWorkstations two(f, *server);
    two.together([&](const std::filesystem::path& folder) {
        auto store = Store::openFolder(folder);
        std::vector<kitchen::OwedInvoice> owed;
        ASSERT_FALSE(kitchen::findOwedInvoices(*store, kDays, owed).failed());
        for (const kitchen::OwedInvoice& invoice : owed) {
            kitchen::KitchenEnv env = f.env(*store);
            env.referencia07 = invoice.documento;
            env.print = [&](std::string_view, std::string_view file, std::string_view, bool) { return two.print(file); };
            env.tell = [](const kitchen::Notice&) {};
            for (const char* form : {"FRMIMPRIMIRCOMANDA", "FRMIMPRIMIRCOMANDA2"})
                kitchen::runKitchenRow(*kitchen::findKitchenRow(form), env);
        }
    });
    EXPECT_EQ(two.ticketsWith("PABELLON"), 2);  // once on slot 1, once on slot 2
    EXPECT_EQ(two.ticketsWith("ASADO"), 0);
    EXPECT_EQ(f.counter(7), 125);
}

INSTANTIATE_TEST_SUITE_P(Stores, OwedTicketsTwoWorkstations,
                         ::testing::Values(store_testing::Backend::Embedded, store_testing::Backend::Server),
                         store_testing::backendName);

} // namespace
} // namespace ludramek
