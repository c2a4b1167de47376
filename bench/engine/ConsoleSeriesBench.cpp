// The console's cost during a live series, measured on the real thing: the main frame with its
// target and statistics windows (offscreen, 1280 x 1024), run control's watch loop, the reader
// and one shooter thread per target, against a simulated unit in this process that answers at
// the wire's speed.
//
// Two parts. The cost: series of five targets and of one with the simulator's own synthetic
// shooters (a shot every 3 to 6 s, as `qorw-sim` gives them): the console's CPU time per second
// (median of three series; the simulator's thread taken out), the GUI thread's share, and the
// samples a second against the wire and against the ceiling the reader's 1 ms pause per pass
// allows. The delay: five-target series with a shot per target every 200 ms, from a shot frame
// leaving the simulator to the shot scored, drawn and stored (median and 99th percentile of
// every shot of three series).
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <QApplication>
#include <QTimer>
#include <array>
#include <atomic>
#include <functional>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "SeriesSupport.h"
#include "config/ExerciseFile.h"
#include "config/MainFrame.h"
#include "config/Settings.h"
#include "config/TotalShots.h"
#include "engine/Exercise.h"
#include "link/LinkSetup.h"
#include "link/LinkState.h"
#include "link/Reader.h"
#include "platform/MessageSink.h"
#include "platform/Ticks.h"
#include "sim/TrainerSim.h"
#include "support/BenchHome.h"
#include "targets/TargetType.h"
#include "ui/FontMapping.h"
#include "zeroing/Zeroing.h"

namespace {

using namespace qorw;
using namespace qorw::bench;

constexpr uint32_t kShotPeriodMs = 200;  // per target in the delay series; the 80 ms re-arm timer allows it
constexpr uint32_t kCostSeriesS = 12;
constexpr uint32_t kDelaySeriesS = 18;   // 85 shots a target: the exercise allows 100
constexpr int kSeries = 3;
constexpr uint32_t kWarmUpMs = 1000;  // the series' start (sounds, drain, first full drawings)
constexpr double kCpuLimit[2] = {0.03, 0.10};  // one target, five targets
constexpr double kDelayLimitMs = 2.0;

// Stamps each shot the console records: the total-shots counter grows right after a shot is
// scored, drawn and stored. Polls every 100 us; its own CPU time is kept apart.
class ShotStamper {
public:
    ShotStamper() {
        stamps_.reserve(20000);
        thread_ = std::thread([this] { Loop(); });
    }
    ~ShotStamper() {
        stop_ = true;
        thread_.join();
    }
    std::vector<double> Stamps() {
        std::lock_guard lock(mutex_);
        return stamps_;
    }
    double CpuMs() const { return cpuMs_; }
    static constexpr double kResolutionMs = 0.1;

private:
    void Loop() {
        int64_t seen = g_totalShots.load();
        timespec next{};
        clock_gettime(CLOCK_MONOTONIC, &next);
        while (!stop_) {
            next.tv_nsec += 100000;
            if (next.tv_nsec >= 1000000000L) {
                next.tv_nsec -= 1000000000L;
                ++next.tv_sec;
            }
            clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr);
            const int64_t now = g_totalShots.load();
            if (now != seen) {
                const double at = SteadyMs(Clock::now());
                std::lock_guard lock(mutex_);
                for (int64_t i = seen; i < now && stamps_.size() < stamps_.capacity(); ++i) stamps_.push_back(at);
                seen = now;
            }
            cpuMs_ = ThreadCpuMs();
        }
    }
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<double> cpuMs_{0};
    std::mutex mutex_;
    std::vector<double> stamps_;
};

struct SeriesFigures {
    double cpu = 0;          // of a core, the whole console
    double gui = 0;          // of a core, the GUI thread
    double samplesPerS = 0;  // through the reader
    ThreadCpuSplit threads;  // of a core each
};

