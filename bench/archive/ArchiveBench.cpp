// Listing and exporting the archive at the sizes instructors reach after years of use.
// Prints time per operation, its share of the one-second yardstick, and the peak memory the
// operation added (resident set high-water mark, reset before each run).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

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
    // Share of the one-second yardstick per operation (below 1 is within it).
    state.counters["of_1s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate |
                                                                                 benchmark::Counter::kInvert);
}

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
        CSQLiteDatabase db(path);
        const ExportOutcome out = ExportArchive(db, Folder() + "Qor.xls");
        if (!out.ok || out.rows != n) state.SkipWithError("export failed");
    }
    Report(state, base);
    state.counters["file_MB"] = double(std::filesystem::file_size(Folder() + "Qor.xls")) / (1024.0 * 1024.0);
}

BENCHMARK(BM_List2001Of100000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Export)->Arg(10000)->Arg(60000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(Folder());
    return 0;
}
