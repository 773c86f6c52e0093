/*
 * Takes a write lock on one byte of a file, first trying without waiting, then sleeping in the
 * kernel. The sleeping fcntl has no time limit of its own, so a timer aimed at the calling thread
 * interrupts it with a signal at a steady pace, and each interruption is the chance to check the
 * bound and run the callback. The timer object lives in the wait's scope, so leaving by any return
 * deletes it.
 */
#include "data/kernel_lock_wait.h"

#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <mutex>
#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace ludramek {

namespace {

// The signal that wakes a thread sleeping in a lock wait: one of the
// real-time signals, which nothing else of the program uses. Its handler
// does nothing; caught without SA_RESTART it ends the wait with EINTR.
int wakeSignal() {
    static const int signo = SIGRTMIN + 4;
    static std::once_flag installed;
    std::call_once(installed, [] {
        struct sigaction sa {};
        sa.sa_handler = [](int) {};
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = 0;
        sigaction(signo, &sa, nullptr);
    });
    return signo;
}

// A timer that signals the calling thread every `every` while it lives.
class Waker {
public:
    explicit Waker(std::chrono::milliseconds every) {
        // The handler must be in place before the timer starts: a real-time signal left at its
        // default action ends the process.
        const int signo = wakeSignal();
        sigset_t set;
        sigemptyset(&set);
        sigaddset(&set, signo);
        // While blocked, the signal would stay pending and not interrupt fcntl. The thread's mask
        // is not put back afterwards.
        pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
        struct sigevent ev {};
        ev.sigev_notify = SIGEV_THREAD_ID;
        ev.sigev_signo = signo;
        ev._sigev_un._tid = pid_t(::syscall(SYS_gettid));
        if (timer_create(CLOCK_MONOTONIC, &ev, &timer_) != 0) return;
        armed_ = true;
        const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(every).count();
        struct itimerspec period {};
        period.it_value.tv_sec = period.it_interval.tv_sec = time_t(ns / 1000000000);
        period.it_value.tv_nsec = period.it_interval.tv_nsec = long(ns % 1000000000);
        timer_settime(timer_, 0, &period, nullptr);
    }
    ~Waker() {
        if (armed_) timer_delete(timer_);
    }
    Waker(const Waker&) = delete;
    Waker& operator=(const Waker&) = delete;
    bool armed() const { return armed_; }

private:
    timer_t timer_{};
    bool armed_ = false;
};

} // namespace

LockWait waitForWriteLock(int fd, std::uint64_t offset, std::chrono::milliseconds bound,
                          std::chrono::milliseconds every, const std::function<void()>& tick) {
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = off_t(offset);
    fl.l_len = 1;
    // Open file description locks require l_pid to be 0; otherwise fcntl fails with EINVAL.
    fl.l_pid = 0;
    if (::fcntl(fd, F_OFD_SETLK, &fl) == 0) return LockWait::Got;
    if (errno != EAGAIN && errno != EACCES) return LockWait::Failed;
    const auto since = std::chrono::steady_clock::now();
    auto told = since;
    Waker waker(every);
    if (!waker.armed()) return LockWait::Failed;
    for (;;) {
        if (::fcntl(fd, F_OFD_SETLKW, &fl) == 0) return LockWait::Got;
        if (errno != EINTR) return LockWait::Failed;
        const auto now = std::chrono::steady_clock::now();
        // The bound is looked at only after a wake: with a bound of 1000 ms and a pace of 300 ms,
        // the wakes near 300, 600 and 900 ms go back to sleep, and the one near 1200 ms returns
        // TimedOut.
        if (now - since >= bound) return LockWait::TimedOut;
        if (tick && now - told >= every) {
            told = now;
            tick();
        }
    }
}

} // namespace ludramek
