#include "data/testing/pg_server.h"
#include "data/pg_db.h"
#include "data/testing/child_process.h"
#include "data/testing/forwarding_store.h"

#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <thread>
#include <vector>

namespace ludramek::test_support {

namespace {

namespace fs = std::filesystem;

// The newest installed server's binaries.
std::optional<fs::path> serverBin() {
    std::error_code ec;
    std::vector<fs::path> found;
    for (const auto& e : fs::directory_iterator("/usr/lib/postgresql", ec))
        if (fs::exists(e.path() / "bin" / "pg_ctl")) found.push_back(e.path() / "bin");
    if (found.empty()) return std::nullopt;
    std::sort(found.begin(), found.end());
    return found.back();
}

// Watches over the throwaway server of this test program: when the program
// ends without stopping it (an abort, a sanitizer's report, an exception
// out of main, a fatal signal, a kill), a process of its own stops the
// server at once and removes its folder. That process is outside the test
// program's tree (adopted by init, in a session of its own), so what ends
// the program and its children leaves it; it learns of the end from the
// program's pidfd, whatever other processes hold.
class Watchdog {
public:
    // Started before the server: `stop` stops it (program and arguments),
    // `folder` is removed after. False when no watchdog could start.
    bool start(std::vector<std::string> stop, const fs::path& folder) {
        std::vector<std::string> remove = {"/bin/rm", "-rf", "--", folder.string()};
        // Everything the watchdog uses is made here: after the fork, a
        // copy of a program with threads may only make system calls.
        std::vector<char*> stopArgs = argv(stop), removeArgs = argv(remove);
        const int program = int(::syscall(SYS_pidfd_open, ::getpid(), 0));
        int told[2];
        if (program < 0) return false;
        if (::pipe2(told, O_CLOEXEC) != 0) {
            ::close(program);
            return false;
        }
        const pid_t child = ::fork();
        if (child == 0) {
            ::setsid();
            if (::fork() != 0) ::_exit(0);
            watch(told[0], program, stopArgs.data(), removeArgs.data());
        }
        ::close(told[0]);
        ::close(program);
        if (child < 0) {
            ::close(told[1]);
            return false;
        }
        while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
        }
        told_ = told[1];
        return true;
    }

    // The program stopped the server and removed its folder itself: the
    // watchdog ends doing nothing.
    void done() {
        if (told_ < 0) return;
        (void)!::write(told_, "d", 1);
        ::close(told_);
        told_ = -1;
    }

private:
    static std::vector<char*> argv(std::vector<std::string>& words) {
        std::vector<char*> v;
        for (std::string& w : words) v.push_back(w.data());
        v.push_back(nullptr);
        return v;
    }

    // The watchdog: waits for the word "done" or the program's end, then
    // stops the server and removes its folder. System calls only.
    [[noreturn]] static void watch(int told, int program, char* const* stop, char* const* remove) {
        sigset_t none;
        ::sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        // Only its two descriptors stay open (on 3 and 4), the standard
        // ones on /dev/null: it keeps no pipe of the program's open.
        const int null = ::open("/dev/null", O_RDWR);
        const int toldHigh = ::fcntl(told, F_DUPFD_CLOEXEC, 100), programHigh = ::fcntl(program, F_DUPFD_CLOEXEC, 100);
        for (int fd = 0; fd <= 2; ++fd) ::dup2(null, fd);
        ::dup3(toldHigh, 3, O_CLOEXEC);
        ::dup3(programHigh, 4, O_CLOEXEC);
        ::close_range(5, ~0U, 0);
        pollfd waits[2] = {{3, POLLIN, 0}, {4, POLLIN, 0}};
        for (;;) {
            if (::poll(waits, 2, -1) < 0) {
                if (errno == EINTR) continue;
                break;
            }
            if (waits[0].revents) {
                char word;
                const ssize_t n = ::read(3, &word, 1);
                if (n == 1) ::_exit(0);   // done
                if (n < 0 && errno == EINTR) continue;
                break;   // every writer gone: the program ended
            }
            if (waits[1].revents) break;
        }
        const pid_t stopping = ::fork();
        if (stopping == 0) {
            ::execv(stop[0], stop);
            ::_exit(127);
        }
        while (stopping > 0 && ::waitpid(stopping, nullptr, 0) < 0 && errno == EINTR) {
        }
        ::execv(remove[0], remove);
        ::_exit(127);
    }