// Time and CPU at one moment of a series: of the process, of the GUI thread (the caller), and
// of the threads that are not the console's.
struct Reading {
    double wallMs = 0, processMs = 0, guiMs = 0, othersMs = 0;
    uint64_t samples = 0;
    ThreadCpuSplit threads;
};

using OthersCpu = std::function<double()>;

Reading Read(const OthersCpu& others) {
    return Reading{SteadyMs(Clock::now()), ProcessCpuMs(), ThreadCpuMs(), others(), ReaderStatistics().samples,
                   ThreadCpuByPart()};
}

// One series of the exercise the frame has loaded, measured from its first second to half a
// second before its time limit.
SeriesFigures RunSeries(CMainFrame& frame, const OthersCpu& others, uint32_t seconds) {
    Reading from, to;
    QTimer first, last;
    first.setSingleShot(true);
    last.setSingleShot(true);
    QObject::connect(&first, &QTimer::timeout, [&] { from = Read(others); });
    QObject::connect(&last, &QTimer::timeout, [&] { to = Read(others); });
    first.start(int(kWarmUpMs));
    last.start(int(seconds * 1000 - 500));
    frame.Exercise()->Start(RunOptions{.singleSeries = true});
    const double wall = to.wallMs - from.wallMs;
    SeriesFigures f;
    if (wall <= 0) return f;
    f.cpu = ((to.processMs - from.processMs) - (to.othersMs - from.othersMs)) / wall;
    f.gui = (to.guiMs - from.guiMs) / wall;
    f.samplesPerS = double(to.samples - from.samples) * 1000.0 / wall;
    const ThreadCpuSplit spent = to.threads - from.threads;
    f.threads = {spent.gui / wall, spent.reader / wall, spent.shooters / wall, spent.rest / wall};
    return f;
}

// A simulated unit with `targets` targets on COM3, detected, and the console's main frame with
// an exercise of that many targets ("Пять стрелков", or its first target) loaded.
class Range {
public:
    Range(const std::string& folder, int targets, uint32_t seconds, std::unique_ptr<sim::ReadingSource> source,
          const std::string& name)
        : folder_(folder) {
        config_.pace = true;
        config_.logPath = folder + "/sim-" + name + ".log";
        config_.targets = {};
        for (int t = 0; t < targets; ++t) config_.targets[size_t(t)] = true;
        auto metered = std::make_unique<MeteredSource>(std::move(source));
        source_ = metered.get();
        trainer_ = std::make_unique<sim::TrainerSim>(config_, std::move(metered));
        std::string error;
        if (!trainer_->StartOnPty(folder + "/Ports/COM3", &error)) {
            std::fprintf(stderr, "console_bench: %s\n", error.c_str());
            return;
        }
        if (DetectTargets() != 0) {
            std::fprintf(stderr, "console_bench: the simulator did not answer\n");
            return;
        }
        ExerciseDescription e;
        ResetExerciseDescription(e, true);
        const int types[5] = {kTargetSport, kTargetSport, kTargetChest, kTargetNo8, kTargetNo8Large};
        for (int t = 0; t < targets; ++t) e.TargetTypes[t] = types[t];
        e.Time = int(seconds);
        e.NumShoots = 100;
        e.FlagShowTrace = e.FlagShowPostGun = e.FlagGunEnable = 1;
        const std::string file = folder + "/Exercises/" + name + ".exc";
        std::string path;
        WriteExerciseFile(file, e, ExerciseWindows{}, path);
        g_settings.LastExerciseName = file;
        frame_.setGeometry(0, 0, 1280, 1024);
        frame_.show();
        frame_.OpenAtStartup();
        ok_ = frame_.Exercise() && frame_.Exercise()->TargetsInUse() == targets;
        if (!ok_) std::fprintf(stderr, "console_bench: the exercise did not load\n");
    }
    ~Range() {
        if (frame_.Exercise()) frame_.Exercise()->Close();
        trainer_->Stop();
    }
    bool Ok() const { return ok_; }
    CMainFrame& Frame() { return frame_; }
    MeteredSource& Source() { return *source_; }
    const std::string& Log() const { return config_.logPath; }

private:
    std::string folder_;
    sim::SimConfig config_;
    MeteredSource* source_ = nullptr;
    std::unique_ptr<sim::TrainerSim> trainer_;
    CMainFrame frame_;
    bool ok_ = false;
};

