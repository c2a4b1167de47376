// The archive on a PostgreSQL server (one of the bench's own, on a Unix socket, as the tests start
// it), timed beside the server's own client psql doing the same: qorw-cli listing the 2001 newest
// of 100,000 rows (the yardstick: at most twice psql's time) and exporting 60,000 rows (at most
// 0.5 s; psql's reading of the same rows is printed beside it). Whole processes, connection
// included on both sides, taking turns; medians of wall and CPU time.
//
// archive_server_bench [QORW_CLI]: times another build of qorw-cli against the same server.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "SampleArchive.h"
#include "archive/CPostgresDatabase.h"
#include "support/BenchHome.h"
#include "support/PgServer.h"
#include "support/ProcessTiming.h"

using namespace qorw;
using namespace qorw::bench;

namespace {

constexpr int kListRows = 100000, kExportRows = 60000;
constexpr int kListRuns = 21, kExportRuns = 5;
constexpr double kListLimit = 2.0, kExportLimitS = 0.5;
constexpr const char* kColumns =
    "SELECT \"Code\", \"Name1\", \"Group1\", \"Comment\", \"DateTime\", \"Execise\", \"Shoots\", \"Mark\" FROM \"Shooters\" "
    "ORDER BY \"Code\" DESC";

size_t LineCount(const std::string& path) {
    std::ifstream in(path);
    size_t n = 0;
    for (std::string line; std::getline(in, line);) ++n;
    return n;
}

std::string Filled(test::PgServer& server, int rows) {
    const std::string address = server.NewDatabase();
    CPostgresDatabase db(address);
    return BuildSampleArchive(db, rows) ? address : std::string();
}

}  // namespace

int main(int argc, char** argv) {
    const std::string cli = argc > 1 ? argv[1] : std::string(QORW_BIN_DIR) + "/qorw-cli";
    test::PgServer& server = test::PgServer::Shared();
    if (!server.Available()) {
        std::fprintf(stderr, "no server: %s\n", server.WhyNot().c_str());
        return 1;
    }
    bench::BenchHome home;
    if (!home.Ok()) return 1;
    const std::string listed = Filled(server, kListRows);
    if (listed.empty()) {
        std::fprintf(stderr, "archive of %d rows not stored on the server\n", kListRows);
        return 1;
    }
    const std::vector<std::string> list = {cli, "archive", "list", "--home", home.Path(), "--archive", listed};
    const std::vector<std::string> psql = {"psql", "-X", "-q", "-A", "-t", "-F", "\t", "-d", listed, "-c",
                                           std::string(kColumns) + " LIMIT 2001"};
    const std::string ourOut = home.Path() + "/list.txt", theirOut = home.Path() + "/psql.txt";
    if (Run(list, ourOut.c_str()).wall < 0 || Run(psql, theirOut.c_str()).wall < 0) {
        std::fprintf(stderr, "listing failed (is psql installed? scripts/deps.sh)\n");
        return 1;
    }
    if (LineCount(ourOut) != 2002 || LineCount(theirOut) != 2001) {
        std::fprintf(stderr, "qorw-cli and psql did not list 2001 rows each\n");
        return 1;
    }
    Runs ours, theirs;
    if (!TakeTurns(list, psql, kListRuns, ours, theirs)) {
        std::fprintf(stderr, "listing failed\n");
        return 1;
    }
    const double ratio = ours.Wall() / theirs.Wall();
    std::printf("yardstick: archive list on the server, 2001 of %d rows, against psql (whole processes): %.2f times its "
                "time (limit %.0f: ratio %.2f); qorw-cli %.2f ms, psql %.2f ms; CPU %.2f against %.2f ms; median of %d "
                "runs each\n",
                kListRows, ratio, kListLimit, ratio / kListLimit, ours.Wall() * 1e3, theirs.Wall() * 1e3,
                ours.Cpu() * 1e3, theirs.Cpu() * 1e3, kListRuns);

    const std::string exportedDb = Filled(server, kExportRows);
    if (exportedDb.empty()) {
        std::fprintf(stderr, "archive of %d rows not stored on the server\n", kExportRows);
        return 1;
    }
    const std::vector<std::string> exportAll = {cli, "archive", "export", "--home", home.Path(), "--archive", exportedDb};
    const std::vector<std::string> psqlAll = {"psql", "-X", "-q", "-A", "-t", "-F", "\t", "-d", exportedDb, "-c", kColumns};
    Runs exported, read;
    if (!TakeTurns(exportAll, psqlAll, kExportRuns, exported, read)) {
        std::fprintf(stderr, "export failed\n");
        return 1;
    }
    std::printf("yardstick: archive export on the server, %d rows (whole process): %.0f ms (limit %.0f ms: ratio %.2f); "
                "psql reading the same rows %.0f ms (%.2f times); CPU %.0f ms; median of %d runs\n",
                kExportRows, exported.Wall() * 1e3, kExportLimitS * 1e3, exported.Wall() / kExportLimitS,
                read.Wall() * 1e3, exported.Wall() / read.Wall(), exported.Cpu() * 1e3, kExportRuns);
    return 0;
}
