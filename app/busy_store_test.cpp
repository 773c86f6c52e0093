// A data folder another workstation keeps busy (a long transaction of another
// process on the embedded store): the step that needs it says it waits, goes
// on when the holder lets go, and when the holder keeps it past the wait the
// cashier reads why, in Spanish, with nothing changed.
#include "app/testing/headless_env.h"
#include "data/record_read.h"
#include "data/testing/child_process.h"
#include "data/testing/store.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace ludramek {
namespace {

using namespace std::chrono_literals;
using namespace store_testing;
using test_support::WorkerChannel;

// Writes a record inside a unit of work and keeps the unit open until the
// parent lets go, then commits it.
int holdTheFolder(const std::vector<std::string>& args, WorkerChannel& me) {
    auto store = Store::openFolder(args.at(0));
    auto work = store->begin();
    auto file = store->connect(kLines);
    file->open(OpenMode::InputOutput);
    file->write(line("HELD"));
    if (!file->ok()) return 1;
    me.signal();
    me.awaitParent();
    return work->commit() ? 0 : 2;
}

const bool kRegistered = test_support::registerWorker("hold-the-folder", &holdTheFolder);

// A workstation on the embedded store of a fresh data folder, with one form
// whose buttons write a record as the steps do: btnUnidad inside a unit of
// work, btnSuelto alone.
struct BusyFolder {
    BusyFolder() {
        auto file = store->connect(kLines);
        file->open(OpenMode::Output);
        file->close();
        host.attach(rt);
        host.setIdleBound(500ms);
        auto form = testenv::makeForm("frmGrabar", {testenv::button("btnUnidad"), testenv::button("btnSuelto")});
        form->on("btnUnidad", Event::Click, [this](EventArgs&) {
            auto [work, failure] = beginWork(rt.store());
            if (!work) return void(rt.message(failure, "Ludramek", MsgIcon::Stop));
            write(work.get());
        });
        form->on("btnSuelto", Event::Click, [this](EventArgs&) { write(); });
        auto shared = std::make_shared<std::unique_ptr<Form>>(std::move(form));
        host.start([this, shared] { rt.openForm(std::move(*shared)); });
    }
    ~BusyFolder() { host.stop(); }

    void write(UnitOfWork* work = nullptr) {
        auto file = rt.store().connect(kLines);
        file->open(OpenMode::InputOutput);
        file->write(line("MINE", "G2"));
        status = file->status();
        fault = file->fault();
        if (!file->ok()) return void(rt.message(failureMessage(*file, "Problemas al grabar LINES!"), "Ludramek", MsgIcon::Stop));
        if (work && !work->commit()) rt.message(failureMessage(*work, "Problemas al grabar LINES!"), "Ludramek", MsgIcon::Stop);
    }
    bool holds(const char* code) {
        Record r = line(code);
        return readRecord(*store, r).found();
    }

    TempFolder tmp;
    std::unique_ptr<Store> store = Store::createFolder(tmp.path);
    FixedClock clock{DateTime{2024, 3, 5, 12, 0, 0, 0}};
    PathResolver paths{tmp.path};
    Session session;
    RecordingRunner commands;
    HeadlessHost host;
    Runtime rt{host, *store, session, clock, paths, commands};
    std::string status;
    StoreFault fault = StoreFault::Damaged;
};

constexpr const char* kWaitTold = "wait: Esperando la carpeta de datos, ocupada por otra estación...";

TEST(BusyDataFolder, AStepSaysItWaitsAndGoesOnWhenTheHolderLetsGo) {
    for (const char* button : {"btnUnidad", "btnSuelto"}) {
        SCOPED_TRACE(button);
        BusyFolder ws;
        ws.store->setBusyWait(10s);
        auto holder = test_support::startWorker("hold-the-folder", {ws.tmp.path.string()});
        ASSERT_TRUE(holder->awaitSignal());
        // The holder lets go once the step is seen waiting, however long
        // the step takes to get there, and a while longer than the idle
        // bound: only a wait that keeps telling it lives gets past that.
        std::atomic<bool> toldBeforeRelease = false;
        std::jthread release([&] {
            toldBeforeRelease = ws.host.awaitWaitTold(8s);
            if (toldBeforeRelease) std::this_thread::sleep_for(1000ms);
            holder->release();
        });
        EXPECT_NO_THROW(ws.host.click(button));   // no silent stall
        release.join();
        EXPECT_TRUE(toldBeforeRelease);
        EXPECT_EQ(std::count(ws.host.log.begin(), ws.host.log.end(), kWaitTold), 1);
        EXPECT_TRUE(ws.host.messages.empty());
        EXPECT_EQ(ws.status, "00");
        EXPECT_EQ(holder->wait().exitCode, 0);
        EXPECT_TRUE(ws.holds("MINE"));
        EXPECT_TRUE(ws.holds("HELD"));
    }
}

TEST(BusyDataFolder, HeldPastTheWaitTheStepSaysSoInSpanishAndChangesNothing) {
    const struct {
        const char* button;
        const char* message;
    } cases[] = {
        {"btnUnidad", "Problemas con la base de datos: la carpeta de datos sigue ocupada por otra estación! "
                      "No se cambió nada."},
        {"btnSuelto", "Problemas con LINES: la carpeta de datos sigue ocupada por otra estación! No se cambió nada."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        BusyFolder ws;
        ws.store->setBusyWait(300ms);
        auto holder = test_support::startWorker("hold-the-folder", {ws.tmp.path.string()});
        ASSERT_TRUE(holder->awaitSignal());
        ws.host.answerNext(MsgAnswer::Ok);
        EXPECT_NO_THROW(ws.host.click(c.button));
        ASSERT_EQ(ws.host.messages.size(), 1u);
        EXPECT_EQ(ws.host.messages[0].text, c.message);
        EXPECT_EQ(ws.host.messages[0].icon, MsgIcon::Stop);
        EXPECT_EQ(std::count(ws.host.log.begin(), ws.host.log.end(), kWaitTold), 1);
        if (std::string(c.button) == "btnSuelto") {
            EXPECT_EQ(ws.status, fs_status::PERMANENT_ERROR);
            EXPECT_EQ(ws.fault, StoreFault::Busy);
        }
        holder->release();
        EXPECT_EQ(holder->wait().exitCode, 0);
        EXPECT_FALSE(ws.holds("MINE"));
        EXPECT_TRUE(ws.holds("HELD"));
    }
}

} // namespace
} // namespace ludramek