// What threads that do nothing but pause 1 ms a pass cost on this machine, of a core, as many as
// the console's GUI thread, reader and shooter threads: on a virtual machine their wake-ups alone
// come near the yardstick, which is why only the reader pauses so and the others sleep until
// there is work.
double PauseFloor(int threads) {
    std::atomic<bool> stop{false};
    std::vector<std::thread> pausing;
    const double before = ProcessCpuMs();
    const double start = SteadyMs(Clock::now());
    for (int i = 0; i < threads; ++i)
        pausing.emplace_back([&stop] {
            while (!stop) SleepMs(1);
        });
    SleepMs(3000);
    stop = true;
    for (std::thread& t : pausing) t.join();
    return (ProcessCpuMs() - before) / (SteadyMs(Clock::now()) - start);
}

struct Cost {
    int targets;
    std::vector<SeriesFigures> series;
    double floor = 0;  // PauseFloor of the console's threads
    double Median(double SeriesFigures::*field) const {
        std::vector<double> v;
        for (const SeriesFigures& s : series) v.push_back(s.*field);
        return bench::Median(v);
    }
    double Median(ThreadCpuSplit SeriesFigures::*split, double ThreadCpuSplit::*field) const {
        std::vector<double> v;
        for (const SeriesFigures& s : series) v.push_back(s.*split.*field);
        return bench::Median(v);
    }
};

Cost MeasureCost(const std::string& folder, int targets) {
    Cost cost{targets, {}, PauseFloor(targets + 2)};
    std::array<bool, 5> present{};
    for (int t = 0; t < targets; ++t) present[size_t(t)] = true;
    Range range(folder, targets, kCostSeriesS,
                std::make_unique<sim::SyntheticShooters>(sim::UnitKind::basic, present),
                "cost-" + std::to_string(targets));
    if (!range.Ok()) return cost;
    const OthersCpu simulator = [&range] { return range.Source().CpuMs(); };
    for (int i = 0; i < kSeries; ++i) cost.series.push_back(RunSeries(range.Frame(), simulator, kCostSeriesS));
    return cost;
}

// Delays of every shot of the series, and the shots stamped.
int MeasureDelays(const std::string& folder, std::vector<double>& delays) {
    auto owned = std::make_unique<ShootingSource>(kTargetCount, kShotPeriodMs);
    ShootingSource* source = owned.get();
    Range range(folder, kTargetCount, kDelaySeriesS, std::move(owned), "delay");
    if (!range.Ok()) return 0;
    ShotStamper stamper;
    const OthersCpu others = [&] { return range.Source().CpuMs() + stamper.CpuMs(); };
    source->firing_ = true;
    for (int i = 0; i < kSeries; ++i) RunSeries(range.Frame(), others, kDelaySeriesS);
    source->firing_ = false;
    std::vector<double> frames = ShotFrames(range.Log());
    for (double& f : frames) f += source->SimStart();
    const std::vector<double> stamps = stamper.Stamps();
    AddDelays(frames, stamps, delays);
    return int(stamps.size());
}