    int told_ = -1;
};

class Server {
public:
    Server() {
        if (const char* given = std::getenv("LUDRAMEK_TEST_PG")) {
            base_ = given;
            return;
        }
        const auto bin = serverBin();
        if (!bin) {
            why_ = "PostgreSQL no está instalado (/usr/lib/postgresql/*/bin/pg_ctl)";
            return;
        }
        std::string tmpl = (fs::temp_directory_path() / "ludramek-pg-XXXXXX").string();
        if (!::mkdtemp(tmpl.data())) {
            why_ = "no temporary folder";
            return;
        }
        dir_ = tmpl;
        // The server refuses to run as root.
        if (::geteuid() == 0) {
            const passwd* pw = ::getpwnam("postgres");
            if (!pw || ::chown(dir_.c_str(), pw->pw_uid, pw->pw_gid) != 0) {
                why_ = "running as root and there is no \"postgres\" user to run the server";
                return;
            }
            asUser_ = {"-u", "postgres", "--"};
        }
        const fs::path data = dir_ / "data";
        pgCtl_ = *bin / "pg_ctl";
        if (!watchdog_.start(command(pgCtl_, {"stop", "-m", "immediate", "-D", data.string()}), dir_)) {
            why_ = "no process could be started to stop the server should the tests end abruptly";
            return;
        }
        const auto made = copyOfTemplate(*bin, data);
        if (!made.empty()) {
            why_ = made;
            return;
        }
        const auto start = control("start");
        if (start.exitCode != 0) {
            why_ = "the server did not start: " + start.err + start.out;
            return;
        }
        started_ = true;
        base_ = "host=" + dir_.string() + " user=postgres dbname=postgres connect_timeout=10";
    }
    ~Server() {
        if (::getpid() != owner_) return;   // a forked copy of the test program leaves it alone
        // A server of LUDRAMEK_TEST_PG keeps none of the databases made for the tests.
        if (!started_ && !databases_.empty()) {
            pg::Connection c;
            if (c.connect(base_))
                for (const std::string& name : databases_) c.exec("DROP DATABASE IF EXISTS " + name + " WITH (FORCE)");
        }
        if (started_) run(pgCtl_, {"stop", "-m", "immediate", "-D", (dir_ / "data").string()});
        std::error_code ec;
        if (!dir_.empty()) fs::remove_all(dir_, ec);
        watchdog_.done();
    }

    // The server runs on this machine, started by the tests.
    bool local() const { return started_; }
    const fs::path& folder() const { return dir_; }

    bool restart(std::string& why) {
        if (!started_) {
            why = base_.empty() ? why_ : "runs on a throwaway server only";
            return false;
        }
        const auto restarted = control("restart");
        if (restarted.exitCode != 0) why = "the server did not restart: " + restarted.err + restarted.out;
        return restarted.exitCode == 0;
    }

    bool listenAlsoOn(const std::string& address, const std::string& client, std::string& why) {
        if (!started_) {
            why = base_.empty() ? why_ : "runs on a throwaway server only";
            return false;
        }
        // This machine, too, asks there whether the server answers.
        std::ofstream(dir_ / "data" / "pg_hba.conf", std::ios::app)
            << "host all all " << client << "/32 trust\nhost all all " << address << "/32 trust\n";
        listen_ += (listen_.empty() ? "" : ",") + address;
        if (!restart(why)) return false;
        pg::Connection c;
        if (!c.connect(overTcp(base_, address))) {
            why = "the test server does not answer on " + address + ": " + c.lastError();
            return false;
        }
        return true;
    }

