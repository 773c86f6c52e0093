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
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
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
        const auto made = copyOfTemplate(*bin, data);
        if (!made.empty()) {
            why_ = made;
            return;
        }
        pgCtl_ = *bin / "pg_ctl";
        const auto start = control("start");
        if (start.exitCode != 0) {
            why_ = "the server did not start: " + start.err + start.out;
            return;
        }
        started_ = true;
        base_ = "host=" + dir_.string() + " user=postgres dbname=postgres connect_timeout=10";
    }
    ~Server() {
        // A server of LUDRAMEK_TEST_PG keeps none of the databases made for the tests.
        if (!started_ && !databases_.empty()) {
            pg::Connection c;
            if (c.connect(base_))
                for (const std::string& name : databases_) c.exec("DROP DATABASE IF EXISTS " + name + " WITH (FORCE)");
        }
        if (started_) run(pgCtl_, {"stop", "-m", "immediate", "-D", (dir_ / "data").string()});
        std::error_code ec;
        if (!dir_.empty()) fs::remove_all(dir_, ec);
    }

    // The server runs on this machine, started by the tests.
    bool local() const { return started_; }

    bool restart(std::string& why) {
        if (!started_) {
            why = base_.empty() ? why_ : "runs on a throwaway server only";
            return false;
        }
        const auto restarted = control("restart");
        if (restarted.exitCode != 0) why = "the server did not restart: " + restarted.err + restarted.out;
        return restarted.exitCode == 0;
    }

    std::optional<std::string> fresh(std::string& why) {
        if (base_.empty()) {
            why = why_;
            return std::nullopt;
        }
        const std::string schema = "t" + std::to_string(::getpid()) + "_" + std::to_string(++count_);
        pg::Connection c;
        if (!c.connect(base_) || !c.exec("CREATE SCHEMA " + schema).ok()) {
            why = "the test server does not answer: " + c.lastError();
            return std::nullopt;
        }
        return base_ + " options='-csearch_path=" + schema + "'";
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
                            (dir_ / "log").string(), "-o", "-k " + dir_.string() + " -c listen_addresses= -F"});
    }

    Ended run(const fs::path& program, std::vector<std::string> args) {
        if (asUser_.empty()) return runProgram(program, args);
        std::vector<std::string> all = asUser_;
        all.push_back(program.string());
        all.insert(all.end(), args.begin(), args.end());
        return runProgram("/usr/sbin/runuser", all);
    }

    fs::path dir_, pgCtl_;
    std::vector<std::string> asUser_;
    std::string base_, why_;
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

std::optional<std::string> freshServerDatabase(std::string& why) { return server().freshDatabase(why); }

bool restartServer(std::string& why) { return server().restart(why); }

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
    if (server().local())
        for (int i = 0; i < r.rows(); ++i) {
            const int pid = int(r.integer(i, 0));
            const int exited = int(::syscall(SYS_pidfd_open, pid, 0));   // fails once the process is gone
            if (exited < 0) continue;
            pollfd gone{exited, POLLIN, 0};
            ::poll(&gone, 1, 60000);
            ::close(exited);
        }
    return r.rows();
}

} // namespace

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
