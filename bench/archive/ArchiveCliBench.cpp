// The archive as a technician meets it, whole processes timed: `qorw-cli archive list` on an
// archive of 100,000 rows against the sqlite3 tool listing the same 2001 newest rows (the
// yardstick: at most twice its time), and `qorw-cli archive export` of 60,000 rows (at most
// 0.5 s). Each process is started directly, without a shell whose own start would weigh on both
// sides alike and hide the difference, its output going to /dev/null; the two listings take
// turns, so that other work on the machine slows both alike. Medians of wall and CPU time.
//
// archive_cli_bench [QORW_CLI]: times another build of qorw-cli against the same archive.

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "SampleArchive.h"
#include "support/BenchHome.h"
#include "support/ProcessTiming.h"

using namespace qorw;
using namespace qorw::bench;

namespace {

constexpr int kListRows = 100000, kExportRows = 60000;
constexpr int kListRuns = 21, kExportRuns = 5;
constexpr double kListLimit = 2.0, kExportLimitS = 0.5;
constexpr const char* kNewest2001 = "SELECT * FROM Shooters ORDER BY Code DESC LIMIT 2001;";

std::vector<std::string> Lines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Both listings hand over the same 2001 rows: qorw-cli a header line and then the rows, sqlite3
// the rows; each line begins with the row's Code.
bool SameRows(const std::vector<std::string>& ours, const std::vector<std::string>& theirs) {
    if (ours.size() != 2002 || theirs.size() != 2001) return false;
    for (size_t i = 0; i < theirs.size(); ++i)
        if (ours[i + 1].substr(0, ours[i + 1].find('\t')) != theirs[i].substr(0, theirs[i].find('|'))) return false;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string cli = argc > 1 ? argv[1] : std::string(QORW_BIN_DIR) + "/qorw-cli";
    bench::BenchHome home;
    if (!home.Ok()) return 1;
    const std::string db = home.Path() + "/Qorw.db";
    if (!bench::BuildSampleArchive(db, kListRows)) {
        std::fprintf(stderr, "archive of %d rows not built\n", kListRows);
        return 1;
    }
    const std::vector<std::string> list = {cli, "archive", "list", "--home", home.Path()};
    const std::vector<std::string> tool = {"sqlite3", db, kNewest2001};

    // Once each into files, to see that both list the same rows; this also brings the file
    // into the page cache for both.
    const std::string ourOut = home.Path() + "/list.txt", theirOut = home.Path() + "/sqlite3.txt";
    if (Run(list, ourOut.c_str()).wall < 0 || Run(tool, theirOut.c_str()).wall < 0) {
        std::fprintf(stderr, "listing failed (is sqlite3 installed? scripts/deps.sh)\n");
        return 1;
    }
    if (!SameRows(Lines(ourOut), Lines(theirOut))) {
        std::fprintf(stderr, "qorw-cli and sqlite3 did not list the same 2001 rows\n");
        return 1;
    }
    Runs ours, theirs;
    if (!TakeTurns(list, tool, kListRuns, ours, theirs)) {
        std::fprintf(stderr, "listing failed\n");
        return 1;
    }
    const double ratio = ours.Wall() / theirs.Wall();
    std::printf("yardstick: archive list, 2001 of %d rows, against the sqlite3 tool (whole processes): %.2f times its "
                "time (limit %.0f: ratio %.2f); qorw-cli %.2f ms, sqlite3 %.2f ms; CPU %.2f against %.2f ms: %.2f times; "
                "median of %d runs each\n",
                kListRows, ratio, kListLimit, ratio / kListLimit, ours.Wall() * 1e3, theirs.Wall() * 1e3,
                ours.Cpu() * 1e3, theirs.Cpu() * 1e3, ours.Cpu() / theirs.Cpu(), kListRuns);

    std::remove(db.c_str());
    if (!bench::BuildSampleArchive(db, kExportRows)) {
        std::fprintf(stderr, "archive of %d rows not built\n", kExportRows);
        return 1;
    }
    Runs exported;
    for (int i = 0; i < kExportRuns; ++i) {
        if (!exported.Add(Run({cli, "archive", "export", "--home", home.Path()}))) {
            std::fprintf(stderr, "export failed\n");
            return 1;
        }
    }
    std::printf("yardstick: archive export, %d rows (whole process): %.0f ms (limit %.0f ms: ratio %.2f); CPU %.0f ms; "
                "median of %d runs\n",
                kExportRows, exported.Wall() * 1e3, kExportLimitS * 1e3, exported.Wall() / kExportLimitS,
                exported.Cpu() * 1e3, kExportRuns);
    return 0;
}