    // Makes the server ask `user` for its password on every connection
    // (a line before the others of pg_hba.conf), and waits until it does.
    bool askPassword(const std::string& user, const std::string& conninfo, std::string& why) {
        if (!started_) {
            why = base_.empty() ? why_ : "runs on a throwaway server only";
            return false;
        }
        const fs::path hba = dir_ / "data" / "pg_hba.conf";
        std::string lines;
        {
            std::ifstream in(hba, std::ios::binary);
            lines.assign(std::istreambuf_iterator<char>(in), {});
        }
        std::ofstream(hba, std::ios::binary | std::ios::trunc)
            << "local all " << user << " scram-sha-256\nhost all " << user << " all scram-sha-256\n" << lines;
        pg::Connection admin;
        if (!admin.connect(base_) || !admin.exec("SELECT pg_reload_conf()").ok()) {
            why = "the test server does not reload its settings: " + admin.lastError();
            return false;
        }
        // The server reads the file anew a moment later: until a connection
        // without the password is refused.
        for (int attempt = 0; attempt < 1000; ++attempt) {
            PGconn* c = PQconnectdb((conninfo + " user=" + user + " password='' passfile=/nonexistent").c_str());
            const bool asked = PQstatus(c) != CONNECTION_OK && PQconnectionNeedsPassword(c);
            PQfinish(c);
            if (asked) return true;
        }
        why = "the test server does not ask " + user + " for a password";
        return false;
    }

    std::optional<std::string> fresh(std::string& why) {
        return made(why, [](pg::Connection& c, const std::string& schema) { return c.exec("CREATE SCHEMA " + schema).ok(); });
    }

    std::optional<std::string> copyOf(const std::string& conninfo, std::string& why) {
        pg::Connection from;
        const auto source = from.connect(conninfo) ? from.exec("SELECT current_schema()") : pg::Result();
        if (!source.ok() || source.rows() != 1 || source.text(0, 0).empty()) {
            why = "the store to copy does not answer: " + from.lastError();
            return std::nullopt;
        }
        return made(why, [&](pg::Connection& c, const std::string& schema) {
            return c.exec(kCopySchema).ok() &&
                   c.run("SELECT pg_temp.copy_schema($1, $2)", {std::string(source.text(0, 0)), schema}).ok();
        });
    }

    std::optional<std::string> freshDatabase(std::string& why) {
        if (base_.empty()) {
            why = why_;
            return std::nullopt;
        }
        const std::string name = "d" + std::to_string(::getpid()) + "_" + std::to_string(++count_);
        pg::Connection c;
        if (!c.connect(base_)) {
            why = "the test server does not answer: " + c.lastError();
            return std::nullopt;
        }
        // Copying the template's files is the quicker make on a server that
        // does not sync them (a server before 15 knows no other).
        if (!c.exec("CREATE DATABASE " + name + " STRATEGY FILE_COPY").ok() && !c.exec("CREATE DATABASE " + name).ok()) {
            why = "the test server makes no databases: " + c.lastError();
            return std::nullopt;
        }
        databases_.push_back(name);
        return base_ + " dbname=" + name;
    }

private:
    // A new schema of the server, made by `make` under its name; its
    // connection string.
    std::optional<std::string> made(std::string& why,
                                    const std::function<bool(pg::Connection&, const std::string& schema)>& make) {
        if (base_.empty()) {
            why = why_;
            return std::nullopt;
        }
        const std::string schema = "t" + std::to_string(::getpid()) + "_" + std::to_string(++count_);
        pg::Connection c;
        if (!c.connect(base_) || !make(c, schema)) {
            why = "the test server does not answer: " + c.lastError();
            return std::nullopt;
        }
        return base_ + " options='-csearch_path=" + schema + "'";
    }

