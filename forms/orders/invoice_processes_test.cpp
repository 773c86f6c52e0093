// Invoicing from several workstations (processes) on one data folder, and
// invoicing killed at random moments.
#include "forms/testing/invoice.h"
#include "data/store.h"
#include "data/testing/store.h"
#include "data/text1252.h"

#include <gtest/gtest.h>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <map>
#include <random>
#include <set>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace ludramek {
namespace {

using namespace invoice_testing;
namespace fs = std::filesystem;

// The invoicing worker, run as its own program with its output on a pipe.
class Worker {
public:
    Worker(const fs::path& folder, int caja, const std::vector<std::string>& tables) {
        int out[2];
        if (::pipe(out) != 0) throw std::runtime_error("pipe");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        const std::string program = std::string(LUDRAMEK_TEST_BIN) + "/invoice_worker";
        std::vector<std::string> args = {program, folder.string(), std::to_string(caja)};
        args.insert(args.end(), tables.begin(), tables.end());
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ) != 0)
            throw std::runtime_error("cannot start " + program);
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        fd_ = out[0];
    }
    ~Worker() {
        if (pid_ > 0) kill();
        ::close(fd_);
    }
    // Waits for the next line of output ("" at the end).
    std::string nextLine() {
        std::string line;
        char c;
        while (::read(fd_, &c, 1) == 1) {
            if (c == '\n') return line;
            line += c;
        }
        return line;
    }
    // Every line until the worker's end.
    std::vector<std::string> rest() {
        std::vector<std::string> out;
        for (std::string l = nextLine(); !l.empty(); l = nextLine()) out.push_back(l);
        return out;
    }
    int wait() {
        int st = 0;
        ::waitpid(pid_, &st, 0);
        pid_ = -1;
        return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    }
    void kill() {
        ::kill(pid_, SIGKILL);
        wait();
    }

private:
    pid_t pid_ = -1;
    int fd_ = -1;
};

std::string tableName(int i) {
    char name[16];
    std::snprintf(name, sizeof name, "T%03d", i);
    return name;
}

