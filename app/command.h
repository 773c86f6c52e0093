// Runs command lines and batch files of the installation: waiting (with a
// bound) or not. No shell unless the line itself redirects; values taken from
// records or typing are passed as data, never as shell syntax.
#pragma once
#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace ludramek {

struct CommandResult {
    bool started = false;      // false: not found or could not be started
    bool timedOut = false;
    int exitCode = -1;
    std::string error;         // what went wrong, for a message
};

class CommandRunner {
public:
    virtual ~CommandRunner() = default;
    // `line` is a Windows-style command line ("VISOR.BAT 1 HOLA",
    // "BIXOLON.EXE SendFileCmd C:\IntTFHKA\FACTURA.TXT > x.lst"). The program
    // (first word) is looked up in the installation folder, or in the folder
    // its path names, whatever the letter case of the file's name:
    //   "X.BAT", "X.CMD": the file X.BAT itself, else "X.sh", else "X";
    //   "X.EXE", "X.COM": the file X.EXE itself, else "X", else "X.sh";
    //   any other name: that file, else "<name>.sh".
    // The system's own PATH is never searched. A file with execute permission
    // runs directly; a ".sh" file without it runs with /bin/sh; anything else
    // is refused. Every further word is one argument, passed as it is (never
    // seen by a shell), except a drive path ("C:\IntTFHKA\Status.txt"),
    // which is passed as the file's path on this machine. Double quotes group
    // words ("" inside quotes is one quote). A "> file" or ">> file" at the
    // end (not quoted) sends the standard output to that file of the
    // installation (created or appended to); the standard input is empty.
    // The program runs in the installation folder, in a process group of its
    // own: a waited command still running when `bound` has passed is killed
    // with its children (timedOut). A command not waited for is reaped when it
    // ends. Failures (not found, not executable, cannot start, cannot open the
    // output file) come back in `error` with started = false; nothing throws.
    virtual CommandResult run(const std::string& line, bool wait,
                              std::chrono::milliseconds bound = std::chrono::seconds(60)) = 0;
    // Every line run so far (the headless host shows them).
    virtual const std::vector<std::string>& history() const = 0;
};

// Runs real processes with posix_spawn from the installation folder.
class ProcessRunner : public CommandRunner {
public:
    explicit ProcessRunner(std::filesystem::path installation);
    CommandResult run(const std::string& line, bool wait, std::chrono::milliseconds bound) override;
    const std::vector<std::string>& history() const override { return history_; }
private:
    std::filesystem::path install_;
    std::vector<std::string> history_;
};

// Splits a Windows-style command line into words (double quotes group).
std::vector<std::string> splitCommandLine(const std::string& line);

// A value for a command line that stays one argument whatever it holds
// (blanks, quotes, ">", shell characters): wraps it in double quotes.
std::string quoteArgument(std::string_view value);

} // namespace ludramek