    // copy_schema(source, target) copies schema `source` into a new schema
    // `target`: its sequences with their values, each table with its
    // columns, its rows (not those of the lock numbers), its keys and its
    // indexes by their own names. It fails unless the copy has as many of
    // each kind as the source.
    static constexpr const char* kCopySchema = R"(
CREATE FUNCTION pg_temp.copy_schema(source text, target text) RETURNS void LANGUAGE plpgsql AS $f$
DECLARE
    r record;
    made text[] := '{}';
    statement text;
BEGIN
    EXECUTE format('CREATE SCHEMA %I', target);
    FOR r IN SELECT c.relname FROM pg_class c WHERE c.relnamespace = source::regnamespace AND c.relkind = 'S' LOOP
        EXECUTE format('CREATE SEQUENCE %I.%I', target, r.relname);
        EXECUTE format('SELECT setval(%L, last_value, is_called) FROM %I.%I',
                       quote_ident(target) || '.' || quote_ident(r.relname), source, r.relname);
    END LOOP;
    FOR r IN SELECT c.oid, c.relname, quote_ident(source) || '.' || quote_ident(c.relname) AS was,
                    quote_ident(target) || '.' || quote_ident(c.relname) AS copy
             FROM pg_class c WHERE c.relnamespace = source::regnamespace AND c.relkind = 'r' LOOP
        EXECUTE format('CREATE TABLE %s (LIKE %s INCLUDING DEFAULTS)', r.copy, r.was);
        IF r.relname <> 'ludramek_locks' THEN
            EXECUTE format('INSERT INTO %s SELECT * FROM %s', r.copy, r.was);
        END IF;
        made := made || ARRAY(
            SELECT format('ALTER TABLE %s ADD CONSTRAINT %I %s', r.copy, k.conname, pg_get_constraintdef(k.oid))
            FROM pg_constraint k WHERE k.conrelid = r.oid AND k.contype IN ('p', 'u') ORDER BY k.conname);
        made := made || ARRAY(
            SELECT replace(pg_get_indexdef(x.indexrelid), ' ON ' || r.was || ' USING ', ' ON ' || r.copy || ' USING ')
            FROM pg_index x
            WHERE x.indrelid = r.oid AND NOT EXISTS (SELECT 1 FROM pg_constraint k WHERE k.conindid = x.indexrelid)
            ORDER BY x.indexrelid);
    END LOOP;
    FOREACH statement IN ARRAY made LOOP
        EXECUTE statement;
    END LOOP;
    IF EXISTS (SELECT c.relkind, count(*) FROM pg_class c WHERE c.relnamespace = source::regnamespace GROUP BY 1
               EXCEPT ALL SELECT c.relkind, count(*) FROM pg_class c WHERE c.relnamespace = target::regnamespace GROUP BY 1) THEN
        RAISE EXCEPTION 'the copy of % is not whole', source;
    END IF;
END $f$)";

    // initdb takes seconds: it runs once into a template folder shared by
    // the test programs (under a file lock), which each copy.
    std::string copyOfTemplate(const fs::path& bin, const fs::path& data) {
        const fs::path tmpl = fs::temp_directory_path() /
                              ("ludramek-pg-template-" + std::to_string(::geteuid()) + "-" + bin.parent_path().filename().string());
        const fs::path lockFile = tmpl.string() + ".lock";
        const int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0 || ::flock(fd, LOCK_EX) != 0) return "cannot lock " + lockFile.string();
        std::string why;
        if (!fs::exists(tmpl / "PG_VERSION")) {
            std::error_code ec;
            fs::remove_all(tmpl, ec);
            fs::create_directories(tmpl, ec);
            if (!asUser_.empty()) {
                const passwd* pw = ::getpwnam("postgres");
                if (::chown(tmpl.c_str(), pw->pw_uid, pw->pw_gid) != 0) why = "cannot hand " + tmpl.string() + " over";
            }
            const auto init = why.empty() ? run(bin / "initdb", {"-D", tmpl.string(), "-U", "postgres", "--auth=trust",
                                                                 "-E", "UTF8", "--no-sync", "--locale=C"})
                                          : Ended{};
            if (why.empty() && init.exitCode != 0) why = "initdb failed: " + init.err;
        }
        if (why.empty() && run("/bin/cp", {"-a", tmpl.string(), data.string()}).exitCode != 0)
            why = "cannot copy " + tmpl.string();
        ::close(fd);
        return why;
    }

    // pg_ctl start or restart (a fast shutdown first: the connections end),
    // waiting until the server takes connections.
    Ended control(const std::string& action) {
        return run(pgCtl_, {action, "-w", "-t", "30", "-m", "fast", "-D", (dir_ / "data").string(), "-l",
                            (dir_ / "log").string(), "-o",
                            "-k " + dir_.string() + " -c listen_addresses=" + listen_ + " -F"});
    }

    Ended run(const fs::path& program, std::vector<std::string> args) {
        std::vector<std::string> all = command(program, std::move(args));
        const std::string first = all.front();
        all.erase(all.begin());
        return runProgram(first, all);
    }

    // The program and its arguments, run as the server's user.
    std::vector<std::string> command(const fs::path& program, std::vector<std::string> args) const {
        std::vector<std::string> all;
        if (!asUser_.empty()) {
            all.push_back("/usr/sbin/runuser");
            all.insert(all.end(), asUser_.begin(), asUser_.end());
        }
        all.push_back(program.string());
        all.insert(all.end(), args.begin(), args.end());
        return all;
    }

    const pid_t owner_ = ::getpid();
    Watchdog watchdog_;
    fs::path dir_, pgCtl_;
    std::vector<std::string> asUser_;
    std::string base_, why_;
    std::string listen_;   // TCP addresses, none at first
    bool started_ = false;
    int count_ = 0;
    std::vector<std::string> databases_;   // made by freshDatabase()
};

