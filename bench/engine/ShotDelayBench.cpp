// A five-target series against the simulated unit answering at the wire's speed: the delay from
// a shot frame leaving the simulator to the shot being recorded (median and 99th percentile),
// the CPU time of each shooter thread per second, the allocations the shooter threads make once
// their loops run, and the link throughput as a ratio of what 57600 baud carries.
#include <benchmark/benchmark.h>
#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "config/ProgramFolder.h"
#include "config/Settings.h"
#include "engine/LevelScale.h"
#include "engine/ShooterThread.h"
#include "link/LinkSetup.h"
#include "link/LinkState.h"
#include "link/Reader.h"
#include "platform/Sound.h"
#include "platform/Ticks.h"
#include "sim/TrainerSim.h"
#include "targets/Scoring.h"
#include "targets/StatisticView.h"
#include "targets/TargetType.h"
#include "targets/TargetView.h"
#include "zeroing/Zeroing.h"
#include "SeriesSupport.h"
#include "support/AllocationCount.h"
#include "support/BenchHome.h"


namespace {

using namespace qorw;
using namespace qorw::bench;

constexpr uint32_t kSeriesMs = 10000;
constexpr uint32_t kShotPeriodMs = 400;  // per target, staggered; above the 300 ms re-arm

// A target view that draws nothing and allocates nothing: it stamps recorded shots and finds
// its shooter thread's CPU clock.
class StampingView : public TargetView {
public:
    void ShowAimPoint(bool, int, double, double) override {
        // The allocations counted are those of the shooter threads after their first aim point.
        if (!test::CountingAllocationsOnThisThread()) {
            pthread_getcpuclockid(pthread_self(), &cpuClock_);
            hasClock_ = true;
            test::CountAllocationsOnThisThread(true);
        }
    }
    void EraseAimTrace(int) override {}
    void SetEdgeArrow(int, bool, int) override {}
    void AddShotAndDraw(double, double) override { Stamp(); }
    void AddShot(double, double, int) override { Stamp(); }
    int ScoreShot(double x, double y) override { return qorw::ScoreShot(kTargetSport, x, y, 2.5); }
    void RedrawAll(bool) override {}
    void DrawShots() override {}
    void DrawShotsOf(int, int) override {}
    void ClearSeries() override {}
    void ResetTarget() override {}
    void SetActiveState(unsigned, bool) override {}
    void DrawCalibrationMark(int) override {}
    void Invalidate() override {}

