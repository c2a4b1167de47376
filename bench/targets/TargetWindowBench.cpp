// The live target window's per-sample and per-shot costs on a 600 x 600 client, a sample's share
// of drawing a frame's samples together included. A sample comes every millisecond or so at most
// (the serial line carries about 575 a second for all targets); a shot is to be drawn within a
// few milliseconds of its frame.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <chrono>
#include <cmath>
#include <memory>

#include "config/Settings.h"
#include "targets/TargetWnd.h"

using namespace qorw;

namespace {

std::unique_ptr<CTargetWnd> OpenWindow(int type) {
    SetDefaultSettings(g_settings);
    g_settings.TraceLineWidth = 1;
    g_settings.TraceLenght = 100000000;  // never shortened by time: the trace stays at 2000 points
    ExerciseDescription e;
    for (int& t : e.TargetTypes) t = type;
    e.FlagShowTrace = e.FlagGunEnable = e.FlagShowPostGun = 1;
    auto w = std::make_unique<CTargetWnd>(0, e);
    w->show();
    w->resize(600, 600 + WorkspaceWindow::kCaptionHeight);
    return w;
}

double SecondsPerIteration(std::chrono::steady_clock::time_point start, const benchmark::State& state) {
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    return state.iterations() ? spent.count() / double(state.iterations()) : 0;
}

void BM_ShowAimPointFullTrace(benchmark::State& state) {
    auto w = OpenWindow(kTargetChest);
    int i = 0;
    // The samples wait for the screen's frame and are drawn together: with one target the line
    // brings about six a frame. A read-out draws what waits, as the frame's tick does.
    const auto sample = [&] {
        const double a = ++i * 0.01;
        w->ShowAimPoint(true, 0, 60 * std::cos(a), 60 * std::sin(a * 1.7));
        if (i % 6 == 0) benchmark::DoNotOptimize(w->TraceLength(0));
    };
    for (int n = 0; n < 2100; ++n) sample();
    if (w->TraceLength(0) != 1999) state.SkipWithError("trace not full");
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) sample();
    state.counters["trace_points"] = w->TraceLength(0) + 1;
    // Share of the 1 ms a sample may take at 1000 samples a second.
    state.counters["ratio_to_1ms"] = SecondsPerIteration(start, state) / 1e-3;
}
BENCHMARK(BM_ShowAimPointFullTrace)->Unit(benchmark::kMicrosecond);

void BM_RedrawAll100Shots(benchmark::State& state) {
    auto w = OpenWindow(kTargetSport);
    for (int n = 0; n < 100; ++n) {
        for (int s = 0; s < 200; ++s) w->ShowAimPoint(true, 0, n % 10 * 15 - 70 + s * 0.05, n / 10 * 15 - 70);
        w->AddShot(n % 10 * 15 - 70, n / 10 * 15 - 70, 0);
    }
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) w->RedrawAll(true);
    state.counters["shots_drawn"] = w->ShotCount(0);
    // Share of a 5 ms budget for drawing a shot.
    state.counters["ratio_to_5ms"] = SecondsPerIteration(start, state) / 5e-3;
}
BENCHMARK(BM_RedrawAll100Shots)->Unit(benchmark::kMicrosecond);

// One shot registered and drawn at once, as the shooter thread does it: the face again, the
// shots so far (at most ten here), the path to the shot and the trigger jerk, per face.
void BM_AddShotAndDraw(benchmark::State& state) {
    auto w = OpenWindow(int(state.range(0)));
    int n = 0;
    double spent = 0;
    for (auto _ : state) {
        if (n % 10 == 0) {
            state.PauseTiming();
            w->ClearSeries();
            state.ResumeTiming();
        }
        for (int s = 0; s < 50; ++s) w->ShowAimPoint(true, 0, n % 10 * 15 - 70 + s * 0.1, 20);
        const auto start = std::chrono::steady_clock::now();
        w->AddShotAndDraw(n % 10 * 15 - 70, 20);
        spent += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++n;
    }
    // Share of the 2 ms in which a shot is to be scored, stored and drawn.
    state.counters["shot_ratio_to_2ms"] = n ? spent / n / 2e-3 : 0;
}
BENCHMARK(BM_AddShotAndDraw)->Arg(kTargetChest)->Arg(kTargetSport)->Arg(kTargetNo8Large)->Arg(kTargetNo8)
    ->ArgName("type")->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