Server& server() {
    static Server server;
    return server;
}

} // namespace

std::optional<std::string> freshServerStore(std::string& why) { return server().fresh(why); }

std::optional<std::string> copyOfServerStore(const std::string& conninfo, std::string& why) {
    return server().copyOf(conninfo, why);
}

std::optional<std::string> freshServerDatabase(std::string& why) { return server().freshDatabase(why); }

bool restartServer(std::string& why) { return server().restart(why); }

std::optional<std::filesystem::path> serverFolder() {
    if (!server().local()) return std::nullopt;
    return server().folder();
}

bool listenAlsoOn(const std::string& address, const std::string& client, std::string& why) {
    return server().listenAlsoOn(address, client, why);
}

std::string overTcp(const std::string& conninfo, const std::string& address) {
    std::string out = "host=" + address;
    PQconninfoOption* parsed = PQconninfoParse(conninfo.c_str(), nullptr);
    for (PQconninfoOption* o = parsed; o && o->keyword; ++o) {
        const std::string keyword = o->keyword;
        if (!o->val || keyword == "host" || keyword == "hostaddr" || keyword == "connect_timeout") continue;
        std::string value;
        for (const char* c = o->val; *c; ++c) {
            if (*c == '\'' || *c == '\\') value += '\\';
            value += *c;
        }
        out += " " + keyword + "='" + value + "'";
    }
    PQconninfoFree(parsed);
    return out;
}

std::optional<std::string> serverUser(const std::string& conninfo, const std::string& grants, std::string& why) {
    if (std::getenv("LUDRAMEK_TEST_PG")) {
        why = "runs on a throwaway server only";
        return std::nullopt;
    }
    pg::Connection admin;
    const auto names = admin.connect(conninfo) ? admin.exec("SELECT current_schema(), current_database()") : pg::Result();
    if (!names.ok() || names.rows() != 1) {
        why = "the test server does not answer: " + admin.lastError();
        return std::nullopt;
    }
    const std::string schema = names.text(0, 0), database = names.text(0, 1), user = schema + "_caja";
    std::string sql = "REVOKE ALL ON DATABASE \"" + database + "\" FROM PUBLIC; CREATE ROLE " + user + " LOGIN; " + grants;
    for (const auto& [name, value] : {std::pair<std::string, std::string>{"{user}", user},
                                      {"{schema}", schema},
                                      {"{database}", "\"" + database + "\""}})
        for (size_t at = sql.find(name); at != std::string::npos; at = sql.find(name, at + value.size()))
            sql.replace(at, name.size(), value);
    if (!admin.exec(sql).ok()) {
        why = "the user's privileges could not be set: " + admin.lastError();
        return std::nullopt;
    }
    // The last of a keyword given twice counts.
    return conninfo + " user=" + user;
}

