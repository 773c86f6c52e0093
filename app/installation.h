// An installation folder opened for one run of the point of sale: its path
// resolver, the store of its DATA folder, the clock (the machine's, or a fixed
// one for scripts and demonstrations), the session context and the runner of
// its batch files and programs. The hosts build their runtime on it.
#pragma once
#include "app/command.h"
#include "app/session.h"
#include "data/clock.h"
#include "data/paths.h"
#include "data/store.h"
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace ludramek {

struct Installation {
    // Opens `folder`. With `fixedTime` the clock stands at that moment (it
    // moves only when told: fixedClock->advanceSeconds). Returns nullptr and
    // a message in `error` when the folder or its DATA folder is missing or
    // the store cannot be opened.
    static std::unique_ptr<Installation> open(const std::filesystem::path& folder,
                                              std::optional<DateTime> fixedTime,
                                              std::string& error);

    Installation(const std::filesystem::path& folder, std::unique_ptr<Store> store,
                 std::unique_ptr<Clock> clock);
    ~Installation();
    Installation(const Installation&) = delete;
    Installation& operator=(const Installation&) = delete;

    std::filesystem::path folder;
    PathResolver paths;
    std::unique_ptr<Store> store;
    std::unique_ptr<Clock> clock;
    FixedClock* fixedClock = nullptr;   // the clock when it is fixed, else nullptr
    ProcessRunner commands;
    Session session;                    // after the store: closed before it
};

// Parses "YYYYMMDD" and "HHMMSS" (or "HHMMSSCC"); nullopt when not a valid
// date or time.
std::optional<DateTime> parseDateTime(const std::string& yyyymmdd, const std::string& hhmmss);

} // namespace ludramek