// Both stores: on a server, the workers' connections are those of
// workstations on other machines.
class InvoiceProcessesTest : public ::testing::TestWithParam<store_testing::Backend> {
protected:
    InvoiceProcessesTest() {
        std::string pattern = (fs::temp_directory_path() / "ludramek-invoice-XXXXXX").string();
        folder = ::mkdtemp(pattern.data());
    }
    void SetUp() override {
        LUDRAMEK_USE_BACKEND(folder);
        store = Store::createFolder(folder);
        createFiles(*store);
        for (const char* code : {"HARINA", "QUESO", "TOMATE"}) item(*store, code, "1000.000");
        product(*store, "PIZZA", {{"HARINA", "0.250"}, {"QUESO", "0.100"}, {"TOMATE", "0.050"}}, "500.00");
        product(*store, "CAFE", {}, "500.00");
    }
    ~InvoiceProcessesTest() override {
        store.reset();
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    void orders(int count, int lines) {
        std::vector<Line> order_;
        for (int i = 0; i < lines; ++i) order_.push_back(i % 2 ? Line{"CAFE", "1.000"} : Line{"PIZZA", "1.500"});
        for (int t = 1; t <= count; ++t) {
            table(*store, tableName(t));
            order(*store, tableName(t), order_);
        }
    }
    std::vector<Record> all(const FileDef& def) {
        std::vector<Record> out;
        auto f = store->connect(def);
        f->open(OpenMode::Input);
        Record r(def);
        f->start(r, 0, StartCond::NotLess);
        while (f->ok()) {
            f->readNext(r);
            if (f->ok()) out.push_back(r);
        }
        f->close();
        return out;
    }
    long long counter(int caja) {
        for (const Record& r : all(CO::def)) return r.num(CO::CONTADOR_DOCUMENTOS[size_t(caja - 1)]).toInt();
        return -1;
    }

    // Every table is either still an open order with all its lines and no
    // invoice, or an invoice with all its lines and movements and no order;
    // the counters follow the invoices; stock follows the movements.
    struct State {
        std::set<std::string> invoicedTables;
        std::map<int, std::vector<long long>> numbers;   // per cash box, ascending
    };
    State consistent(int tables, int linesPerOrder) {
        State st;
        std::map<std::string, int> orderLines, invoiceLines, movementsOf;
        for (const Record& r : all(PR::def)) ++orderLines[std::string(trimRight(r.text(PR::MESA)))];
        for (const Record& r : all(FR::def)) ++invoiceLines[std::string(r.text(FR::DOCUMENTO))];
        for (const Record& r : all(OP::def)) ++movementsOf[std::string(r.text(OP::DOCUMENTO))];
        std::set<std::string> openOrders;
        for (const Record& r : all(PT::def)) openOrders.insert(std::string(trimRight(r.text(PT::MESA))));
        const int pizzas = (linesPerOrder + 1) / 2;
        for (const Record& h : all(FT::def)) {
            const std::string doc(h.text(FT::DOCUMENTO));
            const std::string mesa(trimRight(h.text(FT::MESA)));
            EXPECT_TRUE(st.invoicedTables.insert(mesa).second) << mesa << " invoiced twice";
            EXPECT_EQ(invoiceLines[doc], linesPerOrder) << doc;
            EXPECT_EQ(movementsOf[doc], 3 * pizzas) << doc;
            EXPECT_FALSE(openOrders.count(mesa)) << mesa << " invoiced and still open";
            st.numbers[std::stoi(doc.substr(0, 2))].push_back(std::stoll(doc.substr(2)));
        }
        for (int t = 1; t <= tables; ++t) {
            const std::string mesa = tableName(t);
            if (st.invoicedTables.count(mesa)) continue;
            EXPECT_TRUE(openOrders.count(mesa)) << mesa << " lost";
            EXPECT_EQ(orderLines[mesa], linesPerOrder) << mesa;
        }
        EXPECT_EQ(all(FR::def).size(), st.invoicedTables.size() * size_t(linesPerOrder));
        Decimal harina = dec("1000.000");
        for (const Record& r : all(OP::def))
            if (r.trimmed(OP::INSUMO) == "HARINA") harina -= r.num(OP::CANTIDAD);
        for (const Record& r : all(IN::def))
            if (r.trimmed(IN::CODIGO) == "HARINA") {
                EXPECT_EQ(r.num(IN::EXISTENCIA), harina);
            }
        return st;
    }

    fs::path folder;
    std::unique_ptr<Store> store;
};

// Four workstations, two per cash box, invoice 40 orders at once: every
// number is taken once, and each cash box's numbers run without a gap.
TEST_P(InvoiceProcessesTest, WorkstationsInvoicingAtOnceGetConsecutiveNumbers) {
    const int tables = 40, lines = 6;
    orders(tables, lines);
    counters(*store, 1, 1000);
    counters(*store, 2, 99999990);   // wraps while the others invoice
    std::vector<std::unique_ptr<Worker>> workers;
    for (int w = 0; w < 4; ++w) {
        std::vector<std::string> mine;
        for (int t = w + 1; t <= tables; t += 4) mine.push_back(tableName(t));
        workers.push_back(std::make_unique<Worker>(folder, w % 2 ? 2 : 1, mine));
    }
    int done = 0;
    for (auto& w : workers) {
        for (const std::string& line : w->rest()) {
            EXPECT_EQ(line.rfind("fail", 0), std::string::npos) << line;
            done += line.rfind("done", 0) == 0;
        }
        EXPECT_EQ(w->wait(), 0);
    }
    EXPECT_EQ(done, tables);
    State st = consistent(tables, lines);
    EXPECT_EQ(st.invoicedTables.size(), size_t(tables));
    std::vector<long long> one = st.numbers[1], two = st.numbers[2];
    std::vector<long long> wantOne, wantTwo;
    for (long long n = 1000; n < 1020; ++n) wantOne.push_back(n);
    for (long long n = 0; n < 10; ++n) wantTwo.push_back(n);            // 00000000 .. 00000009
    for (long long n = 99999990; n <= 99999999; ++n) wantTwo.push_back(n);
    EXPECT_EQ(one, wantOne);
    EXPECT_EQ(two, wantTwo);
    EXPECT_EQ(counter(1), 1020);
    EXPECT_EQ(counter(2), 10);
}

// A workstation killed at random moments while it invoices: after every
// kill each order is either wholly invoiced or wholly open, the counter
// matches the invoices on file, and the stock matches the movements.
TEST_P(InvoiceProcessesTest, KilledWhileInvoicingLeavesAllOrNothing) {
    const int tables = 80, lines = 12;
    orders(tables, lines);
    counters(*store, 3, 500);
    // How long a worker's first invoice takes: the kills fall within it.
    std::chrono::microseconds perInvoice{0};
    {
        Worker w(folder, 3, {tableName(tables)});
        ASSERT_EQ(w.nextLine().rfind("start", 0), 0u);
        const auto t0 = std::chrono::steady_clock::now();
        ASSERT_EQ(w.nextLine().rfind("done", 0), 0u);
        perInvoice = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0);
        EXPECT_EQ(w.wait(), 0);
    }
    std::mt19937 random(20241214);
    // Kills fall at random within [0, reach]: the reach grows while kills
    // land before the first invoice ends and shrinks when the worker was
    // already done, so that most of them land inside an invoice whatever
    // the machine's load.
    long reach = perInvoice.count() * 2;
    int kills = 0, whole = 0, none = 0, between = 0;
    size_t invoiced = 0;
    for (int round = 0; round < 50; ++round) {
        const State before = consistent(tables, lines);
        if (::testing::Test::HasFailure()) break;
        std::vector<std::string> open;
        for (int t = 1; t <= tables; ++t)
            if (!before.invoicedTables.count(tableName(t))) open.push_back(tableName(t));
        if (open.size() < 2) break;
        Worker w(folder, 3, {open[0], open[1]});
        const std::string first = w.nextLine();
        ASSERT_EQ(first.rfind("start ", 0), 0u) << first;
        std::string inFlight = first.substr(6);
        std::this_thread::sleep_for(std::chrono::microseconds(long(random() % (unsigned long)(reach + 1))));
        w.kill();
        ++kills;
        for (const std::string& line : w.rest())
            inFlight = line.rfind("start ", 0) == 0 ? line.substr(6) : std::string();
        State after = consistent(tables, lines);
        invoiced = after.invoicedTables.size();
        if (inFlight.empty()) {
            ++between;   // killed between two invoices, or after both
            reach = reach * 4 / 5;
        } else {
            ++(after.invoicedTables.count(inFlight) ? whole : none);
            if (after.invoicedTables.size() == before.invoicedTables.size()) reach = reach * 11 / 10 + 100;
        }
        EXPECT_EQ(counter(3), 500 + (long long)after.invoicedTables.size());
        std::vector<long long> want;
        for (long long n = 500; n < 500 + (long long)after.invoicedTables.size(); ++n) want.push_back(n);
        EXPECT_EQ(after.numbers[3], want);
        if (::testing::Test::HasFailure()) break;
    }
    std::printf("one invoice %lld us; %d kills: invoice in flight whole %d, none %d, between invoices %d; "
                "%zu invoices on file\n",
                (long long)perInvoice.count(), kills, whole, none, between, invoiced);
    EXPECT_GE(kills, 35);
    EXPECT_GT(whole + none, 0);
}

INSTANTIATE_TEST_SUITE_P(Stores, InvoiceProcessesTest,
                         ::testing::Values(store_testing::Backend::Embedded, store_testing::Backend::Server),
                         store_testing::backendName);

} // namespace
} // namespace ludramek
