/*
 * Turns a command, given as parts or as one line, into a child process and reports how it went. A
 * line is first split and parsed into a CommandSpec; both entries then record themselves in the
 * history and meet in start(), which finds the program, opens the output file, spawns, and either
 * polls until the deadline or leaves the child to a detached reaper thread. The reapers share a
 * mutex-guarded counter with awaitUnwaited(). Errors travel back as text in the result.
 */
#include "app/command.h"

#include "data/paths.h"
#include "data/safe_file.h"
#include "data/text1252.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace ludramek {

namespace fs = std::filesystem;

namespace {

struct Word {
    std::string text;
    // True when any part of the word stood in quotes; parseLine needs it to tell a literal ">"
    // from a redirection.
    bool quoted = false;
};

// Splits in one pass with two states, inside and outside quotes. The line a "b ""c" gives the
// words a and b "c. A quote left open runs to the end of the line.
std::vector<Word> splitWords(const std::string& line) {
    std::vector<Word> words;
    Word current;
    bool inWord = false, inQuotes = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const char ch = line[i];
        if (inQuotes) {
            if (ch == '"') {
                if (i + 1 < line.size() && line[i + 1] == '"') { current.text += '"'; ++i; }
                else inQuotes = false;
            } else {
                current.text += ch;
            }
        } else if (ch == '"') {
            // Setting inWord here lets "" count as an empty word, and a quote opening in mid-word
            // continues that word: ab"c d" is abc d.
            inQuotes = inWord = current.quoted = true;
        } else if (ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n') {
            if (inWord) words.push_back(std::move(current));
            // The word was moved from, so a fresh one also clears its quoted mark.
            current = Word{};
            inWord = false;
        } else {
            current.text += ch;
            inWord = true;
        }
    }
    if (inWord) words.push_back(std::move(current));
    return words;
}

// True for "C:", "C:\x" and "C:/x", but not for "C:x", which has no separator after the colon.
bool isDrivePath(std::string_view w) {
    return w.size() >= 2 && w[1] == ':' && std::isalpha(static_cast<unsigned char>(w[0])) &&
           (w.size() == 2 || w[2] == '\\' || w[2] == '/');
}

// The file that runs for `program` (see command.h); nullopt and the reason in
// `error` when there is none.
std::optional<fs::path> findProgram(const PathResolver& paths, const std::string& program, std::string& error) {
    const size_t slash = program.find_last_of("\\/");
    const std::string folder = slash == std::string::npos ? "" : program.substr(0, slash + 1);
    const std::string name = program.substr(folder.size());
    error = "No se encontró el programa " + program;
    // Rejects a path ending in a slash and a drive without one ("C:PRINT"). It also stops an empty
    // program here, before front() is called on it below.
    if (name.empty() || name.find(':') != std::string::npos) return std::nullopt;
    const size_t dot = name.rfind('.');
    const std::string stem = dot == std::string::npos ? name : name.substr(0, dot);
    const std::string ext = dot == std::string::npos ? "" : upper1252(name.substr(dot));
    // Candidates are tried in order and the first regular file wins: "C:\IntTFHKA\BIXOLON.EXE"
    // tries BIXOLON.EXE, BIXOLON, then BIXOLON.sh, each in that folder.
    std::vector<std::string> candidates;
    if (ext == ".BAT" || ext == ".CMD") candidates = {name, stem + ".sh", stem};
    else if (ext == ".EXE" || ext == ".COM") candidates = {name, stem, stem + ".sh"};
    else candidates = {name, name + ".sh"};
    const std::string outside = "Programa fuera de la instalación: " + program;
    for (const std::string& c : candidates) {
        const std::optional<fs::path> file = paths.resolve(folder + c);
        // One candidate that does not resolve ends the search; the remaining names are not tried.
        if (!file) {
            error = outside;
            return std::nullopt;
        }
        std::error_code ec;
        if (fs::is_regular_file(*file, ec)) return file;
    }
    // A name from the root is looked up on drive C; one that drive C lacks
    // but that names a file of this machine ("/bin/sh") lies outside.
    std::error_code ec;
    if (program.front() == '/' && fs::is_regular_file(program, ec)) error = outside;
    return std::nullopt;
}

bool endsWithSh(const fs::path& p) { return upper1252(p.extension().string()) == ".SH"; }

