// A command runner for tests and stand-in screens: records each command as
// the real runner's history would show it and runs nothing.
#pragma once
#include "app/command.h"

#include <string>
#include <vector>

namespace ludramek {

class RecordingRunner : public CommandRunner {
public:
    CommandResult run(const CommandSpec& command, bool, std::chrono::milliseconds) override {
        return record(describeCommand(command));
    }
    CommandResult runLine(const std::string& line, bool, std::chrono::milliseconds) override {
        return record(line);
    }
    const std::vector<std::string>& history() const override { return lines; }

    std::vector<std::string> lines;   // what was asked, in order
    int exitCode = 0;                 // what every command "ends" with

private:
    CommandResult record(std::string line) {
        lines.push_back(std::move(line));
        CommandResult r;
        r.started = true;
        r.exitCode = exitCode;
        return r;
    }
};

} // namespace ludramek
