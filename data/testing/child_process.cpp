/*
 * Starts a program, or this executable again as a named worker, with pipes for its output, its
 * errors and one-byte signals in both directions. Workers enter a table during static
 * initialisation, and in the new process runWorkerIfAsked looks the name up there. Running as
 * another user uses such a worker, which changes its user and then execs the program in its own
 * place, so the process id and the pipes stay valid for the parent.
 */
#include "data/testing/child_process.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <iostream>
#include <map>
#include <stdexcept>

extern char** environ;

namespace ludramek::test_support {

namespace {

// The descriptors a child finds its channel to the parent on.
constexpr int kToParentFd = 3;
constexpr int kFromParentFd = 4;

// Has no destructor: start() closes the child's ends and hands the others to the ChildProcess.
struct Pipe {
    int read = -1, write = -1;
    Pipe() {
        int fds[2];
        // Close-on-exec keeps these descriptors out of other children; a stray copy of a write end
        // would hold back the end of file that wait() and awaitSignal() rely on.
        if (::pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe: " + std::string(std::strerror(errno)));
        read = fds[0];
        write = fds[1];
    }
};

// The -1 makes a second call do nothing, rather than close a number that has been reused since.
void closeFd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

// Moves a descriptor above the ones the child is given, so that no dup2 of
// the spawn overwrites a descriptor another dup2 still needs.
int high(int fd) {
    const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, 10);
    ::close(fd);
    return moved;
}

// A static inside a function, because registerWorker runs from static initialisers whose order
// across source files is not fixed; the map is built at its first use.
std::map<std::string, WorkerFn>& workers() {
    static std::map<std::string, WorkerFn> all;
    return all;
}

// The worker that runs a program as another user: PROGRAM ARG...
int runAsAnotherUser(const std::vector<std::string>& args, WorkerChannel&) {
    if (args.empty()) return 98;
    if (!becomeAnotherUser()) return kNoOtherUser;
    // execv wants writable strings and a null pointer at the end. `copies` owns the bytes, so it
    // must not change once the pointers are taken.
    std::vector<std::string> copies(args);
    std::vector<char*> argv;
    for (std::string& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    // Reached only when execv failed, since on success it does not return.
    std::cerr << "cannot run " << args[0] << ": " << std::strerror(errno) << "\n";
    // A program the other user cannot reach (a build in a folder private to
    // its owner, as a fresh temporary folder is): no user to run it as.
    return errno == EACCES ? kNoOtherUser : 127;
}

constexpr const char* kAsAnotherUser = "as-another-user";
const bool asAnotherUserRegistered = registerWorker(kAsAnotherUser, &runAsAnotherUser);

} // namespace

User anotherUser() {
    if (::geteuid() != 0) return {::geteuid(), ::getegid()};
    const passwd* nobody = ::getpwnam("nobody");
    return nobody ? User{nobody->pw_uid, nobody->pw_gid} : User{65534, 65534};
}

bool becomeAnotherUser() {
    const User user = anotherUser();
    if (::geteuid() == user.uid) return true;
    // The order matters: the user goes last, because without root the process could no longer
    // change its groups. Setting the real, effective and saved ids together leaves no way back.
    return ::setgroups(0, nullptr) == 0 && ::setresgid(user.gid, user.gid, user.gid) == 0 &&
           ::setresuid(user.uid, user.uid, user.uid) == 0;
}

struct FileSizeLimit::Saved {
    rlimit limit{};
    void (*handler)(int) = SIG_DFL;
};

FileSizeLimit::FileSizeLimit(std::optional<off_t> limit) : active_(limit.has_value()) {
    if (!active_) return;
    saved_ = std::make_unique<Saved>();
    ::getrlimit(RLIMIT_FSIZE, &saved_->limit);
    // By default SIGXFSZ ends the process. An ignored signal stays ignored through exec, so the
    // child inherits this as well as the limit.
    saved_->handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit l = saved_->limit;
    // Only the soft limit is lowered; the hard one stays, so the destructor can raise the soft
    // limit again without privileges.
    l.rlim_cur = rlim_t(*limit);
    ::setrlimit(RLIMIT_FSIZE, &l);
}

FileSizeLimit::~FileSizeLimit() {
    if (!active_) return;
    ::setrlimit(RLIMIT_FSIZE, &saved_->limit);
    std::signal(SIGXFSZ, saved_->handler);
}

ChildProcess::ChildProcess(const std::filesystem::path& program, const std::vector<std::string>& args,
                           const SpawnOptions& options) {
    if (options.asAnotherUser) {
        // The program "/bin/p" with argument "a" becomes "/proc/self/exe --worker as-another-user
        // /bin/p a".
        std::vector<std::string> all{"--worker", kAsAnotherUser, program.string()};
        all.insert(all.end(), args.begin(), args.end());
        // Keeps the file size limit, which the worker inherits and carries through its own exec.
        SpawnOptions rest = options;
        rest.asAnotherUser = false;
        start("/proc/self/exe", all, rest);
    } else {
        start(program, args, options);
    }
}

void ChildProcess::start(const std::filesystem::path& program, const std::vector<std::string>& args,
                         const SpawnOptions& options) {
    Pipe out, err, up, down;
    out.write = high(out.write);
    err.write = high(err.write);
    up.write = high(up.write);
    down.read = high(down.read);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child reads end of file at once instead of taking the test's own input.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // The copies made by dup2 stay open through exec, while the originals, moved to 10 or above,
    // close there.
    posix_spawn_file_actions_adddup2(&actions, out.write, 1);
    posix_spawn_file_actions_adddup2(&actions, err.write, 2);
    posix_spawn_file_actions_adddup2(&actions, up.write, kToParentFd);
    posix_spawn_file_actions_adddup2(&actions, down.read, kFromParentFd);
    std::vector<char*> argv;
    std::string programText = program.string();
    argv.push_back(programText.data());
    std::vector<std::string> copies(args);
    for (std::string& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);
    int rc = 0;
    {
        // The child keeps the limit; this process has it only meanwhile.
        FileSizeLimit limit(options.fileSizeLimit);
        rc = ::posix_spawn(&pid_, programText.c_str(), &actions, nullptr, argv.data(), environ);
    }
    posix_spawn_file_actions_destroy(&actions);
    // The parent has to drop its copies of the child's ends: with a write end still open here, the
    // pipes would not reach end of file when the child ends, and wait() would block.
    closeFd(out.write);
    closeFd(err.write);
    closeFd(up.write);
    closeFd(down.read);
    out_ = out.read;
    err_ = err.read;
    fromChild_ = up.read;
    toChild_ = down.write;
    // posix_spawn returns the error number itself, so `rc` is used here and not errno.
    if (rc != 0) {
        pid_ = -1;
        throw std::runtime_error("cannot start " + programText + ": " + std::strerror(rc));
    }
}

ChildProcess::~ChildProcess() {
    if (pid_ > 0) {
        // Killing alone would leave a zombie; wait() also collects the exit status.
        kill();
        wait();
    }
    closeFd(out_);
    closeFd(err_);
    closeFd(fromChild_);
    closeFd(toChild_);
}

bool ChildProcess::awaitSignal() {
    char c;
    // Reads 0 bytes, and so gives false, once the child's end is closed and no signal is left in
    // the pipe.
    return ::read(fromChild_, &c, 1) == 1;
}

bool ChildProcess::awaitSignal(std::chrono::milliseconds within) {
    pollfd signalled{fromChild_, POLLIN, 0};
    // poll also reports a closed pipe as ready, so the read still decides whether a signal came.
    return ::poll(&signalled, 1, int(within.count())) == 1 && awaitSignal();
}

// The byte stays in the pipe, so a release before the child's awaitParent() is not lost.
void ChildProcess::release() { (void)!::write(toChild_, "x", 1); }

void ChildProcess::kill() {
    if (pid_ > 0) ::kill(pid_, SIGKILL);
}

Ended ChildProcess::wait() {
    // A second call returns the result kept from the first, since the process id is gone by then.
    if (pid_ < 0) return ended_;
    pollfd fds[2] = {{out_, POLLIN, 0}, {err_, POLLIN, 0}};
    std::string* into[2] = {&ended_.out, &ended_.err};
    int open = 2;
    // Runs until both pipes reach end of file, not until the child exits: a grandchild that holds
    // the output open keeps this waiting.
    while (open > 0 && ::poll(fds, 2, -1) > 0) {
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            char buffer[4096];
            const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                into[i]->append(buffer, size_t(n));
            } else {
                // poll skips negative descriptors. Only this local entry changes; the destructor
                // closes the pipe itself.
                fds[i].fd = -1;
                --open;
            }
        }
    }
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    ended_.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return ended_;
}