void ConsoleSeries(benchmark::State& state) {
    const BenchHome home;
    if (!home.Ok()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    std::filesystem::create_directories(home.Path() + "/Exercises");
    const QuietConsole console;
    g_settings.AutoLoadExercise = 1;
    ResetExerciseDescription(g_workingDescription, true);

    std::vector<Cost> costs;
    std::vector<double> delays;
    int stamped = 0;
    for (auto _ : state) {
        costs = {MeasureCost(home.Path(), 5), MeasureCost(home.Path(), 1)};
        stamped = MeasureDelays(home.Path(), delays);
    }

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const double delayP99 = Percentile(delays, 0.99);
    std::printf("\nThe console in a live series: real windows offscreen 1280 x 1024, run control, the reader "
                "against a paced simulator; aim traces kept %u ms before each shot%s\n",
                unsigned(g_settings.TraceKeepBefore), g_settings.TraceKeepBefore ? "" : " (none kept)");
    for (const Cost& c : costs) {
        const std::string n = std::to_string(c.targets);
        const double cpu = c.Median(&SeriesFigures::cpu);
        const double samples = c.Median(&SeriesFigures::samplesPerS);
        const double limit = kCpuLimit[c.targets == 5 ? 1 : 0];
        state.counters["cpu_" + n] = cpu;
        state.counters["ceiling_ratio_" + n] = samples / CeilingPollsPerSecond(c.targets);
        std::printf("yardstick: console CPU, %d target%s: %.3f of a core (limit %.2f: ratio %.2f); GUI thread %.3f; "
                    "series of %u s with the simulator's shooters:",
                    c.targets, c.targets == 1 ? "" : "s", cpu, limit, cpu / limit, c.Median(&SeriesFigures::gui),
                    kCostSeriesS);
        for (const SeriesFigures& s : c.series) std::printf(" %.3f", s.cpu);
        std::printf("\n  by thread: GUI %.3f, reader %.3f, shooter threads %.3f together",
                    c.Median(&SeriesFigures::threads, &ThreadCpuSplit::gui),
                    c.Median(&SeriesFigures::threads, &ThreadCpuSplit::reader),
                    c.Median(&SeriesFigures::threads, &ThreadCpuSplit::shooters));
        std::printf("\n  beside it: %d threads that only pause 1 ms a pass (of the console's as many, only the reader "
                    "does) take %.3f of a core here\n",
                    c.targets + 2, c.floor);
        std::printf("  link in those series: %.1f samples/s, %.3f of the wire (%.0f polls/s), %.3f of the ceiling "
                    "%.1f/s that %d x %.3f ms on the wire and the 1 ms pause a pass allow\n",
                    samples, samples / kWirePollsPerSecond, kWirePollsPerSecond, samples / CeilingPollsPerSecond(c.targets),
                    CeilingPollsPerSecond(c.targets), c.targets, kWireMsPerPoll);
    }
    state.counters["shots"] = double(delays.size());
    state.counters["delay_median_ms"] = Percentile(delays, 0.5);
    state.counters["delay_p99_ms"] = delayP99;
    std::printf("yardstick: shot frame to shot scored, drawn and stored, p99: %.2f ms (limit %.1f: ratio %.2f); "
                "median %.2f ms; %zu shots of %d stamped, 5 targets, a shot each every %u ms, %d series of %u s\n",
                delayP99, kDelayLimitMs, delayP99 / kDelayLimitMs, Percentile(delays, 0.5), delays.size(), stamped,
                kShotPeriodMs, kSeries, kDelaySeriesS);
    std::printf("  not counted: the %.3f ms the frame's 9 bytes spend on the wire before (the paced simulator hands "
                "a frame over when its last byte would have arrived); stamped every %.1f ms\n",
                9 * kWireMsPerPoll / 10, ShotStamper::kResolutionMs);
    std::printf("  peak memory %.1f MB\n\n", usage.ru_maxrss / 1024.0);
}

BENCHMARK(ConsoleSeries)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    // Headless, as the unattended console runs.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    const std::string runtime = (std::filesystem::temp_directory_path() / "qorw-bench-xdg").string();
    std::filesystem::create_directories(runtime);
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace);
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) qputenv("XDG_RUNTIME_DIR", runtime.c_str());
    QApplication app(argc, argv);
    InstallFontSubstitutions();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
