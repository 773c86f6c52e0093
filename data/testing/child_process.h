// Other processes for tests: programs run with an argument list, and the
// test program itself started again as a "worker" (another workstation with
// its own store, started afresh by exec, so it shares nothing with the test's
// open stores).
//
// Every test program's main (test_main.cpp) runs
//   <test program> --worker NAME ARG...
// as the worker registered under NAME instead of the tests. A worker and its
// test meet through two pipes: the worker signal()s that it reached a point
// and awaitParent()s; the test awaitSignal()s and release()s it. What the
// worker prints on its standard output comes back from wait().
#pragma once
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace ludramek::test_support {

struct Ended {
    int exitCode = -1;   // -1 when killed by a signal
    std::string out, err;
};

// While it lives, files this process (and a child it starts) writes may not
// grow past `limit` bytes: the disk seems full. A write past it fails
// (SIGXFSZ is ignored meanwhile).
class FileSizeLimit {
public:
    explicit FileSizeLimit(std::optional<off_t> limit);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    bool active_;
    struct Saved;
    std::unique_ptr<Saved> saved_;
};

// A user a test runs a workstation, a worker or a program as.
struct User {
    uid_t uid;
    gid_t gid;
};

// The user of what a workstation that does not run as root meets: "nobody"
// when this process is root, else this process's own user (another user
// than root already).
User anotherUser();

// Makes this process anotherUser() for good: no other groups, its group, its
// user. False when the system refuses (a container that maps no other
// user); a worker then ends with kNoOtherUser, and its test is skipped, as
// it is when the other user cannot reach the program it is to run.
bool becomeAnotherUser();
inline constexpr int kNoOtherUser = 77;

struct SpawnOptions {
    // The largest file the program may write (RLIMIT_FSIZE), so that the
    // disk seems full to it; writes past it fail instead of raising SIGXFSZ.
    std::optional<off_t> fileSizeLimit;
    // Runs the program as anotherUser(); it ends with kNoOtherUser, having
    // run nothing, when the system refuses that.
    bool asAnotherUser = false;
};

class ChildProcess {
public:
    // Starts `program` with `args` (no shell); throws std::runtime_error when
    // it cannot be started.
    ChildProcess(const std::filesystem::path& program, const std::vector<std::string>& args,
                 const SpawnOptions& options = {});
    ~ChildProcess();   // kills a child still running
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // False when the child ended without signalling.
    bool awaitSignal();
    // False also when it has not signalled within `within`.
    bool awaitSignal(std::chrono::milliseconds within);
    void release();
    void kill();
    // Waits for the end; the output is read as it comes, so a talkative child
    // never blocks on a full pipe.
    Ended wait();

private:
    void start(const std::filesystem::path& program, const std::vector<std::string>& args,
               const SpawnOptions& options);

    pid_t pid_ = -1;
    int out_ = -1, err_ = -1, fromChild_ = -1, toChild_ = -1;
    Ended ended_;
};

// Runs a program to its end.
Ended runProgram(const std::filesystem::path& program, const std::vector<std::string>& args,
                 const SpawnOptions& options = {});

// The worker's side of the pipes.
class WorkerChannel {
public:
    void signal();
    void awaitParent();
};

// A worker: gets its arguments, returns its exit code.
using WorkerFn = int (*)(const std::vector<std::string>& args, WorkerChannel& me);

// Registers a worker (at static initialisation):
//   const bool registered = test_support::registerWorker("hold", &hold);
bool registerWorker(const char* name, WorkerFn fn);

// Starts this test program again as the worker `name`.
std::unique_ptr<ChildProcess> startWorker(const std::string& name, const std::vector<std::string>& args);

// The worker's part of main: runs the worker named in argv when the program
// was started as one (returns its exit code), else nullopt.
std::optional<int> runWorkerIfAsked(int argc, char** argv);

} // namespace ludramek::test_support
