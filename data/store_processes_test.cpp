// The store shared by several processes (workstations) on one data folder.
#include "data/store.h"
#include "data/store_test_support.h"

#include <gtest/gtest.h>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace ludramek {
namespace {

using namespace store_testing;

// A child process running `body` with its own store on the folder. The
// child tells the parent it reached a point with signal(); the parent
// waits for that with awaitSignal().
class Child {
public:
    template <class Body> Child(const std::filesystem::path& folder, Body body) {
        int up[2], down[2];
        if (::pipe(up) != 0 || ::pipe(down) != 0) throw std::runtime_error("pipe");
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(up[0]);
            ::close(down[1]);
            toParent_ = up[1];
            fromParent_ = down[0];
            int code = 0;
            try {
                auto store = Store::openFolder(folder);
                code = body(*store, *this);
            } catch (...) {
                code = 99;
            }
            ::_exit(code);
        }
        ::close(up[1]);
        ::close(down[0]);
        fromChild_ = up[0];
        toChild_ = down[1];
    }
    ~Child() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            wait();
        }
        ::close(fromChild_);
        ::close(toChild_);
    }
    // In the child.
    void signal() { (void)!::write(toParent_, "x", 1); }
    void awaitParent() {
        char c;
        (void)!::read(fromParent_, &c, 1);
    }
    // In the parent.
    bool awaitSignal() {
        char c;
        return ::read(fromChild_, &c, 1) == 1;
    }
    void release() { (void)!::write(toChild_, "x", 1); }
    void killHard() { ::kill(pid_, SIGKILL); }
    // The exit code, or -1 when killed.
    int wait() {
        int st = 0;
        ::waitpid(pid_, &st, 0);
        pid_ = -1;
        return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    }

private:
    pid_t pid_ = -1;
    int fromChild_ = -1, toChild_ = -1, toParent_ = -1, fromParent_ = -1;
};

class StoreProcessesTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto store = Store::createFolder(tmp.path);
        auto f = store->connect(kLines);
        f->open(OpenMode::Output);
        f->write(line("A"));
        f->write(line("B"));
        f->close();
    }
    TempFolder tmp;
};

TEST_F(StoreProcessesTest, AnotherWorkstationsHoldGives99UntilReleasedOrKilled) {
    for (bool killed : {false, true}) {
        SCOPED_TRACE(killed ? "holder killed" : "holder closes");
        Child holder(tmp.path, [](Store& s, Child& me) {
            auto f = s.connect(kLines);
            f->open(OpenMode::InputOutput);
            Record r = line("A");
            f->read(r);
            if (!f->ok()) return 1;
            me.signal();
            me.awaitParent();
            f->close();
            me.signal();
            me.awaitParent();
            return 0;
        });
        ASSERT_TRUE(holder.awaitSignal());

        auto store = Store::openFolder(tmp.path);
        auto f = store->connect(kLines);
        f->open(OpenMode::InputOutput);
        Record r = line("A");
        f->read(r);
        EXPECT_EQ(f->status(), "99");
        Record b = line("B");
        f->read(b);
        EXPECT_EQ(f->status(), "00");

        if (killed) {
            holder.killHard();
            EXPECT_EQ(holder.wait(), -1);
        } else {
            holder.release();
            ASSERT_TRUE(holder.awaitSignal());
        }
        f->read(r);
        EXPECT_EQ(f->status(), "00");
        if (!killed) {
            holder.release();
            EXPECT_EQ(holder.wait(), 0);
        }
    }
}

TEST_F(StoreProcessesTest, WalkSeesWhatAnotherWorkstationWroteMeanwhile) {
    auto store = Store::openFolder(tmp.path);
    auto f = store->connect(kLines);
    f->open(OpenMode::Input);
    Record r(kLines);
    f->readNext(r);
    ASSERT_EQ(codeOf(r), "A");   // B is already read ahead
    Child writer(tmp.path, [](Store& s, Child&) {
        auto w = s.connect(kLines);
        w->open(OpenMode::InputOutput);
        w->write(line("AB"));
        w->rewrite(line("B", "G1", "CHANGED"));
        return w->ok() ? 0 : 1;
    });
    ASSERT_EQ(writer.wait(), 0);
    f->readNext(r);
    EXPECT_EQ(codeOf(r), "AB");
    f->readNext(r);
    EXPECT_EQ(r.trimmed(NAME), "CHANGED");
}

TEST_F(StoreProcessesTest, KilledUnitOfWorkLeavesNothingAndCommittedWritesSurvive) {
    const FileDef other{"OTHER", 40, {{1, 6}}, {&CODE}};
    Child writer(tmp.path, [&other](Store& s, Child& me) {
        if (!s.create(other)) return 1;
        auto lines = s.connect(kLines);
        auto others = s.connect(other);
        lines->open(OpenMode::InputOutput);
        others->open(OpenMode::InputOutput);
        lines->write(line("C"));   // committed at once
        auto work = s.begin();
        lines->write(line("D"));
        others->write(line("X"));
        lines->remove(line("A"));
        me.signal();
        me.awaitParent();           // killed here
        return work->commit() ? 0 : 1;
    });
    ASSERT_TRUE(writer.awaitSignal());
    writer.killHard();
    EXPECT_EQ(writer.wait(), -1);

    auto store = Store::openFolder(tmp.path);
    auto f = store->connect(kLines);
    f->open(OpenMode::Input);
    std::vector<std::string> codes;
    Record r(kLines);
    for (f->readNext(r); f->ok(); f->readNext(r)) codes.push_back(codeOf(r));
    EXPECT_EQ(codes, (std::vector<std::string>{"A", "B", "C"}));
    auto o = store->connect(other);
    o->open(OpenMode::Input);
    o->readNext(r);
    EXPECT_EQ(o->status(), "10");
}

TEST_F(StoreProcessesTest, CountersIncreasedUnderTheLockLoseNoUpdate) {
    // Each workstation reads the counter record held, adds one, rewrites it
    // and lets it go, trying again while another holds it.
    constexpr int kWorkers = 4, kRounds = 150;
    std::vector<std::unique_ptr<Child>> workers;
    for (int w = 0; w < kWorkers; ++w) {
        workers.push_back(std::make_unique<Child>(tmp.path, [](Store& s, Child&) {
            auto f = s.connect(kLines);
            f->open(OpenMode::InputOutput);
            for (int i = 0; i < kRounds; ++i) {
                Record r = line("A");
                for (f->read(r); f->locked(); f->read(r)) ::usleep(50);
                if (!f->ok()) return 1;
                r.setNum(AMOUNT, r.num(AMOUNT) + Decimal::integer(1));
                f->rewrite(r);
                if (!f->ok()) return 2;
                f->unlock();
                // A write of its own record now and then, outside the lock.
                Record own = line("W" + std::to_string(::getpid() % 100000) + "-" + std::to_string(i % 3));
                f->write(own);
            }
            return 0;
        }));
    }
    for (auto& w : workers) EXPECT_EQ(w->wait(), 0);
    auto store = Store::openFolder(tmp.path);
    auto f = store->connect(kLines);
    f->open(OpenMode::Input);
    Record r = line("A");
    f->read(r);
    EXPECT_EQ(r.num(AMOUNT), Decimal::integer(kWorkers * kRounds));
}

} // namespace
} // namespace ludramek