// A whole command line as a command: its words, and a "> file", ">> file" or
// ">file" at the end (not quoted) as the output file. Drive paths are left as
// written. nullopt and the reason in `error` for an empty line or a ">"
// without a file.
std::optional<CommandSpec> parseLine(const std::string& line, std::string& error) {
    std::vector<Word> words = splitWords(line);
    CommandSpec command;
    const size_t n = words.size();
    // At least three words, so that a program remains once the sign and the file are removed:
    // "X.EXE A > x.lst" leaves X.EXE and A.
    if (n >= 3 && !words[n - 2].quoted && (words[n - 2].text == ">" || words[n - 2].text == ">>")) {
        command.append = words[n - 2].text == ">>";
        command.redirectTo = words[n - 1].text;
        words.resize(n - 2);
    } else if (n >= 2 && !words[n - 1].quoted && words[n - 1].text[0] == '>') {
        // The sign is joined to the file (">x.lst"), or is the last word with nothing after it,
        // which gives an empty name and the error below.
        const std::string& w = words[n - 1].text;
        command.append = w.size() > 1 && w[1] == '>';
        command.redirectTo = w.substr(command.append ? 2 : 1);
        words.resize(n - 1);
        if (command.redirectTo.empty()) {
            error = "Redirección sin archivo: " + line;
            return std::nullopt;
        }
    }
    if (words.empty()) {
        error = "Comando vacío";
        return std::nullopt;
    }
    command.program = std::move(words[0].text);
    for (size_t i = 1; i < words.size(); ++i) command.args.push_back(std::move(words[i].text));
    return command;
}

CommandResult failure(std::string error) {
    CommandResult r;
    r.error = std::move(error);
    return r;
}

} // namespace

std::vector<std::string> splitCommandLine(const std::string& line) {
    std::vector<std::string> out;
    for (Word& w : splitWords(line)) out.push_back(std::move(w.text));
    return out;
}

// Doubles inner quotes, which splitWords undoes: a"b becomes "a""b".
std::string quoteArgument(std::string_view value) {
    std::string out = "\"";
    for (char ch : value) {
        if (ch == '"') out += '"';
        out += ch;
    }
    return out + "\"";
}

// The wait releases the mutex, so reapers can count down meanwhile. Returns at once when nothing
// runs, and false if programs remain at the bound.
bool ProcessRunner::awaitUnwaited(std::chrono::milliseconds bound) {
    std::unique_lock<std::mutex> lock(unwaited_->m);
    return unwaited_->ended.wait_for(lock, bound, [this] { return unwaited_->running == 0; });
}

std::string describeCommand(const CommandSpec& command) {
    std::string line = command.program;
    for (const std::string& a : command.args) {
        const bool plain = !a.empty() && a.find_first_of(" \t\r\n\">") == std::string::npos;
        line += ' ';
        line += plain ? a : quoteArgument(a);
    }
    if (!command.redirectTo.empty()) line += (command.append ? " >> " : " > ") + command.redirectTo;
    return line;
}

ProcessRunner::ProcessRunner(PathResolver paths) : paths_(std::move(paths)) {}

CommandResult ProcessRunner::run(const CommandSpec& command, bool wait, std::chrono::milliseconds bound) {
    // Recorded before the start, so a command that fails is in the history too.
    history_.push_back(describeCommand(command));
    return start(command, wait, bound);
}

CommandResult ProcessRunner::runLine(const std::string& line, bool wait, std::chrono::milliseconds bound) {
    history_.push_back(line);
    std::string error;
    std::optional<CommandSpec> command = parseLine(line, error);
    if (!command) return failure(error);
    // Drive paths are converted in the arguments alone; findProgram and openName resolve the
    // program and the output file themselves. The history keeps the line as written.
    for (std::string& arg : command->args) {
        if (!isDrivePath(arg)) continue;
        const std::optional<fs::path> file = paths_.resolve(arg);
        if (!file) return failure("Archivo fuera de la instalación: " + arg);
        arg = file->string();
    }
    return start(*command, wait, bound);
}

