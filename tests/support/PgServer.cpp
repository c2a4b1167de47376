/*
 * Runs a private PostgreSQL server for the test process. The constructor finds the newest
 * installed server, copies a cluster template shared by the test processes of one user and server
 * version into a temporary folder (making the template with initdb under a file lock when it is
 * missing), and starts the server. Run forks each server program, as nobody under root. Tests then
 * make numbered databases with NewDatabase and run SQL with Exec, both through the Unix socket in
 * that folder.
 */
#include "support/PgServer.h"

#include "support/AsNobody.h"

#include <fcntl.h>
#include <libpq-fe.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace qorw::test {

namespace {

// The newest server installed by Debian's packages.
std::string FindServerPrograms() {
    std::vector<fs::path> found;
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator("/usr/lib/postgresql", ec))
        if (fs::exists(e.path() / "bin" / "initdb")) found.push_back(e.path() / "bin");
    if (found.empty()) return {};
    // Folders sort by the number their name starts with, so 16 comes after 9, which a sort by text
    // would not give.
    std::sort(found.begin(), found.end(), [](const fs::path& a, const fs::path& b) {
        return std::atoi(a.parent_path().filename().c_str()) < std::atoi(b.parent_path().filename().c_str());
    });
    return found.back().string();
}

// Hands path and everything below it to user; lchown changes symbolic links themselves, not their
// targets. An empty or unknown user changes nothing, and the first failure stops the walk.
void GiveTo(const std::string& path, const std::string& user) {
    if (user.empty()) return;
    const passwd* pw = ::getpwnam(user.c_str());
    if (!pw) return;
    std::error_code ec;
    if (::chown(path.c_str(), pw->pw_uid, pw->pw_gid) != 0) return;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(path, ec))
        if (::lchown(e.path().c_str(), pw->pw_uid, pw->pw_gid) != 0) return;
}

}  // namespace

PgServer& PgServer::Shared() {
    // Built on the first call and destroyed at process exit, which stops the server and removes
    // its folder.
    static PgServer server;
    return server;
}

