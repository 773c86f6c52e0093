// A workstation whose server goes away during a session: its reads and
// writes fail with "30" and say why, a unit of work in flight lands not at
// all, and the workstation goes on once the server is back.
#include "data/record_read.h"
#include "data/testing/store.h"
#include "data/testing/pg_server.h"

#include <gtest/gtest.h>

namespace ludramek {
namespace {

using namespace store_testing;
using Codes = std::vector<std::string>;

class ServerOutageTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        outage = test_support::ServerOutage::prepare(why);
        if (!outage) GTEST_SKIP() << "no server to take away: " << why;
        ASSERT_TRUE(writeStoreSetting(tmp.path, {StoreSetting::Backend::Server, outage->conninfo()}));
        store = Store::createFolder(tmp.path);
        auto f = store->connect(kLines);
        f->open(OpenMode::Output);
        f->write(line("A"));
        f->write(line("B"));
    }
    void serverAway() { outage->away(); }
    void serverBack() { outage->back(); }

    Codes codes(RecordFile& f) {
        Codes out;
        Record r(kLines);
        f.start(line(""), 0, StartCond::NotLess);
        for (f.readNext(r); f.ok(); f.readNext(r)) out.push_back(codeOf(r));
        EXPECT_EQ(f.status(), "10");
        return out;
    }

    TempFolder tmp;
    std::unique_ptr<test_support::ServerOutage> outage;
    std::unique_ptr<Store> store;
};

TEST_F(ServerOutageTest, FailuresSayWhyNothingHalfLandsAndTheWorkstationGoesOnWhenItIsBack) {
    auto lines = store->connect(kLines);
    lines->open(OpenMode::InputOutput);
    auto look = store->connect(kLines);
    look->open(OpenMode::Input);
    Record a = line("A");
    lines->read(a);   // held
    ASSERT_EQ(lines->status(), "00");
    auto work = store->begin();
    lines->write(line("C"));
    lines->write(line("D"));
    ASSERT_TRUE(lines->ok()) << lines->status();

    serverAway();
    for (RecordFile* f : {lines.get(), look.get()}) {
        Record r = line("B", "G1", "KEEP");
        const std::string before(r.bytes());
        f->read(r);
        EXPECT_EQ(f->status(), "30");
        EXPECT_EQ(r.bytes(), before);
        EXPECT_EQ(readResultOf(*f).problem(), "Problemas al leer LINES: sin conexión con el servidor de datos");
        f->readNext(r);
        EXPECT_EQ(f->status(), "30");
    }
    lines->write(line("E"));
    EXPECT_EQ(lines->status(), "30");
    EXPECT_FALSE(work->commit());
    EXPECT_EQ(work->fault(), StoreFault::NoServer);
    try {
        store->begin();
        ADD_FAILURE() << "a unit of work began without a server";
    } catch (const StoreFailure& e) {
        EXPECT_NE(std::string(e.what()).find("No se pudo conectar con el servidor de datos"), std::string::npos)
            << e.what();
        EXPECT_EQ(e.fault, StoreFault::NoServer);
    }
    EXPECT_THROW(Store::openFolder(tmp.path), std::runtime_error);

    serverBack();
    // Nothing of the unit landed; reads, writes and holds go on.
    EXPECT_EQ(codes(*look), (Codes{"A", "B"}));
    lines->write(line("E"));
    EXPECT_TRUE(lines->ok()) << lines->status();
    EXPECT_EQ(codes(*look), (Codes{"A", "B", "E"}));
    // The holds of before are taken again with the next one.
    Record b = line("B");
    lines->read(b);
    EXPECT_EQ(lines->status(), "00");
    auto other = Store::openFolder(tmp.path)->connect(kLines);
    other->open(OpenMode::InputOutput);
    Record held = line("A");
    other->read(held);
    EXPECT_EQ(other->status(), "99");
    lines->close();
    other->read(held);
    EXPECT_EQ(other->status(), "00");
}

// A connection opened once the workstation has found its server gone: the
// open fails, and so does every operation after it, for the same cause. A
// step that goes on past an open it did not look at still meets the lost
// server, never a file "not open".
TEST_F(ServerOutageTest, AnOpenThatFindsNoServerFailsEveryOperationAfterItForThatCause) {
    serverAway();
    (void)store->exists("LINES");   // the workstation finds its connection gone
    for (OpenMode mode : {OpenMode::Input, OpenMode::InputOutput}) {
        SCOPED_TRACE(mode == OpenMode::Input ? "input" : "input-output");
        auto f = store->connect(kLines);
        f->open(mode);
        EXPECT_EQ(f->status(), "30");
        Record r = line("A");
        const std::string before(r.bytes());
        f->read(r);
        EXPECT_EQ(f->status(), "30");
        EXPECT_EQ(r.bytes(), before);
        EXPECT_EQ(readResultOf(*f).problem(), "Problemas al leer LINES: sin conexión con el servidor de datos");
        f->write(line("C"));
        EXPECT_EQ(f->status(), "30");
        EXPECT_EQ(f->fault(), StoreFault::NoServer);
        f->close();
        f->read(r);
        EXPECT_EQ(f->status(), "42");
    }
    // Whether a file is there cannot be told either: a lost server is no
    // missing file to make.
    EXPECT_FALSE(store->exists("LINES"));
    const ReadResult made = ensureFile(*store, kLines);
    EXPECT_TRUE(made.storeFault());
    EXPECT_EQ(made.fault, StoreFault::NoServer);
}

} // namespace
} // namespace ludramek
