// Runs the installation's programs and batch files, waiting (with a bound)
// or not. Never through a shell: every argument reaches the program as it is.
//
// Two entries:
//   run(CommandSpec)  the program, its arguments one by one and an optional
//                     output file. Every command the system builds from
//                     values (record fields, typed text, codes) goes this
//                     way: a value is one argument whatever it holds.
//   runLine(line)     a whole Windows-style command line. ONLY for lines that
//                     come whole from the installation's own data (a
//                     printer's command from the IMPRESORAS record); never
//                     for a line pieced together from other values.
//
// The program is looked up in the installation folder, or in the folder its
// path names, whatever the letter case of the file's name, through the path
// resolver (data/paths.h: a name leading out of the installation is refused):
//   "X.BAT", "X.CMD": the file X.BAT itself, else "X.sh", else "X";
//   "X.EXE", "X.COM": the file X.EXE itself, else "X", else "X.sh";
//   any other name: that file, else "<name>.sh".
// A name from the root ("/bin/sh") that drive C lacks but that names a file
// of this machine is refused as outside the installation. The system's own
// PATH is never searched. A file with execute permission
// runs directly; a ".sh" file without it runs with /bin/sh (the one case
// where a shell runs, and only on a file of the installation); anything else
// is refused. The program runs in the installation folder, in a process
// group of its own, with an empty standard input; its standard output goes
// to `redirectTo` when given: a file of the installation, its folders opened
// one by one and never through a link (data/safe_file.h), replaced by a new
// empty file put in place over its name before the program starts (with the
// old one's mode), or appended to in place; never through a link, into
// anything but a regular file, a file with another name too or one the
// workstation may not write (a refused one runs nothing: outputRefused).
// A waited command still running when `bound` has passed is killed with its
// children (timedOut). A command not waited
// for is reaped when it ends. Failures (not found, outside the installation,
// not executable, cannot start, cannot open the output file) come back in
// `error` with started = false; nothing throws.
#pragma once
#include "data/paths.h"

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace ludramek {

struct CommandSpec {
    std::string program;              // "PRINT", "VISOR.BAT", "C:\IntTFHKA\BIXOLON.EXE"
    std::vector<std::string> args;    // each one argument, passed exactly as given
    std::string redirectTo;           // installation file for the standard output; "" for none
    bool append = false;              // add to `redirectTo` instead of replacing it
};

struct CommandResult {
    bool started = false;      // false: not found or could not be started
    bool timedOut = false;
    int exitCode = -1;
    std::string error;         // what went wrong, for a message
    // The output file was refused (a link, something not a file, a file
    // with another name or one the workstation may not write stood in its
    // place, or its name leads out of the installation): the command was
    // not started, and `error` names the file and why.
    bool outputRefused = false;
};

class CommandRunner {
public:
    virtual ~CommandRunner() = default;
    virtual CommandResult run(const CommandSpec& command, bool wait,
                              std::chrono::milliseconds bound = std::chrono::seconds(60)) = 0;
    // `line`: "IMPRIMIR.BAT EPSON DOCUMENTOS\F01.TXT",
    // "BIXOLON.EXE SendFileCmd C:\IntTFHKA\FACTURA.TXT > x.lst". Words are
    // split on blanks; double quotes group words ("" inside quotes is one
    // quote). A word that is a drive path ("C:\IntTFHKA\Status.txt") is
    // passed as that file's path on this machine (refused when it leads out).
    // A "> file", ">> file" or ">file" at the end (not quoted) is the output
    // file. The first word is the program.
    virtual CommandResult runLine(const std::string& line, bool wait,
                                  std::chrono::milliseconds bound = std::chrono::seconds(60)) = 0;
    // Every command run so far, one readable line each (the line itself, or
    // describeCommand of a CommandSpec); the headless host shows them.
    virtual const std::vector<std::string>& history() const = 0;
};

// Runs real processes with posix_spawn from the installation folder.
class ProcessRunner : public CommandRunner {
public:
    explicit ProcessRunner(PathResolver paths);
    CommandResult run(const CommandSpec& command, bool wait, std::chrono::milliseconds bound) override;
    CommandResult runLine(const std::string& line, bool wait, std::chrono::milliseconds bound) override;
    const std::vector<std::string>& history() const override { return history_; }
    // Waits up to `bound` for the programs run without waiting to end (a
    // script then looks at what they wrote); true when none is left.
    bool awaitUnwaited(std::chrono::milliseconds bound);

private:
    CommandResult start(const CommandSpec& command, bool wait, std::chrono::milliseconds bound);
    PathResolver paths_;
    std::vector<std::string> history_;
    // The programs run without waiting that have not ended, counted by the
    // threads that reap them (which may outlive the runner).
    struct Unwaited {
        std::mutex m;
        std::condition_variable ended;
        int running = 0;
    };
    std::shared_ptr<Unwaited> unwaited_ = std::make_shared<Unwaited>();
};

// The command as one line that reads back the same: the program, each
// argument (in double quotes when it is empty or holds blanks, quotes or
// ">"), and " > file" or " >> file". For history and messages only.
std::string describeCommand(const CommandSpec& command);

// Splits a Windows-style command line into words (double quotes group).
std::vector<std::string> splitCommandLine(const std::string& line);

// A value written into a command line so that it stays one word whatever it
// holds (blanks, quotes, ">"): wraps it in double quotes.
std::string quoteArgument(std::string_view value);

} // namespace ludramek
