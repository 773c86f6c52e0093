// The kitchen tickets of a cashier's workstation on the real window, its
// records on a server, when it stands still in the middle of its send while
// every session of it ends and another workstation logs in: the point of
// sale full screen on a real X display, driven by taps and keys, and the
// other workstation headless on an installation of its own.
//
// The cashier sends a table's dishes for the kitchen (E01, printer 02) and
// the grill (P01, printer 05) and stands still, the kitchen's ticket out,
// as the grill's goes to the printer: neither its program nor its looks go
// on for 4, 6 or 10 s. Every number is printed once, and the other
// workstation's log-in goes on. Back within the bound, the cashier's lines
// are its own: the other prints none, each line goes out once. Back after
// it, the cashier is told that the other took its table, which printed P01
// as owed: P01 went out twice, never a third time.
#include "app/qt/testing/demo_run.h"
#include "app/qt/testing/demo_steps.h"
#include "app/testing/demo_install.h"
#include "data/store_setting.h"
#include "data/testing/forwarding_store.h"
#include "data/testing/pg_server.h"
#include "data/testing/scratch_store.h"
#include "forms/testing/installed_workstation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace ludramek::qt::real {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

constexpr const char* kTag = "ws-window";

// The store the window works through, whose looks while the window waits
// (Store::renewLapsedHolds) stand still while it is stopped: a workstation
// whose process stands still connects again to nothing.
class Stoppable : public ForwardingStore {
public:
    using ForwardingStore::ForwardingStore;
    void renewLapsedHolds() override {
        {
            std::unique_lock<std::mutex> lock(m_);
            goes_.wait(lock, [&] { return !stopped_; });
        }
        inner_.renewLapsedHolds();
    }
    void stop(bool on) {
        {
            std::lock_guard<std::mutex> lock(m_);
            stopped_ = on;
        }
        goes_.notify_all();
    }

private:
    std::mutex m_;
    std::condition_variable goes_;
    bool stopped_ = false;
};

// The tickets in a list of program lines: printer and number ("02-00000001").
std::vector<std::string> ticketsIn(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    for (const std::string& line : lines)
        if (const size_t at = line.find("COMANDAS\\"); at != std::string::npos) out.push_back(line.substr(at + 12, 11));
    return out;
}

TEST(RealWindowKitchen, ASenderStoppedInItsSendWhileItsSessionsEndCollidesWithNobody) {
    if (std::getenv("LUDRAMEK_TEST_PG")) GTEST_SKIP() << "runs on a throwaway server only";
    std::string why;
    const auto server = test_support::freshServerStore(why);
    if (!server) GTEST_SKIP() << "no PostgreSQL server for the tests: " << why;
    Stoppable* window = nullptr;
    DemoRun run("kitchen-stopped", {.server = *server + " application_name=" + kTag,
                                    .through = [&](Store& store) {
                                        auto s = std::make_unique<Stoppable>(store);
                                        window = s.get();
                                        return s;
                                    }});
    store_testing::TempFolder other;
    const fs::path b = other.path / "B";
    ASSERT_TRUE(test_support::addWorkstationInstallation(b, run.folder));
    ASSERT_TRUE(writeStoreSetting(b / "DATA", {StoreSetting::Backend::Server, *server}));

    struct Row {
        std::chrono::seconds stopped;
        const char* table;
    };
    const Row rows[] = {{4s, "S09"}, {6s, "S11"}, {10s, "T01"}};
    std::mutex m;
    std::vector<std::string> printedByA;   // the window's program lines
    const Row* now = nullptr;
    std::unique_ptr<test_support::InstalledWorkstation> wb;
    std::thread bLogsIn;
    int minute = 0;
    run.beforeProgram = [&](const std::string& line) {
        {
            std::lock_guard<std::mutex> lock(m);
            printedByA.push_back(line);
        }
        if (!now || bLogsIn.joinable() || line.find("COMANDAS\\") == std::string::npos ||
            line.find("-05-") == std::string::npos)
            return;
        const auto stoppedAt = Clock::now();
        window->stop(true);
        test_support::endSessions(*server, kTag, true);
        test_support::endSessions(*server, kTag, false);
        bLogsIn = std::thread([&, at = minute++] { wb = std::make_unique<test_support::InstalledWorkstation>(b, at, "3333"); });
        std::this_thread::sleep_until(stoppedAt + now->stopped);   // the window stands still: the row's moment
        window->stop(false);
    };
    run.run([&](WindowDriver& d) {
        logIn(d, "1111");
        for (const Row& row : rows) {
            SCOPED_TRACE("the window stands still " + std::to_string(row.stopped.count()) + " s");
            d.step(std::string("table ") + row.table + ", two dishes sent");
            d.type(row.table);
            d.key("Return");
            if (d.topForm() == "FRMESCOGERMESONERO") d.click("mesonero", 2);
            d.waitForm("FRMPEDIDOS");
            typeProduct(d, "E01");
            typeProduct(d, "P01");
            const size_t before = [&] {
                std::lock_guard<std::mutex> lock(m);
                return printedByA.size();
            }();
            now = &row;
            d.click("btnEnviarComandas");
            const bool pastTheBound = row.stopped > kWorkstationGoneAfter;
            if (pastTheBound) {
                EXPECT_EQ(d.waitMessage(), "Mesa bloqueada por otra estación!");
                d.answer("Aceptar");
                d.waitForm("FRMESCOGERMESA");
            } else {
                d.waitForm("FRMPEDIDOS");
                EXPECT_FALSE(d.messageUp());
            }
            bLogsIn.join();
            now = nullptr;
            ASSERT_TRUE(wb);
            std::vector<std::string> tickets;
            {
                std::lock_guard<std::mutex> lock(m);
                tickets = ticketsIn({printedByA.begin() + long(before), printedByA.end()});
            }
            const std::vector<std::string> ofB = wb->kitchenTickets();
            EXPECT_EQ(test_support::topOf(wb->host), "FRMESCOGERMESA");
            EXPECT_EQ(wb->host.messages.size(), 0u);
            EXPECT_EQ(ofB.size(), pastTheBound ? 1u : 0u);
            tickets.insert(tickets.end(), ofB.begin(), ofB.end());
            const auto on = [&](const std::string& printer) {
                return std::count_if(tickets.begin(), tickets.end(),
                                     [&](const std::string& t) { return t.rfind(printer, 0) == 0; });
            };
            EXPECT_EQ(on("02-"), 1);
            EXPECT_EQ(on("05-"), pastTheBound ? 2 : 1);
            std::sort(tickets.begin(), tickets.end());
            EXPECT_EQ(std::adjacent_find(tickets.begin(), tickets.end()), tickets.end()) << "a number printed twice";
            wb.reset();
            if (!pastTheBound) {
                d.click("btnEnviarComandas");   // nothing left to send
                d.click("BtnMesas");
                d.waitForm("FRMESCOGERMESA");
            }
        }
        // Nothing of the window's is owed: the next log-in prints nothing.
        test_support::InstalledWorkstation wc(b, minute++, "3333");
        EXPECT_EQ(wc.kitchenTickets(), std::vector<std::string>{});
        leaveSystem(d);
    });
}

} // namespace
} // namespace ludramek::qt::real
