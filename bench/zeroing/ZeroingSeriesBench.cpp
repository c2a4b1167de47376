// A zeroing series of the real dialog with its real windows (offscreen) against the simulated
// unit answering at the wire's speed, a synthetic shooter firing now and then: the CPU time the
// console spends on it (the GUI thread that runs the series, and the reader), per second of
// series, with its ratio to the one-target yardstick of 0.03 of a core; and the samples taken.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/SeriesSupport.h"
#include "link/LinkSetup.h"
#include "link/LinkState.h"
#include "link/Reader.h"
#include "platform/KeyState.h"
#include "platform/Ticks.h"
#include "sim/TrainerSim.h"
#include "support/BenchHome.h"
#include "support/Wire.h"
#include "zeroing/DialogPreShoot.h"

namespace {

using namespace qorw;
using bench::kWirePollsPerSecond;
using bench::ThreadCpuMs;

// The measured span begins only once the reader runs and the dialog reports a series, not at the
// click; 5000 ms gives a divisor of about 5 s and prints as "5 s".
constexpr uint32_t kSeriesMs = 5000;
constexpr double kYardstick = 0.03;  // of one core, for one target

// One entry per repetition that got past its set-up, so main can print medians over all runs; a
// skipped run returns before pushing.
std::vector<double> g_shares, g_wireRatios;  // of each repetition

void ZeroingSeries(benchmark::State& state) {
    const bench::BenchHome home;
    if (!home.Ok()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    // Only the first of the five positions has a target, matching the one-target yardstick.
    sim::SimConfig config;
    config.pace = true;
    config.targets = {true, false, false, false, false};
    sim::TrainerSim trainer(config, std::make_unique<sim::SyntheticShooters>(config.kind, config.targets));
    std::string error;
    // The simulator serves a pseudo-terminal at Ports/COM3 in the benchmark's own folder, the port
    // the console opens; its error text becomes the skip message.
    if (!trainer.StartOnPty(home.Path() + "/Ports/COM3", &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const bench::QuietConsole console;  // the unit on COM3, no sound
    // Any non-zero result from DetectTargets is reported as no answer.
    if (DetectTargets() != 0) state.SkipWithError("the simulator did not answer");

    QWidget workspace;
    workspace.resize(1200, 800);
    workspace.show();
    CDialogPreShoot dialog(&workspace, nullptr);
    dialog.show();
    QPushButton* centre = nullptr;
    // Of several buttons with this accessible name, the last one found is kept.
    for (QPushButton* b : dialog.findChildren<QPushButton*>())
        if (b->accessibleName() == QStringLiteral("Центр мишени")) centre = b;

    // Declared outside the loop, so the counters carry the last iteration's figures; Iterations(1)
    // makes that the only one.
    double guiMsPerS = 0, readerMsPerS = 0, samplesPerS = 0;
    int shots = 0;
    for (auto _ : state) {
        double cpuStart = 0;
        uint32_t start = 0;
        ReaderFigures before{};
        bool measuring = false;
        QTimer watch;
        // Each 1 ms tick does one step: first wait for reader and series, then take the start
        // readings; after 5 s compute the figures and press Space; on the following tick release
        // Space and stop the watch.
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (!measuring) {
                if (!g_readerRunning || !dialog.SeriesRunning()) return;
                measuring = true;
                cpuStart = ThreadCpuMs();
                start = SteadyTicks();
                before = ReaderStatistics();
                return;
            }
            if (keys::IsDown(Key::Space)) {
                keys::SetDown(Key::Space, false);
                watch.stop();
                return;
            }
            // SteadyTicks is unsigned 32-bit, so the difference stays right across a wrap of the
            // counter.
            if (SteadyTicks() - start < kSeriesMs) return;
            const double seconds = (SteadyTicks() - start) / 1000.0;
            guiMsPerS = (ThreadCpuMs() - cpuStart) / seconds;
            const ReaderFigures after = ReaderStatistics();
            // Reader CPU is a difference of microsecond totals; 30000 µs over 5 s gives 6 ms per
            // second.
            readerMsPerS = double(after.cpuMicroseconds - before.cpuMicroseconds) / 1000.0 / seconds;
            samplesPerS = double(after.samples - before.samples) / seconds;
            shots = dialog.SeriesShots();
            keys::SetDown(Key::Space, true);
        });
        // watch is local to the iteration and is destroyed once centre->click() returns.
        watch.start(1);
        centre->click();
    }
    dialog.close();
    trainer.Stop();

    state.counters["gui_cpu_ms_per_s"] = guiMsPerS;
    state.counters["reader_cpu_ms_per_s"] = readerMsPerS;
    state.counters["console_core_share"] = (guiMsPerS + readerMsPerS) / 1000.0;
    state.counters["ratio_to_0.03"] = (guiMsPerS + readerMsPerS) / 1000.0 / kYardstick;
    // Samples per second against the wire's 576 polls; 540 a second gives 0.9375.
    state.counters["wire_ratio"] = samplesPerS / kWirePollsPerSecond;
    state.counters["shots"] = shots;
    g_shares.push_back((guiMsPerS + readerMsPerS) / 1000.0);
    g_wireRatios.push_back(samplesPerS / kWirePollsPerSecond);
}

// One series per repetition, three repetitions, timed by the wall clock because the series is
// paced in real time.
BENCHMARK(ZeroingSeries)->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    // An overwrite flag of 0 keeps a platform already chosen in the environment.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Nothing is printed when every run was skipped; the median of three is the middle value.
    if (!g_shares.empty()) {
        const double share = bench::Median(g_shares);
        std::printf("yardstick: zeroing series, one target (real dialog offscreen, GUI thread and reader): %.3f of a "
                    "core (limit %.2f: ratio %.2f); %.3f of the wire; median of %zu series of %u s\n",
                    share, kYardstick, share / kYardstick, bench::Median(g_wireRatios), g_shares.size(), kSeriesMs / 1000);
    }
    return 0;
}
