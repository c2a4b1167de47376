// Opening the archive browser on 100,000 results: from the window's creation to its grid filled
// with the newest 2001 rows and painted. The yardstick is twice a bare SQLite query of the same
// 2001 rows plus the window's own start (the same browser handed the rows without the archive).
// Also printed: the browser's listing alone, and the longest time the GUI thread could not
// respond while the browser opened.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "archive/ArchiveDialog.h"
#include "archive/ArchiveList.h"
#include "config/ProgramFolder.h"
#include "SampleArchive.h"
#include "support/BenchHome.h"
#include "ui/GridWidget.h"

using namespace qorw;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kArchiveRows = 100000;
constexpr int kRuns = 7;

bench::BenchHome* g_home = nullptr;
double g_bareMs = 0, g_startMs = 0, g_openMs = 0, g_stallMs = 0;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

std::string Full() { return g_home->Path() + "/full/"; }
std::string Empty() { return g_home->Path() + "/empty/"; }

// The same rows the browser lists, read whole by SQLite and nothing else.
void BM_BareQuery2001(benchmark::State& state) {
    std::vector<double> runs;
    size_t bytes = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        sqlite3* db = nullptr;
        sqlite3_open_v2((Full() + "Qorw.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, "SELECT * FROM Shooters ORDER BY Code DESC LIMIT 2001;", -1, &stmt, nullptr);
        int rows = 0;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            ++rows;
            for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
                sqlite3_column_text(stmt, c);
                bytes += size_t(sqlite3_column_bytes(stmt, c));
            }
        }
        sqlite3_finalize(stmt);
        sqlite3_close(db);
        runs.push_back(Ms(Clock::now() - start));
        if (rows != 2001) state.SkipWithError("expected 2001 rows");
    }
    benchmark::DoNotOptimize(bytes);
    g_bareMs = Median(runs);
    state.counters["median_ms"] = g_bareMs;
}

// The browser's own listing of the same rows, without the window: what its worker thread does.
void BM_ListingAlone(benchmark::State& state) {
    std::vector<double> runs;
    for (auto _ : state) {
        const auto start = Clock::now();
        CSQLiteDatabase db(Full() + "Qorw.db");
        if (ListArchive(db).size() != 2001) state.SkipWithError("expected 2001 rows");
        runs.push_back(Ms(Clock::now() - start));
    }
    state.counters["median_ms"] = Median(runs);
}

// Creates the browser on the program folder's archive, lets the application's event loop run
// until the grid is filled, gives it `rows` when there are any (the rows the fill would bring,
// without the archive), and paints it. Returns the time taken and the longest gap between two
// beats of a 5 ms timer on the GUI thread meanwhile: how long the window could not respond.
std::pair<double, double> OpenBrowser(const std::string& folder, int expectedRows,
                                      const std::vector<CGridModel::Row>* rows = nullptr) {
    SetProgramFolder(folder);
    double longestGap = 0;
    auto last = Clock::now();
    QTimer beat;
    QObject::connect(&beat, &QTimer::timeout, [&] {
        const auto now = Clock::now();
        longestGap = std::max(longestGap, Ms(now - last));
        last = now;
    });
    beat.start(5);
    const auto start = Clock::now();
    last = start;
    auto dialog = std::make_unique<CDialogArchive1>(nullptr, nullptr);
    QEventLoop loop;
    QObject::connect(dialog.get(), &CDialogArchive1::FillFinished, &loop, &QEventLoop::quit);
    dialog->show();
    if (dialog->Busy()) loop.exec();
    if (rows) {
        dialog->Grid().SetRows(*rows);
        dialog->Grid().SelectRow(0);
    }
    dialog->grab();  // the first picture, with the rows in view
    const double spent = Ms(Clock::now() - start);
    beat.stop();
    longestGap = std::max(longestGap, Ms(Clock::now() - last));
    if (dialog->Grid().Model().rowCount() != expectedRows) std::fprintf(stderr, "unexpected row count\n");
    return {spent, longestGap};
}

// The window's own start: the browser on an empty archive, handed the 2001 rows ready-made and
// painted with them in view. Everything but reading the archive.
void BM_BrowserStartWithRowsGiven(benchmark::State& state) {
    std::vector<CGridModel::Row> rows;
    {
        CSQLiteDatabase db(Full() + "Qorw.db");
        for (ArchiveCells& cells : ListArchive(db)) rows.emplace_back(cells.begin(), cells.end());
    }
    std::vector<double> runs;
    for (auto _ : state) runs.push_back(OpenBrowser(Empty(), 2001, &rows).first);
    g_startMs = Median(runs);
    state.counters["median_ms"] = g_startMs;
}

void BM_BrowserOpensOn100000(benchmark::State& state) {
    std::vector<double> runs, stalls;
    for (auto _ : state) {
        const auto [spent, stall] = OpenBrowser(Full(), 2001);
        runs.push_back(spent);
        stalls.push_back(stall);
    }
    g_openMs = Median(runs);
    g_stallMs = Median(stalls);
    state.counters["median_ms"] = g_openMs;
    state.counters["gui_stall_ms"] = g_stallMs;
}

BENCHMARK(BM_BareQuery2001)->Unit(benchmark::kMillisecond)->Iterations(kRuns);
BENCHMARK(BM_ListingAlone)->Unit(benchmark::kMillisecond)->Iterations(kRuns);
BENCHMARK(BM_BrowserStartWithRowsGiven)->Unit(benchmark::kMillisecond)->Iterations(kRuns);
BENCHMARK(BM_BrowserOpensOn100000)->Unit(benchmark::kMillisecond)->Iterations(kRuns);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::BenchHome home;
    if (!home.Ok()) return 1;
    g_home = &home;
    std::filesystem::create_directories(Full());
    std::filesystem::create_directories(Empty());
    if (!bench::BuildSampleArchive(Full() + "Qorw.db", kArchiveRows)) return 1;

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const double limit = 2 * g_bareMs + g_startMs;
    std::printf("browser on %d rows: %.1f ms (median of %d); bare query %.1f ms, window's own start %.1f ms; "
                "limit 2 x %.1f + %.1f = %.1f ms; ratio %.2f; longest GUI stall %.1f ms\n",
                kArchiveRows, g_openMs, kRuns, g_bareMs, g_startMs, g_bareMs, g_startMs, limit,
                limit > 0 ? g_openMs / limit : 0, g_stallMs);
    return 0;
}