CommandResult ProcessRunner::start(const CommandSpec& command, bool wait, std::chrono::milliseconds bound) {
    CommandResult result;
    std::string error;
    // The program is checked before the output file is opened, so a missing or non-executable one
    // leaves the old output untouched.
    const std::optional<fs::path> program = findProgram(paths_, command.program, error);
    if (!program) return failure(error);
    std::vector<std::string> argv;
    if (::access(program->c_str(), X_OK) == 0) {
        argv.push_back(program->string());
    } else if (endsWithSh(*program)) {
        // The one place a shell runs: a ".sh" stand-in of the installation
        // that lacks its execute permission is handed to /bin/sh as a file.
        // Its arguments still reach it one by one, never as shell text.
        argv = {"/bin/sh", program->string()};
    } else {
        return failure("El programa " + command.program + " no es ejecutable");
    }
    argv.insert(argv.end(), command.args.begin(), command.args.end());

    // -1 means no redirection; the descriptor must stay open past the block below until the spawn
    // has copied it.
    int outFd = -1;
    if (!command.redirectTo.empty()) {
        // Replaced: a new empty file put in place over the name before the
        // program writes into it (data/safe_file.h), so a reader never meets
        // the old output cut short. Appended: the file the program adds to,
        // held in place.
        OpenedName at = openName(paths_, command.redirectTo, MissingFolders::Fail);
        FileOutcome opened;
        if (command.append) {
            WritableFile output(std::move(at), WritableFile::Opening::Appended, 0644);
            opened = output.outcome();
            outFd = output.release();
        } else {
            StagedFile output(std::move(at), 0644);
            opened = output.place(Durability::Fast);
            if (opened) outFd = output.release();
        }
        if (!opened) {
            CommandResult refused = failure("No se pudo abrir " + fileAndCause(command.redirectTo, opened));
            refused.outputRefused = opened.refused();
            return refused;
        }
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, paths_.installation().c_str());
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // Standard error gets no action, so the child inherits it from this process.
    if (outFd >= 0) posix_spawn_file_actions_adddup2(&actions, outFd, 1);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none, defaults;
    // Blocked and ignored signals survive an exec; without this reset the child could start deaf
    // to SIGTERM or SIGPIPE.
    sigemptyset(&none);
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGQUIT);
    sigaddset(&defaults, SIGTERM);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    // Group 0 makes the child leader of a new group numbered like its pid, which the kill of -pid
    // at the deadline relies on.
    posix_spawnattr_setpgroup(&attr, 0);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    std::vector<char*> cargv;
    // These pointers lead into argv's strings, so argv must not change before the spawn.
    for (std::string& a : argv) cargv.push_back(a.data());
    cargv.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, cargv[0], &actions, &attr, cargv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    if (outFd >= 0) ::close(outFd);
    // posix_spawn returns the error number itself, hence strerror(rc) and not errno.
    if (rc != 0) {
        return failure("No se pudo ejecutar " + command.program + ": " + std::strerror(rc));
    }
    result.started = true;

    if (!wait) {
        // Reaped when it ends, so that no finished process lingers.
        {
            std::lock_guard<std::mutex> lock(unwaited_->m);
            // Counted before the thread exists, so an awaitUnwaited() right after run() cannot
            // miss this program.
            ++unwaited_->running;
        }
        // The thread holds its own shared_ptr to the counter, which therefore outlives the runner
        // if need be.
        std::thread([pid, unwaited = unwaited_] {
            int status = 0;
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
            std::lock_guard<std::mutex> lock(unwaited->m);
            --unwaited->running;
            unwaited->ended.notify_all();
        }).detach();
        return result;
    }

    // A steady clock keeps changes to the system time from moving the deadline.
    const auto deadline = std::chrono::steady_clock::now() + bound;
    auto pause = std::chrono::milliseconds(1);
    int status = 0;
    for (;;) {
        // WNOHANG gives 0 while the child runs, its pid once it has ended, and a negative value on
        // error; EINTR just polls again.
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        if (done < 0 && errno != EINTR) {
            result.error = std::string("Error al esperar el comando: ") + std::strerror(errno);
            return result;
        }
        // Tested after the poll, so even a zero bound looks at the child once. The group is killed
        // as well as the child, to reach its children, and the wait that follows reaps it;
        // exitCode stays -1.
        if (std::chrono::steady_clock::now() >= deadline) {
            ::kill(-pid, SIGKILL);
            ::kill(pid, SIGKILL);
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
            result.timedOut = true;
            result.error = "El comando no terminó a tiempo: " + command.program;
            return result;
        }
        std::this_thread::sleep_for(pause);
        // Pauses run 1, 2, 4, 8, 16, then 20 ms: short commands return quickly and long ones are
        // polled sparingly.
        pause = std::min(pause * 2, std::chrono::milliseconds(20));
    }
    // A child ended by a signal reports 128 plus its number, as shells do: SIGTERM (15) gives 143.
    if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    else if (WIFSIGNALED(status)) result.exitCode = 128 + WTERMSIG(status);
    return result;
}

} // namespace ludramek
