#pragma once
// A real PostgreSQL server of the test process's own: a cluster in a temporary folder, reached
// only through a Unix socket there, stopped and removed when the process ends. Under root the
// server runs as the user nobody (it refuses to run as root).
#include <string>
#include <vector>

namespace qorw::test {

class PgServer {
public:
    // The process's server, started on first use.
    static PgServer& Shared();
    ~PgServer();

    bool Available() const { return running_; }
    const std::string& WhyNot() const { return whyNot_; }

    // A fresh, empty database on the server; its connection string. When the server does not
    // create it (away, or refusing), the string names a database that is not there, so every use
    // of it fails; the server's words are then printed on stderr and, when asked, put in *error.
    std::string NewDatabase(std::string* error = nullptr);
    // Runs SQL on a database (as its owner); false with the server's message in *error.
    bool Exec(const std::string& conninfo, const std::string& sql, std::string* error = nullptr);

    // The server goes away and comes back, as a machine on the network would.
    bool Stop();
    bool Start();

private:
    PgServer();
    bool Run(const std::string& program, const std::vector<std::string>& args, bool asServerUser);

    std::string bin_;     // the server's programs
    std::string folder_;  // the temporary folder: data/ and the socket
    std::string user_;    // the system user the server runs as; empty: ours
    bool running_ = false;
    std::string whyNot_;
    int databases_ = 0;
};

}  // namespace qorw::test
