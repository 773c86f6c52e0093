// Workstations killed at random moments while they invoice and send the
// invoices' kitchen tickets, then a workstation starting: every committed
// invoice's kitchen lines are printed, and no line of an order that was not
// invoiced is printed at all.
#include "app/session.h"
#include "data/clock.h"
#include "data/layouts/clientes.h"
#include "data/layouts/impresoras.h"
#include "data/layouts/mesas.h"
#include "data/layouts/pedidos_r.h"
#include "data/paths.h"
#include "data/testing/store.h"
#include "data/text1252.h"
#include "data/testing/child_process.h"
#include "forms/common/session_invoice.h"
#include "forms/testing/invoice.h"
#include "printing/kitchen/kitchen_pass.h"
#include "printing/kitchen/owed_tickets.h"

#include <gtest/gtest.h>
#include <chrono>
#include <fcntl.h>
#include <fstream>
#include <iostream>
#include <map>
#include <random>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace ludramek {
namespace {

using namespace invoice_testing;
using test_support::WorkerChannel;
namespace fs = std::filesystem;

constexpr int kCaja = 3;
constexpr int kPrinter = 2;   // the order lines' kitchen printer

// The printer stand-in: each ticket printed is appended whole to
// "printed.log" in the data folder (one write, so a kill never halves it).
struct Printer {
    explicit Printer(const fs::path& folder) : folder(folder), paths(folder) {}
    std::optional<kitchen::CommandOutcome> print(std::string_view file) const {
        const std::optional<fs::path> path = paths.resolve(std::string(file));
        if (!path) return kitchen::CommandOutcome{false, {}};
        std::ifstream in(*path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        const std::string ticket = text.str();
        const int fd = ::open((folder / "printed.log").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        const bool ok = fd >= 0 && ::write(fd, ticket.data(), ticket.size()) == ssize_t(ticket.size());
        if (fd >= 0) ::close(fd);
        return kitchen::CommandOutcome{ok, {}};
    }
    fs::path folder;
    PathResolver paths;
};

// Runs the kitchen forms an invoice runs after its commit, for invoice
// `documento` of table `mesa`.
void sendInvoiceTickets(Store& store, const Printer& printer, Session& s, const std::string& documento) {
    SystemClock clock;
    const Record table(layout::MESAS::def), noRemoval(layout::PEDIDOS_R::def);
    s.regEmpPar.setNum(layout::EMPRESAS::COMANDAS_ACTIVAS, 1);
    kitchen::KitchenEnv env{store, printer.paths, clock, s.regEmpPar, s.regUsrPar, s.reg07Par, table,
                            noRemoval, documento, "3", std::string(20, ' '), "03", "20240305", "",
                            [&](std::string_view, std::string_view file, std::string_view, bool) {
                                return printer.print(file);
                            },
                            [](const kitchen::Notice& n) { std::cerr << n.text << std::endl; }};
    for (const char* form : {"FRMIMPRIMIRCOMANDA", "FRMIMPRIMIRCOMANDA2"})
        kitchen::runKitchenRow(*kitchen::findKitchenRow(form), env);
}

// A workstation at cash box 03: invoices each table of args[1..] on the
// data folder args[0] and sends its kitchen tickets, telling on standard
// output "committed TABLE DOCUMENT" after the invoice's commit and
// "sent TABLE" after its tickets.
int invoiceAndSend(const std::vector<std::string>& args, WorkerChannel& me) {
    auto store = Store::openFolder(args.at(0));
    const Printer printer(args.at(0));
    SystemClock clock;
    me.signal();
    me.awaitParent();
    for (size_t i = 1; i < args.size(); ++i) {
        Session s;
        const TableInUse table = cashier(s, kCaja, args[i]);
        const InvoicingResult out =
            facturar(*store, s, table, clock, InvoiceRoad::InvoiceFirst, {}, 60000);
        if (!out.written) {
            std::cout << "fail " << args[i] << " " << out.message << std::endl;
            return 1;
        }
        std::cout << "committed " << args[i] << " " << out.documento() << std::endl;
        sendInvoiceTickets(*store, printer, s, out.documento());
        std::cout << "sent " << args[i] << std::endl;
    }
    return 0;
}

const bool kRegistered = test_support::registerWorker("invoice-and-send", &invoiceAndSend);

std::string tableName(int i) {
    char name[16];
    std::snprintf(name, sizeof name, "K%03d", i);
    return name;
}

class OwedTicketsKilled : public ::testing::TestWithParam<store_testing::Backend> {
protected:
    void SetUp() override {
        LUDRAMEK_USE_BACKEND(folder.path);
        store = Store::createFolder(folder.path);
        createFiles(*store);
        for (const FileDef* def : {&layout::IMPRESORAS::def, &layout::CAJAS::def}) ASSERT_TRUE(store->create(*def));
        product(*store, "CAFE", {}, "500.00");
        counters(*store, kCaja, 500);
        Record caja(layout::CAJAS::def);
        caja.setNum(layout::CAJAS::CAJA, kCaja);
        caja.setNum(layout::CAJAS::IMPRIME_COMANDAS, 1);
        caja.setNum(layout::CAJAS::LINEAS_ENCABEZADO_COMANDA, 1);
        caja.setNum(layout::CAJAS::LINEAS_RENGLONES_COMANDA, 1);
        caja.setNum(layout::CAJAS::LINEAS_PIE_COMANDA, 1);
        caja.setNum(layout::CAJAS::COPIAS_COMANDA, 1);
        put(*store, caja);
        Record impresora(layout::IMPRESORAS::def);
        impresora.setNum(layout::IMPRESORAS::IMPRESORA, kPrinter);
        impresora.setText(layout::IMPRESORAS::NOMBRE, "COCINA");
        impresora.setText(layout::IMPRESORAS::COMANDO, "IMPRIMIR.BAT COCINA");
        impresora.setText(layout::IMPRESORAS::MODELO, "<NINGUNA>");
        put(*store, impresora);
        const PathResolver paths(folder.path);
        for (const auto& [name, text] : std::vector<std::pair<std::string, std::string>>{
                 {"DATA\\ENCABEZADCOM03.TXT", "DOC: @011A11\r\n"},
                 {"DATA\\RENGLONESCOM03.TXT", "ITEM @103A30\r\n"},
                 {"DATA\\PIEPAGINACOM03.TXT", "FIN\r\n"}}) {
            const std::optional<fs::path> path = paths.resolve(name);
            fs::create_directories(path->parent_path());
            std::ofstream(*path, std::ios::binary) << text;
        }
        fs::create_directories(folder.path / "COMANDAS");
    }
    // Printed kitchen lines per invoice, read from the printer stand-in.
    std::map<std::string, int> printedLines() const {
        std::map<std::string, int> out;
        std::ifstream in(folder.path / "printed.log", std::ios::binary);
        std::string doc, line;
        while (std::getline(in, line)) {
            if (line.rfind("DOC: ", 0) == 0) {
                doc = std::string(trimRight(line.substr(5, 11)));
                std::erase(doc, '-');
            }
            if (line.rfind("ITEM ", 0) == 0) ++out[doc];
        }
        return out;
    }

    store_testing::TempFolder folder;
    std::unique_ptr<Store> store;
};

TEST_P(OwedTicketsKilled, EveryCommittedInvoiceIsPrintedAfterTheNextStart) {
    const int tables = 24, lines = 6, kills = 8;
    for (int t = 1; t <= tables; ++t) {
        Record mesa(layout::MESAS::def);
        mesa.setText(layout::MESAS::CODIGO, tableName(t));
        mesa.setNum(layout::MESAS::IMPRIME_COMANDA, 1);
        put(*store, mesa);
        order(*store, tableName(t), std::vector<Line>(size_t(lines), Line{"CAFE", "1.000"}));
    }
    // How long one table takes, invoice and tickets: the kills fall within
    // three of them, whatever the store and the machine's load.
    long reach = 0;
    {
        auto worker = test_support::startWorker("invoice-and-send", {folder.path.string(), tableName(tables)});
        ASSERT_TRUE(worker->awaitSignal());
        const auto t0 = std::chrono::steady_clock::now();
        worker->release();
        ASSERT_EQ(worker->wait().exitCode, 0);
        reach = 3 * long(std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0).count());
    }
    std::mt19937 random(20261214);
    int next = 1, committedUnsent = 0, elsewhere = 0;
    std::map<std::string, std::string> invoiced;   // document -> table
    for (int k = 0; k < kills && next < tables; ++k) {
        std::vector<std::string> args = {folder.path.string()};
        for (int t = next; t < next + 3 && t < tables; ++t) args.push_back(tableName(t));
        auto worker = test_support::startWorker("invoice-and-send", args);
        ASSERT_TRUE(worker->awaitSignal());
        worker->release();
        std::this_thread::sleep_for(std::chrono::microseconds(random() % (unsigned long)(reach + 1)));
        worker->kill();
        const test_support::Ended ended = worker->wait();
        if (!ended.err.empty()) std::cout << ended.err;
        std::string last;
        std::istringstream out(ended.out);
        for (std::string line; std::getline(out, line);) {
            std::istringstream words(line);
            std::string what, mesa, doc;
            words >> what >> mesa >> doc;
            ASSERT_NE(what, "fail") << line;
            if (what == "committed") invoiced[doc] = mesa;
            last = what;
        }
        ++(last == "committed" ? committedUnsent : elsewhere);
        next += 3;
    }
    // A workstation starts: the invoices' owed tickets are picked up.
    {
        std::vector<kitchen::OwedInvoice> owed;
        ASSERT_FALSE(kitchen::findOwedInvoices(*store, kitchen::pickUpDays(SystemClock().dateYYYYMMDD()), owed).failed());
        const Printer printer(folder.path);
        for (const kitchen::OwedInvoice& invoice : owed) {
            Session s;
            cashier(s, kCaja, std::string(trimRight(invoice.mesa)));
            sendInvoiceTickets(*store, printer, s, invoice.documento);
        }
    }
    const std::map<std::string, int> printed = printedLines();
    std::map<std::string, int> want;
    Record from(FT::def);
    ASSERT_FALSE(forEach(*store, from, 0, StartCond::NotLess, [&](const Record& h) {
                     want[std::string(h.text(FT::DOCUMENTO))] = lines;
                     return true;
                 }).failed());
    for (const auto& [doc, mesa] : invoiced) EXPECT_TRUE(want.count(doc)) << doc << " of " << mesa;
    // Each committed invoice's lines are printed; nothing of an open order.
    // A kill between a ticket's print command and the commit of its lines'
    // flags prints that ticket again at the pick-up: counted, not refused.
    int printedAgain = 0;
    for (const auto& [doc, count] : printed) {
        EXPECT_TRUE(want.count(doc)) << doc << " printed, never committed";
        EXPECT_EQ(count % lines, 0) << doc;
        printedAgain += count > lines;
    }
    for (const auto& [doc, count] : want) EXPECT_GE(printed.count(doc) ? printed.at(doc) : 0, count) << doc;
    std::cout << kills << " kills on " << want.size() << " invoices: " << committedUnsent
              << " between a commit and its tickets, " << elsewhere << " elsewhere; " << printedAgain
              << " invoices printed twice" << std::endl;
}

INSTANTIATE_TEST_SUITE_P(Stores, OwedTicketsKilled,
                         ::testing::Values(store_testing::Backend::Embedded, store_testing::Backend::Server),
                         store_testing::backendName);

} // namespace
} // namespace ludramek