    void Reserve() { stamps_.reserve(1000); }
    std::vector<double> Stamps() {
        std::lock_guard lock(mutex_);
        return stamps_;
    }
    double CpuMs() const {
        if (!hasClock_) return 0;
        timespec ts{};
        clock_gettime(cpuClock_, &ts);
        return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
    }

private:
    void Stamp() {
        const double now = SteadyMs(Clock::now());
        std::lock_guard lock(mutex_);
        if (stamps_.size() < stamps_.capacity()) stamps_.push_back(now);
    }
    std::mutex mutex_;
    std::vector<double> stamps_;
    std::atomic<bool> hasClock_{false};
    clockid_t cpuClock_{};
};

class NullStatistics : public StatisticView {
public:
    void SetLinkStatus(int, int, int, const ExerciseDescription&) override {}
    void SetDisplayMode(StatisticMode) override {}
    void ShowFigures(const ShooterResult&, int) override {}
    void ShowTwoShooters(const ShooterResult&, const ShooterResult&) override {}
};

void ShotDelay(benchmark::State& state) {
    const bench::BenchHome home;
    if (!home.Ok()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string& folder = home.Path();
    sim::SimConfig config;
    config.pace = true;
    config.logPath = folder + "/sim.log";
    auto sourceOwned = std::make_unique<ShootingSource>(kTargetCount, kShotPeriodMs);
    ShootingSource* source = sourceOwned.get();
    sim::TrainerSim trainer(config, std::move(sourceOwned));
    std::string error;
    if (!trainer.StartOnPty(folder + "/Ports/COM3", &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const QuietConsole console;
    g_settings.RoundGun = 1;
    if (DetectTargets() != 0) state.SkipWithError("the simulator did not answer");
    SetLevelScale(kBasicLevelScale);
    for (int t = 0; t < kTargetCount; ++t) g_pollEnabled[t] = g_linkState[t] >= kLinkBasic;
    g_linkMode = LinkMode::basic;

    ExerciseDescription exercise;
    for (int t = 0; t < kTargetCount; ++t) exercise.TargetTypes[t] = kTargetSport;
    exercise.NumShoots = kMaxShots;

    std::vector<double> delays;
    double cpuMsPerS[kTargetCount] = {};
    double samplesPerS = 0, readerCpuMsPerS = 0;
    uint64_t allocations = 0;
    for (auto _ : state) {
        StampingView views[kTargetCount];
        NullStatistics statistics[kTargetCount];
        CShooterThread threads[kTargetCount];
        ManualResetEvent commonStart;
        StartReader();
        for (int t = 0; t < kTargetCount; ++t) {
            views[t].Reserve();
            threads[t].SetUp(&views[t], &statistics[t], nullptr, exercise, t);
            threads[t].Launch(commonStart);
        }
        commonStart.Set();
        for (auto& th : threads) th.StartedEvent().Wait(1000);
        source->firing_ = true;
        const ReaderFigures before = ReaderStatistics();
        double cpuBefore[kTargetCount];
        for (int t = 0; t < kTargetCount; ++t) cpuBefore[t] = views[t].CpuMs();
        const uint32_t start = SteadyTicks();
        SleepMs(kSeriesMs);
        const double seconds = (SteadyTicks() - start) / 1000.0;
        for (int t = 0; t < kTargetCount; ++t) cpuMsPerS[t] = (views[t].CpuMs() - cpuBefore[t]) / seconds;
        const ReaderFigures after = ReaderStatistics();
        samplesPerS = double(after.samples - before.samples) / seconds;
        readerCpuMsPerS = double(after.cpuMicroseconds - before.cpuMicroseconds) / 1000.0 / seconds;
        source->firing_ = false;
        allocations = test::CountedAllocations();
        for (auto& th : threads) th.Stop();
        StopReader();

        // The k-th shot frame of a target is its k-th recorded shot: the reader acknowledges
        // each one right after the poll that saw it.
        const double simStart = source->SimStart();
        for (int t = 0; t < kTargetCount; ++t) {
            // Each recorded shot belongs to the last shot frame before it; a frame dropped by
            // the re-arm has no shot and is passed over.
            std::vector<double> frames = ShotFrames(config.logPath, t + 1);
            for (double& f : frames) f += simStart;
            AddDelays(frames, views[t].Stamps(), delays);
        }
    }
    trainer.Stop();

    double cpuTotal = 0;
    for (double c : cpuMsPerS) cpuTotal += c;
    state.counters["shots"] = double(delays.size());
    state.counters["delay_median_ms"] = Percentile(delays, 0.5);
    state.counters["delay_p99_ms"] = Percentile(delays, 0.99);
    state.counters["shooter_cpu_ms_per_s"] = cpuTotal / kTargetCount;
    state.counters["shooters_cpu_ms_per_s_all"] = cpuTotal;
    state.counters["reader_cpu_ms_per_s"] = readerCpuMsPerS;
    state.counters["wire_ratio"] = samplesPerS / kWirePollsPerSecond;
    state.counters["ceiling_ratio"] = samplesPerS / CeilingPollsPerSecond(kTargetCount);
    state.counters["loop_allocations"] = double(allocations);
    std::printf("yardstick: allocations of the five shooter loops once they run: %.0f (limit 0)\n", double(allocations));
}

BENCHMARK(ShotDelay)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
