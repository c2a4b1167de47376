// Listing and exporting the archive in the console's own process, as the archive browser does,
// at the sizes instructors reach after years of use. Prints time per operation and the peak
// memory the operation added (resident set high-water mark, reset before each run), and the
// export of 60,000 rows against its yardstick of 0.5 s (median of the runs).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "archive/ArchiveExport.h"
#include "archive/ArchiveList.h"
#include "archive/CSQLiteDatabase.h"
#include "SampleArchive.h"

using namespace qorw;

namespace {

std::string Folder() {
    static const std::string dir = [] {
        std::string tmpl = (std::filesystem::temp_directory_path() / "qorw-bench-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) std::abort();
        return tmpl + "/";
    }();
    return dir;
}

// An archive file of n rows of 10 shots each, built once per size.
std::string Archive(int n) {
    static std::map<int, std::string> made;
    if (made.count(n)) return made[n];
    const std::string path = Folder() + "Qorw-" + std::to_string(n) + ".db";
    bench::BuildSampleArchive(path, n);
    return made[n] = path;
}

void ResetPeakMemory() { std::ofstream("/proc/self/clear_refs") << "5"; }

double PeakMegabytes() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
    return 0;
}

void Report(benchmark::State& state, double baselineMb) {
    state.counters["peak_MB"] = PeakMegabytes();
    state.counters["added_MB"] = PeakMegabytes() - baselineMb;
}

constexpr int kExportYardstickRows = 60000;
constexpr double kExportLimitMs = 500;
std::vector<double> g_exportMs;  // each run of the export of kExportYardstickRows
double g_exportAddedMb = 0;

void BM_List2001Of100000(benchmark::State& state) {
    const std::string path = Archive(100000);
    ResetPeakMemory();
    const double base = PeakMegabytes();
    size_t rows = 0;
    for (auto _ : state) {
        CSQLiteDatabase db(path);  // the browser opens the file for every search
        rows = ListArchive(db).size();
    }
    if (rows != 2001) state.SkipWithError("expected 2001 rows");
    Report(state, base);
}

void BM_Export(benchmark::State& state) {
    const int n = int(state.range(0));
    const std::string path = Archive(n);
    ResetPeakMemory();
    const double base = PeakMegabytes();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        CSQLiteDatabase db(path);
        const ExportOutcome out = ExportArchive(db, Folder() + "Qor.xls");
        if (!out.ok || out.rows != n) state.SkipWithError("export failed");
        if (n == kExportYardstickRows)
            g_exportMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    Report(state, base);
    if (n == kExportYardstickRows) g_exportAddedMb = PeakMegabytes() - base;
    state.counters["file_MB"] = double(std::filesystem::file_size(Folder() + "Qor.xls")) / (1024.0 * 1024.0);
}

BENCHMARK(BM_List2001Of100000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Export)->Arg(10000)->Arg(kExportYardstickRows)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(Folder());
    if (!g_exportMs.empty()) {
        std::sort(g_exportMs.begin(), g_exportMs.end());
        const double ms = g_exportMs[g_exportMs.size() / 2];
        std::printf("yardstick: archive export, %d rows (in the console's process): %.0f ms (limit %.0f ms: ratio %.2f); "
                    "peak memory added %.1f MB; median of %zu runs\n",
                    kExportYardstickRows, ms, kExportLimitMs, ms / kExportLimitMs, g_exportAddedMb, g_exportMs.size());
    }
    return 0;
}
