// The archive as a technician meets it, whole processes timed: `qorw-cli archive list` on an
// archive of 100,000 rows against the sqlite3 tool listing the same 2001 newest rows (the
// yardstick: at most twice its time), and `qorw-cli archive export` of 60,000 rows (at most
// 0.5 s). Median of three runs each, printed with the ratio to its limit.
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "SampleArchive.h"
#include "support/BenchHome.h"

using namespace qorw;

namespace {

constexpr int kRuns = 3;

double ChildrenCpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_CHILDREN, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

struct Timing {
    double wall = -1, cpu = -1;  // seconds; negative when the command failed
};

// Wall time and CPU time (user + system) of one shell command.
Timing TimeCommand(const std::string& command) {
    const double cpuBefore = ChildrenCpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    const int status = std::system(command.c_str());
    Timing t;
    if (status == -1 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return t;
    t.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    t.cpu = ChildrenCpuSeconds() - cpuBefore;
    return t;
}

// The median of each figure over three runs. On a machine shared with other work the wall
// time carries the waits for a core; the CPU time does not.
Timing Median(const std::string& command) {
    std::vector<double> walls, cpus;
    for (int i = 0; i < kRuns; ++i) {
        const Timing t = TimeCommand(command);
        if (t.wall < 0) return t;
        walls.push_back(t.wall);
        cpus.push_back(t.cpu);
    }
    std::sort(walls.begin(), walls.end());
    std::sort(cpus.begin(), cpus.end());
    return {walls[kRuns / 2], cpus[kRuns / 2]};
}

std::string Quote(const std::string& s) { return "'" + s + "'"; }

}  // namespace

int main() {
    const std::string cli = std::string(QORW_BIN_DIR) + "/qorw-cli";
    bench::BenchHome home;
    if (!home.Ok()) return 1;
    const std::string db = home.Path() + "/Qorw.db";

    if (!bench::BuildSampleArchive(db, 100000)) {
        std::fprintf(stderr, "archive of 100000 rows not built\n");
        return 1;
    }
    const std::string list = cli + " archive list --home " + Quote(home.Path()) + " >/dev/null";
    const std::string tool = "sqlite3 " + Quote(db) + " 'SELECT * FROM Shooters ORDER BY Code DESC LIMIT 2001;' >/dev/null";
    Median(list);  // the file in the page cache for both
    const Timing ours = Median(list), theirs = Median(tool);
    if (ours.wall < 0 || theirs.wall < 0) {
        std::fprintf(stderr, "listing failed (is sqlite3 installed? scripts/deps.sh)\n");
        return 1;
    }
    std::printf("archive list, 2001 of 100000 rows: qorw-cli %.1f ms, sqlite3 %.1f ms: ratio %.2f (limit 2, %.2f of it); "
                "CPU %.1f ms against %.1f ms: ratio %.2f\n",
                ours.wall * 1e3, theirs.wall * 1e3, ours.wall / theirs.wall, ours.wall / theirs.wall / 2.0, ours.cpu * 1e3,
                theirs.cpu * 1e3, ours.cpu / theirs.cpu);

    std::remove(db.c_str());
    if (!bench::BuildSampleArchive(db, 60000)) {
        std::fprintf(stderr, "archive of 60000 rows not built\n");
        return 1;
    }
    const Timing exported = Median(cli + " archive export --home " + Quote(home.Path()) + " >/dev/null");
    if (exported.wall < 0) {
        std::fprintf(stderr, "export failed\n");
        return 1;
    }
    std::printf("archive export, 60000 rows: qorw-cli %.0f ms (limit 500 ms, %.2f of it); CPU %.0f ms (%.2f of it)\n",
                exported.wall * 1e3, exported.wall / 0.5, exported.cpu * 1e3, exported.cpu / 0.5);
    return 0;
}