bool PgServer::Run(const std::string& program, const std::vector<std::string>& args, bool asServerUser) {
    std::vector<std::string> words;
    // Under root the command is prefixed by the words of kAsNobody, split at each space, then
    // "--", so setpriv runs the program as nobody.
    if (asServerUser && !user_.empty()) {
        const std::string as = std::string(kAsNobody) + " --";
        for (size_t at = 0; at < as.size();) {
            const size_t space = as.find(' ', at);
            words.push_back(as.substr(at, space - at));
            at = space == std::string::npos ? as.size() : space + 1;
        }
    }
    words.push_back(bin_ + "/" + program);
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) return false;
    if (pid == 0) {
        // The server's chatter stays out of the test's output; its log is in the folder.
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::dup2(null, 2);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    // The wait is retried when a signal interrupts it; only a normal exit with status 0 counts, so
    // a failed exec (127) or a killed child is false.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

PgServer::PgServer() {
    bin_ = FindServerPrograms();
    if (bin_.empty()) {
        whyNot_ = "нет сервера PostgreSQL (/usr/lib/postgresql/*/bin/initdb): scripts/deps.sh ставит пакет postgresql";
        return;
    }
    if (::geteuid() == 0) user_ = "nobody";
    char name[] = "/tmp/qorw-pg-XXXXXX";
    if (!::mkdtemp(name)) {
        whyNot_ = "не создать временную папку";
        return;
    }
    // The folder is opened to others (0755) so that nobody can reach the data and the socket below
    // it.
    folder_ = name;
    ::chmod(folder_.c_str(), 0755);

    // One cluster made by initdb serves every later test process as a copy: initdb takes
    // seconds, a copy a moment.
    const std::string tmpl = "/tmp/qorw-pg-cluster-" + std::to_string(::geteuid()) + "-" + fs::path(bin_).parent_path().filename().string();
    {
        // The lock lets one process make the template while others wait. It is built as .new and
        // renamed only after initdb succeeds, so a PG_VERSION there means a whole cluster; a
        // failed initdb leaves no template and the copy below fails.
        const int lock = ::open((tmpl + ".lock").c_str(), O_CREAT | O_RDWR, 0600);
        if (lock >= 0) ::flock(lock, LOCK_EX);
        if (!fs::exists(tmpl + "/PG_VERSION")) {
            const std::string making = tmpl + ".new";
            std::error_code ec;
            fs::remove_all(making, ec);
            fs::create_directory(making, ec);
            GiveTo(making, user_);
            // The superuser is named qorw with trust authentication, so later connections need no
            // password.
            if (Run("initdb", {"-D", making, "-U", "qorw", "-A", "trust", "-E", "UTF8", "--locale=C", "--no-sync"}, true))
                fs::rename(making, tmpl, ec);
        }
        if (lock >= 0) ::close(lock);
    }
    std::error_code ec;
    fs::copy(tmpl, folder_ + "/data", fs::copy_options::recursive, ec);
    if (ec || !fs::exists(folder_ + "/data/PG_VERSION")) {
        whyNot_ = "initdb не создал кластер PostgreSQL";
        return;
    }
    // PostgreSQL refuses a data folder that others can read, hence owner-only (0700) after the
    // copy.
    fs::permissions(folder_ + "/data", fs::perms::owner_all, ec);
    GiveTo(folder_, user_);  // the socket goes beside the data
    if (!Start()) whyNot_ = "сервер PostgreSQL не запустился (журнал: " + folder_ + "/data/log)";
}

PgServer::~PgServer() {
    if (running_) Stop();
    std::error_code ec;
    if (!folder_.empty()) fs::remove_all(folder_, ec);
}

// -k puts the socket in the folder and an empty listen_addresses opens no TCP port; -w waits up to
// 60 seconds for the server to start.
bool PgServer::Start() {
    // No TCP at all: the socket in the folder is the server's only door.
    running_ = Run("pg_ctl", {"-D", folder_ + "/data", "-l", folder_ + "/data/log", "-w", "-t", "60", "-o",
                              "-k " + folder_ + " -c listen_addresses= -c fsync=off -c full_page_writes=off", "start"},
                   true);
    return running_;
}

bool PgServer::Stop() {
    // Immediate mode stops without a clean shutdown; running_ stays true when pg_ctl fails.
    const bool stopped = Run("pg_ctl", {"-D", folder_ + "/data", "-m", "immediate", "-w", "stop"}, true);
    if (stopped) running_ = false;
    return stopped;
}

// Opens a new connection for each call; both command and query results count as success, and
// PQfinish runs even after a failed connection.
bool PgServer::Exec(const std::string& conninfo, const std::string& sql, std::string* error) {
    PGconn* conn = PQconnectdb(conninfo.c_str());
    bool ok = PQstatus(conn) == CONNECTION_OK;
    if (ok) {
        PGresult* r = PQexec(conn, sql.c_str());
        ok = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
        PQclear(r);
    }
    if (!ok && error) *error = PQerrorMessage(conn);
    PQfinish(conn);
    return ok;
}

std::string PgServer::NewDatabase(std::string* error) {
    // Databases are numbered per process: archive1, archive2 and so on. A host that is a path
    // makes libpq use the Unix socket in that folder.
    const std::string name = "archive" + std::to_string(++databases_);
    const std::string admin = "host=" + folder_ + " user=qorw dbname=postgres";
    std::string why;
    if (!Exec(admin, "CREATE DATABASE " + name, &why)) {
        // Whatever the caller does next fails on a database that is not there; this says why.
        why = "CREATE DATABASE " + name + ": " + why;
        std::fprintf(stderr, "PgServer: %s\n", why.c_str());
    }
    if (error) *error = why;
    return "host=" + folder_ + " user=qorw dbname=" + name;
}

}  // namespace qorw::test
