// The tests' throwaway PostgreSQL server ends with its test program however
// the program ends: a worker (this test program started again) starts the
// server and then returns, aborts (as a sanitizer's report does), throws
// out of main, dies of a signal or is killed; each time the server stops
// and its folder goes.
#include "data/testing/child_process.h"
#include "data/testing/pg_server.h"
#include "data/testing/store.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

namespace ludramek {
namespace {

namespace fs = std::filesystem;
using Args = std::vector<std::string>;
using test_support::WorkerChannel;

// Starts the throwaway server, writes its folder into the file args[1],
// waits for the test, then ends as args[0] says (or is killed meanwhile).
int serverThenEnd(const Args& args, WorkerChannel& me) {
    std::string why;
    if (!test_support::freshServerStore(why)) {
        std::cout << why;
        return 2;
    }
    std::ofstream(args.at(1)) << test_support::serverFolder()->string();
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    me.signal();
    me.awaitParent();
    const std::string& ending = args.at(0);
    if (ending == "abort") std::abort();
    if (ending == "throw") throw 1;   // no std::exception: out of main
    if (ending == "signal") std::raise(SIGTERM);
    return 0;
}

const bool kRegistered = test_support::registerWorker("server-then-end", &serverThenEnd);

// Whether `fd` is readable within a minute.
bool readyWithinAMinute(int fd) {
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, 60000) == 1;
}

TEST(TestServer, StopsWhenItsTestProgramEndsHoweverItEnds) {
    if (std::getenv("LUDRAMEK_TEST_PG")) GTEST_SKIP() << "the tests use the server of LUDRAMEK_TEST_PG";
    const struct {
        const char* ending;
        int exitCode;
    } cases[] = {{"return", 0}, {"abort", -1}, {"throw", -1}, {"signal", -1}, {"killed", -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ending);
        store_testing::TempFolder scratch;
        const fs::path told = scratch.path / "folder";
        auto worker = test_support::startWorker("server-then-end", {c.ending, told.string()});
        if (!worker->awaitSignal()) GTEST_SKIP() << "no PostgreSQL server for the tests: " << worker->wait().out;
        const fs::path folder = [&] {
            std::ifstream in(told);
            return fs::path(std::string(std::istreambuf_iterator<char>(in), {}));
        }();
        long long pid = 0;
        std::ifstream(folder / "data" / "postmaster.pid") >> pid;
        ASSERT_GT(pid, 0);
        const int server = int(::syscall(SYS_pidfd_open, pid_t(pid), 0));
        ASSERT_GE(server, 0);
        const int removal = ::inotify_init1(IN_CLOEXEC);
        ASSERT_GE(::inotify_add_watch(removal, folder.c_str(), IN_DELETE_SELF), 0);

        if (std::string(c.ending) == "killed")
            worker->kill();
        else
            worker->release();
        EXPECT_EQ(worker->wait().exitCode, c.exitCode);
        EXPECT_TRUE(readyWithinAMinute(server)) << "the server still runs";
        EXPECT_TRUE(readyWithinAMinute(removal)) << folder << " is still there";
        ::close(server);
        ::close(removal);
    }
}

} // namespace
} // namespace ludramek
