// A command runner for tests: runs each command through another runner,
// telling `before` of it first, as the runner's history shows it (on the
// thread that runs it, in the middle of the step that runs it).
#pragma once
#include "app/command.h"

#include <functional>
#include <string>
#include <vector>

namespace ludramek {

class WatchedRunner : public CommandRunner {
public:
    explicit WatchedRunner(CommandRunner& inner) : inner_(inner) {}
    std::function<void(const std::string& line)> before;

    CommandResult run(const CommandSpec& command, bool wait, std::chrono::milliseconds bound) override {
        if (before) before(describeCommand(command));
        return inner_.run(command, wait, bound);
    }
    CommandResult runLine(const std::string& line, bool wait, std::chrono::milliseconds bound) override {
        if (before) before(line);
        return inner_.runLine(line, wait, bound);
    }
    const std::vector<std::string>& history() const override { return inner_.history(); }

private:
    CommandRunner& inner_;
};

} // namespace ludramek
