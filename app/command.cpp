#include "app/command.h"

#include "data/paths.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace ludramek {

namespace fs = std::filesystem;

namespace {

struct Word {
    std::string text;
    bool quoted = false;
};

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
            inQuotes = inWord = current.quoted = true;
        } else if (ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n') {
            if (inWord) words.push_back(std::move(current));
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

std::string upper(std::string s) {
    for (char& ch : s) ch = char(std::toupper(static_cast<unsigned char>(ch)));
    return s;
}

bool hasDrive(std::string_view s) {
    return s.size() >= 2 && s[1] == ':' && std::isalpha(static_cast<unsigned char>(s[0]));
}

// The entry of `folder` named `name` without regard to case (an exact match
// first).
std::optional<fs::path> findEntry(const fs::path& folder, const std::string& name) {
    std::error_code ec;
    if (fs::is_regular_file(folder / name, ec)) return folder / name;
    const std::string key = upper(name);
    std::vector<std::string> matches;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string entry = it->path().filename().string();
        if (upper(entry) == key && fs::is_regular_file(it->path(), ec)) matches.push_back(entry);
    }
    if (matches.empty()) return std::nullopt;
    std::sort(matches.begin(), matches.end());
    return folder / matches.front();
}

// The file that runs for the program word of a line (see CommandRunner::run).
std::optional<fs::path> findProgram(const PathResolver& paths, const std::string& word) {
    const size_t slash = word.find_last_of("\\/");
    const std::string name = slash == std::string::npos ? word : word.substr(slash + 1);
    fs::path folder = paths.installation();
    if (slash != std::string::npos) folder = paths.resolve(word.substr(0, slash + 1));
    else if (hasDrive(word)) return std::nullopt;
    if (name.empty()) return std::nullopt;
    const size_t dot = name.rfind('.');
    const std::string stem = dot == std::string::npos ? name : name.substr(0, dot);
    const std::string ext = dot == std::string::npos ? "" : upper(name.substr(dot));
    std::vector<std::string> candidates;
    if (ext == ".BAT" || ext == ".CMD") candidates = {name, stem + ".sh", stem};
    else if (ext == ".EXE" || ext == ".COM") candidates = {name, stem, stem + ".sh"};
    else candidates = {name, name + ".sh"};
    for (const std::string& c : candidates)
        if (auto found = findEntry(folder, c)) return found;
    return std::nullopt;
}

bool endsWithSh(const fs::path& p) {
    std::string ext = upper(p.extension().string());
    return ext == ".SH";
}

// True when `p`, taken lexically, lies inside `root`.
bool within(const fs::path& root, const fs::path& p) {
    const fs::path r = root.lexically_normal();
    const fs::path q = p.lexically_normal();
    auto ri = r.begin(), qi = q.begin();
    for (; ri != r.end(); ++ri, ++qi) {
        if (ri->empty()) continue;   // a trailing separator
        if (qi == q.end() || *ri != *qi) return false;
    }
    return true;
}

} // namespace

std::vector<std::string> splitCommandLine(const std::string& line) {
    std::vector<std::string> out;
    for (Word& w : splitWords(line)) out.push_back(std::move(w.text));
    return out;
}

std::string quoteArgument(std::string_view value) {
    std::string out = "\"";
    for (char ch : value) {
        if (ch == '"') out += '"';
        out += ch;
    }
    return out + "\"";
}

ProcessRunner::ProcessRunner(fs::path installation) : install_(std::move(installation)) {}

CommandResult ProcessRunner::run(const std::string& line, bool wait, std::chrono::milliseconds bound) {
    history_.push_back(line);
    CommandResult result;
    std::vector<Word> words = splitWords(line);
    if (words.empty()) {
        result.error = "Comando vacío";
        return result;
    }

    // Output redirection at the end of the line: "> file", ">> file", ">file".
    std::string target;
    bool append = false;
    const size_t n = words.size();
    if (n >= 3 && !words[n - 2].quoted && (words[n - 2].text == ">" || words[n - 2].text == ">>")) {
        append = words[n - 2].text == ">>";
        target = words[n - 1].text;
        words.resize(n - 2);
    } else if (n >= 2 && !words[n - 1].quoted && words[n - 1].text.size() > 1 &&
               words[n - 1].text[0] == '>') {
        const std::string& w = words[n - 1].text;
        append = w.size() > 2 && w[1] == '>';
        target = w.substr(append ? 2 : 1);
        words.resize(n - 1);
        if (target.empty()) {
            result.error = "Redirección sin archivo: " + line;
            return result;
        }
    }

    const PathResolver paths(install_);
    const std::optional<fs::path> program = findProgram(paths, words[0].text);
    if (!program) {
        result.error = "No se encontró el programa " + words[0].text;
        return result;
    }
    std::vector<std::string> argv;
    if (::access(program->c_str(), X_OK) == 0) {
        argv.push_back(program->string());
    } else if (endsWithSh(*program)) {
        argv = {"/bin/sh", program->string()};
    } else {
        result.error = "El programa " + words[0].text + " no es ejecutable";
        return result;
    }
    for (size_t i = 1; i < words.size(); ++i) {
        const std::string& w = words[i].text;
        argv.push_back(hasDrive(w) && (w.size() == 2 || w[2] == '\\' || w[2] == '/')
                           ? paths.resolve(w).string()
                           : w);
    }

    int outFd = -1;
    if (!target.empty()) {
        const fs::path out = paths.resolve(target);
        if (!within(install_, out)) {
            result.error = "Archivo de salida fuera de la instalación: " + target;
            return result;
        }
        outFd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | (append ? O_APPEND : O_TRUNC), 0644);
        if (outFd < 0) {
            result.error = "No se pudo abrir " + target + ": " + std::strerror(errno);
            return result;
        }
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, install_.c_str());
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (outFd >= 0) posix_spawn_file_actions_adddup2(&actions, outFd, 1);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGQUIT);
    sigaddset(&defaults, SIGTERM);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setpgroup(&attr, 0);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    std::vector<char*> cargv;
    for (std::string& a : argv) cargv.push_back(a.data());
    cargv.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, cargv[0], &actions, &attr, cargv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    if (outFd >= 0) ::close(outFd);
    if (rc != 0) {
        result.error = "No se pudo ejecutar " + words[0].text + ": " + std::strerror(rc);
        return result;
    }
    result.started = true;

    if (!wait) {
        // Reaped when it ends, so that no finished process lingers.
        std::thread([pid] {
            int status = 0;
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
        }).detach();
        return result;
    }

    const auto deadline = std::chrono::steady_clock::now() + bound;
    auto pause = std::chrono::milliseconds(1);
    int status = 0;
    for (;;) {
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        if (done < 0 && errno != EINTR) {
            result.error = std::string("Error al esperar el comando: ") + std::strerror(errno);
            return result;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            ::kill(-pid, SIGKILL);
            ::kill(pid, SIGKILL);
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
            result.timedOut = true;
            result.error = "El comando no terminó a tiempo: " + words[0].text;
            return result;
        }
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::milliseconds(20));
    }
    if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    else if (WIFSIGNALED(status)) result.exitCode = 128 + WTERMSIG(status);
    return result;
}

} // namespace ludramek
