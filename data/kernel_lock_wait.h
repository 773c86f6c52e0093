// A wait for a byte lock another process holds, in the kernel's own lock
// wait (internal to data/): the thread sleeps in the kernel until the lock
// is given, and wakes only to tell the wait and to end it at its bound.
#pragma once
#include <chrono>
#include <cstdint>
#include <functional>

namespace ludramek {

enum class LockWait { Got, TimedOut, Failed };

// Takes a write lock on the byte at `offset` of `fd` (an open file
// description's lock: F_OFD_SETLKW), waiting at most `bound` while another
// open file description holds it, and calling `tick` every `every` while
// the wait lasts. Failed when the kernel refused the lock itself.
LockWait waitForWriteLock(int fd, std::uint64_t offset, std::chrono::milliseconds bound,
                          std::chrono::milliseconds every, const std::function<void()>& tick);

} // namespace ludramek