std::optional<PasswordUser> passwordUser(const std::string& password, std::string& why) {
    const auto schema = freshServerStore(why);
    const auto user = schema ? serverUser(*schema,
                                          "ALTER ROLE {user} PASSWORD '" + password +
                                              "'; GRANT CONNECT ON DATABASE {database} TO {user}",
                                          why)
                             : std::nullopt;
    if (!user) return std::nullopt;
    PasswordUser made{*user, user->substr(user->rfind("user=") + 5)};
    if (!server().askPassword(made.name, *schema, why)) return std::nullopt;
    return made;
}

namespace {

// Ends the server's sessions among `sessions` (a query whose first column
// is their pid), as an administrator does, and returns once each is gone:
// out of the server's list of sessions (pg_terminate_backend's own wait),
// and on the throwaway server its process ended too, which closes the
// session's connection a moment after it left that list. A step after this
// meets a server that let its sessions go, never one still ending them.
// The number ended, or -1 when the server could not be asked.
int endAndAwait(pg::Connection& admin, const std::string& sessions, const std::vector<pg::Param>& params) {
    const auto r = admin.run("SELECT s.pid::bigint FROM (" + sessions + ") s(pid) WHERE pg_terminate_backend(s.pid, 60000)",
                             params);
    if (!r.ok()) return -1;
    std::vector<int> pids;
    for (int i = 0; i < r.rows(); ++i) pids.push_back(int(r.integer(i, 0)));
    sessionsEnd(pids, std::chrono::minutes(1));
    return r.rows();
}

} // namespace

std::vector<int> sessionsFrom(const std::string& conninfo, const std::string& client) {
    pg::Connection admin;
    std::vector<int> pids;
    const auto r = admin.connect(conninfo)
                       ? admin.run("SELECT pid::bigint FROM pg_stat_activity WHERE host(client_addr) = $1", {client})
                       : pg::Result();
    for (int i = 0; i < r.rows(); ++i) pids.push_back(int(r.integer(i, 0)));
    return pids;
}

bool sessionsEnd(const std::vector<int>& pids, std::chrono::milliseconds within) {
    if (!server().local()) return false;
    const auto giveUp = std::chrono::steady_clock::now() + within;
    bool all = true;
    for (const int pid : pids) {
        const int exited = int(::syscall(SYS_pidfd_open, pid, 0));   // fails once the process is gone
        if (exited < 0) continue;
        using std::chrono::milliseconds;
        const auto left = std::chrono::duration_cast<milliseconds>(giveUp - std::chrono::steady_clock::now());
        pollfd gone{exited, POLLIN, 0};
        all = ::poll(&gone, 1, int(std::max<std::int64_t>(left.count(), 0))) == 1 && all;
        ::close(exited);
    }
    return all;
}

int endSessions(const std::string& conninfo, const std::string& application, bool holding) {
    pg::Connection admin;
    if (!admin.connect(conninfo)) return -1;
    return endAndAwait(admin,
                       "SELECT a.pid FROM pg_stat_activity a WHERE a.application_name = $1 AND a.datname = current_database() AND "
                       "a.pid <> pg_backend_pid() AND "
                       "EXISTS(SELECT 1 FROM pg_locks l WHERE l.pid = a.pid AND l.locktype = 'advisory' AND "
                       "l.objsubid = 1) = ($2::bigint = 1) "
                       "OFFSET 0",
                       {application, std::int64_t(holding ? 1 : 0)});
}

namespace {
constexpr const char* kOutageTag = "ludramek-outage-test";
}

std::unique_ptr<ServerOutage> ServerOutage::prepare(std::string& why) {
    if (std::getenv("LUDRAMEK_TEST_PG")) {
        why = "runs on a throwaway server only";
        return nullptr;
    }
    const auto server = freshServerStore(why);
    if (!server) return nullptr;
    std::unique_ptr<ServerOutage> outage(new ServerOutage);
    pg::Connection probe;
    const auto db = probe.connect(*server) ? probe.exec("SELECT current_database()") : pg::Result();
    // A database refuses connections only from another one.
    if (!db.ok() || !outage->admin_.connect(*server + " dbname=template1")) {
        why = "the test server cannot be administered: " + outage->admin_.lastError();
        return nullptr;
    }
    outage->database_ = std::string(db.text(0, 0));
    outage->conninfo_ = *server + " application_name=" + kOutageTag;
    return outage;
}

