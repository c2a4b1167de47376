// Opening the archive browser on 100,000 results: from the window's creation to its grid filled
// with the newest 2001 rows and painted. The yardstick is twice a bare SQLite query of the same
// 2001 rows plus the window's own start (the same browser handed the rows without the archive).
// Also printed: the browser's listing alone, and the longest time the GUI thread could not
// respond while the browser opened. The four measurements take turns in each round, so that
// other work on the machine weighs on the figure and on its limit alike; medians of the rounds.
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

#include "archive/CSQLiteDatabase.h"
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
constexpr int kRuns = 11;

bench::BenchHome* g_home = nullptr;
double g_bareMs = 0, g_listingMs = 0, g_startMs = 0, g_openMs = 0, g_stallMs = 0;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

std::string Full() { return g_home->Path() + "/full/"; }
std::string Empty() { return g_home->Path() + "/empty/"; }

// The same rows the browser lists, read whole by SQLite and nothing else.
double BareQuery2001() {
    const auto start = Clock::now();
    sqlite3* db = nullptr;
    sqlite3_open_v2((Full() + "Qorw.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "SELECT * FROM Shooters ORDER BY Code DESC LIMIT 2001;", -1, &stmt, nullptr);
    int rows = 0;
    size_t bytes = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        ++rows;
        for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
            sqlite3_column_text(stmt, c);
            bytes += size_t(sqlite3_column_bytes(stmt, c));
        }
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    benchmark::DoNotOptimize(bytes);
    if (rows != 2001) std::fprintf(stderr, "bare query: %d rows\n", rows);
    return Ms(Clock::now() - start);
}

// The browser's own listing of the same rows, without the window: what its worker thread does.
double ListingAlone() {
    const auto start = Clock::now();
    CSQLiteDatabase db(Full() + "Qorw.db");
    if (ListArchive(db).size() != 2001) std::fprintf(stderr, "listing: not 2001 rows\n");
    return Ms(Clock::now() - start);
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

// Each round: the bare query, the listing alone, the window's own start (the browser on an
// empty archive, handed the 2001 rows ready-made and painted with them in view: everything but
// reading the archive), and the browser opened on the full archive.
void BM_BrowserOn100000(benchmark::State& state) {
    std::vector<CGridModel::Row> given;
    {
        CSQLiteDatabase db(Full() + "Qorw.db");
        for (ArchiveCells& cells : ListArchive(db)) given.emplace_back(cells.begin(), cells.end());
    }
    std::vector<double> bare, listing, start, open, stall;
    for (auto _ : state) {
        bare.push_back(BareQuery2001());
        listing.push_back(ListingAlone());
        start.push_back(OpenBrowser(Empty(), 2001, &given).first);
        const auto [spent, gap] = OpenBrowser(Full(), 2001);
        open.push_back(spent);
        stall.push_back(gap);
    }
    g_bareMs = Median(bare);
    g_listingMs = Median(listing);
    g_startMs = Median(start);
    g_openMs = Median(open);
    g_stallMs = Median(stall);
    state.counters["bare_query_ms"] = g_bareMs;
    state.counters["listing_ms"] = g_listingMs;
    state.counters["window_start_ms"] = g_startMs;
    state.counters["open_ms"] = g_openMs;
    state.counters["gui_stall_ms"] = g_stallMs;
}

BENCHMARK(BM_BrowserOn100000)->Unit(benchmark::kMillisecond)->Iterations(kRuns);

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
    std::printf("yardstick: archive browser opened on %d rows, grid filled and painted: %.1f ms (limit 2 x %.1f ms "
                "bare query + %.1f ms window's own start = %.1f ms: ratio %.2f); its listing alone %.1f ms; longest "
                "GUI stall %.1f ms; median of %d rounds\n",
                kArchiveRows, g_openMs, g_bareMs, g_startMs, limit, limit > 0 ? g_openMs / limit : 0, g_listingMs,
                g_stallMs, kRuns);
    return 0;
}
