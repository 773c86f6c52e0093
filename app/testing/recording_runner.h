// A command runner for tests and stand-in screens: records each command as
// the real runner's history would show it and runs nothing.
#pragma once
#include "app/command.h"

#include <functional>
#include <string>
#include <vector>

namespace ludramek {

class RecordingRunner : public CommandRunner {
public:
    CommandResult run(const CommandSpec& command, bool, std::chrono::milliseconds) override {
        CommandResult r = record(describeCommand(command));
        if (onRun) onRun(command);
        return r;
    }
    CommandResult runLine(const std::string& line, bool, std::chrono::milliseconds) override {
        return record(line);
    }
    const std::vector<std::string>& history() const override { return lines; }

    std::vector<std::string> lines;   // what was asked, in order
    int exitCode = 0;                 // what every command "ends" with
    // A test's stand-in for the program: called after each run(), it may
    // write the answer files the real program would.
    std::function<void(const CommandSpec&)> onRun;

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