ServerOutage::~ServerOutage() { back(); }

// Each session ended is gone by the time this returns: the step after it
// meets a server that went away, never one whose sessions are still ending.
void ServerOutage::away() {
    admin_.exec("ALTER DATABASE \"" + database_ + "\" ALLOW_CONNECTIONS false");
    endAndAwait(admin_, "SELECT pid FROM pg_stat_activity WHERE application_name = $1 AND datname = $2 OFFSET 0",
                {kOutageTag, database_});
}

void ServerOutage::back() { admin_.exec("ALTER DATABASE \"" + database_ + "\" ALLOW_CONNECTIONS true"); }

namespace {

class AwayAtConnect : public ForwardingStore {
public:
    AwayAtConnect(ServerOutage& outage, Store& inner, std::string fileName, bool inUnit)
        : ForwardingStore(inner), outage_(outage), fileName_(std::move(fileName)), armed_(!inUnit) {}
    std::unique_ptr<RecordFile> connect(const FileDef& def) override { return connect(def, def.name); }
    std::unique_ptr<RecordFile> connect(const FileDef& def, const std::string& fileName) override {
        if (armed_ && fileName == fileName_) outage_.away();
        return inner_.connect(def, fileName);
    }
    std::unique_ptr<UnitOfWork> begin(Durability durability, Answers answers) override {
        armed_ = true;
        return inner_.begin(durability, answers);
    }

private:
    ServerOutage& outage_;
    std::string fileName_;
    bool armed_;
};

class AwayAtBegin : public ForwardingStore {
public:
    AwayAtBegin(ServerOutage& outage, Store& inner) : ForwardingStore(inner), outage_(outage) {}
    std::unique_ptr<UnitOfWork> begin(Durability durability, Answers answers) override {
        outage_.away();
        // A request to the server finds the connection gone, as a step
        // before this one would have.
        (void)inner_.exists("PRUEBA");
        return inner_.begin(durability, answers);
    }

private:
    ServerOutage& outage_;
};

} // namespace

namespace {

// The sockets this process has open, by descriptor.
std::set<int> openSockets() {
    std::set<int> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator("/proc/self/fd", ec)) {
        const fs::path target = fs::read_symlink(e.path(), ec);
        if (!ec && target.string().starts_with("socket:")) out.insert(std::stoi(e.path().filename().string()));
    }
    return out;
}

} // namespace

// The store's data session is the one connection its opening makes.
DataSessionCut::DataSessionCut(const std::filesystem::path& folder) {
    const std::set<int> before = openSockets();
    store_ = Store::openFolder(folder);
    std::vector<int> made;
    for (int fd : openSockets())
        if (!before.count(fd)) made.push_back(fd);
    if (made.size() == 1) socket_ = made[0];
}

// The server's end of the cut connection closes once the process lets go
// of the last descriptor of it: the old session ends then.
DataSessionCut::~DataSessionCut() {
    store_.reset();
    if (kept_ >= 0) ::close(kept_);
}

// The store's descriptor is made a connection whose other end is closed:
// its next request finds the end of the connection. The connection itself
// stays open, here, so the server sees nothing.
bool DataSessionCut::cut() {
    if (socket_ < 0 || kept_ >= 0) return false;
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return false;
    ::close(ends[1]);
    kept_ = ::fcntl(socket_, F_DUPFD_CLOEXEC, 0);
    const bool done = kept_ >= 0 && ::dup3(ends[0], socket_, O_CLOEXEC) == socket_;
    ::close(ends[0]);
    return done;
}

std::unique_ptr<Store> ServerOutage::awayAtConnect(Store& workstation, const std::string& fileName, bool inUnit) {
    return std::make_unique<AwayAtConnect>(*this, workstation, fileName, inUnit);
}

std::unique_ptr<Store> ServerOutage::awayAtBegin(Store& workstation) {
    return std::make_unique<AwayAtBegin>(*this, workstation);
}

} // namespace ludramek::test_support