Ended runProgram(const std::filesystem::path& program, const std::vector<std::string>& args,
                 const SpawnOptions& options) {
    return ChildProcess(program, args, options).wait();
}

void WorkerChannel::signal() { (void)!::write(kToParentFd, "x", 1); }

void WorkerChannel::awaitParent() {
    char c;
    (void)!::read(kFromParentFd, &c, 1);
}

// A later registration under the same name replaces the earlier one. The result exists so that a
// static variable's initialiser can make the call.
bool registerWorker(const char* name, WorkerFn fn) {
    workers()[name] = fn;
    return true;
}

std::unique_ptr<ChildProcess> startWorker(const std::string& name, const std::vector<std::string>& args) {
    std::vector<std::string> all{"--worker", name};
    all.insert(all.end(), args.begin(), args.end());
    // /proc/self/exe is the running program whatever path or folder it was started from.
    return std::make_unique<ChildProcess>("/proc/self/exe", all);
}

std::optional<int> runWorkerIfAsked(int argc, char** argv) {
    // With "--worker" but no name there are fewer than three arguments, and the program goes on as
    // if it were not a worker.
    if (argc < 3 || std::string_view(argv[1]) != "--worker") return std::nullopt;
    const auto it = workers().find(argv[2]);
    if (it == workers().end()) {
        std::cerr << "no worker named " << argv[2] << "\n";
        return 98;
    }
    WorkerChannel me;
    try {
        // With no arguments after the name the range is empty, as argv + 3 equals argv + argc.
        return it->second(std::vector<std::string>(argv + 3, argv + argc), me);
    } catch (const std::exception& e) {
        // An exception becomes exit code 99, apart from the 98 of an unknown name, and its text
        // reaches the test through the error pipe.
        std::cerr << "worker " << argv[2] << ": " << e.what() << "\n";
        return 99;
    }
}

} // namespace ludramek::test_support
