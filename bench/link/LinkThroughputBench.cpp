// Link throughput against `qorw-sim --pace`, a unit that answers at the wire's speed: samples a
// second through the reader and the consumer, their ratio to what 57600 baud can carry (a poll
// and its reply are 10 bytes: 576 a second for all targets together) and to the ceiling that
// the wire and the reader's 1 ms pause a pass allow (at least 0.97 of it is wanted), and the
// reader thread's CPU time per second. Three runs each; the median is the figure. Beside it,
// the same line driven by a bare loop (poll byte, reply, 1 ms pause, nothing else): what this
// machine, its pseudo-terminal and the simulator allow any reader.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "config/ProgramFolder.h"
#include "config/Settings.h"
#include "link/FrameCodec.h"
#include "link/LinkSetup.h"
#include "link/LinkState.h"
#include "link/Reader.h"
#include "link/Sampling.h"
#include "platform/Ticks.h"
#include "support/BenchHome.h"
#include "support/ProcessTiming.h"
#include "support/SimProcess.h"
#include "support/Wire.h"


namespace {

using namespace qorw;
using namespace qorw::bench;

constexpr uint32_t kRunMs = 4000;
constexpr int kRuns = 3;

pid_t StartPacedUnit(const std::string& link, const std::string& kind, int targets) {
    std::string list;
    for (int t = 1; t <= targets; ++t) list += (t > 1 ? "," : "") + std::to_string(t);
    return bench::StartSimulator(link, {"--pace", "--kind", kind, "--targets", list});
}

struct BareFigures {
    double polls = 0;  // answered polls a second
    double cpu = 0;    // the loop's thread, of a core
};

// Polls the targets round and round on the device at `path` with nothing between a reply and
// the next poll but the pass's 1 ms pause, for kRunMs. Shots go unacknowledged: the unit then
// reports them again, which costs nothing here.
BareFigures BareLoop(const std::string& path, int targets, bool extended) {
    BareFigures result;
    std::thread([&] {
        UsePreciseTimers();
        const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (fd < 0) return;
        termios tio{};
        tcgetattr(fd, &tio);
        cfmakeraw(&tio);
        tcsetattr(fd, TCSANOW, &tio);
        uint64_t answered = 0;
        timespec cpu0{}, cpu1{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu0);
        const uint32_t start = SteadyTicks();
        while (SteadyTicks() - start < kRunMs) {
            for (int t = 0; t < targets; ++t) {
                tcflush(fd, TCIFLUSH);
                const uint8_t poll = uint8_t(kPollCode + t + (extended ? 1 : 0));
                if (::write(fd, &poll, 1) != 1) continue;
                uint8_t frame[kFrameSize];
                size_t got = 0;
                while (got < kFrameSize) {
                    pollfd p{fd, POLLIN, 0};
                    if (::poll(&p, 1, 25) <= 0) break;
                    const ssize_t n = ::read(fd, frame + got, kFrameSize - got);
                    if (n > 0) got += size_t(n);
                }
                if (got == kFrameSize) ++answered;
            }
            timespec due{};
            clock_gettime(CLOCK_MONOTONIC, &due);
            due.tv_nsec += 1000000;
            if (due.tv_nsec >= 1000000000) {
                due.tv_nsec -= 1000000000;
                ++due.tv_sec;
            }
            clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &due, nullptr);
        }
        const double seconds = (SteadyTicks() - start) / 1000.0;
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu1);
        ::close(fd);
        result.polls = double(answered) / seconds;
        result.cpu = ((cpu1.tv_sec - cpu0.tv_sec) + (cpu1.tv_nsec - cpu0.tv_nsec) * 1e-9) / seconds;
    }).join();
    return result;
}

void LinkThroughput(benchmark::State& state) {
    const int targets = int(state.range(0));
    const bool extended = state.range(1) != 0;
    const BenchHome home;
    if (!home.Ok()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string& folder = home.Path();
    const pid_t sim = StartPacedUnit(folder + "/Ports/COM3", extended ? "extended" : "basic", targets);
    SetDefaultSettings(g_settings);
    g_settings.SerialPort = 3;
    g_settings.RoundGun = 1;
    if (DetectTargets() != 0) state.SkipWithError("the simulator did not answer");
    for (int t = 0; t < kTargetCount; ++t) g_pollEnabled[t] = g_linkState[t] >= kLinkBasic;
    g_linkMode = extended ? LinkMode::extended : LinkMode::basic;

    // Three runs; the median of each figure is the one printed.
    std::vector<double> perSecond, readerCpu, failed;
    for (auto _ : state) {
        for (int run = 0; run < kRuns; ++run) {
            uint64_t samples = 0;
            StartReader();
            const uint32_t start = SteadyTicks();
            TrainerSample s;
            while (SteadyTicks() - start < kRunMs) {
                for (int t = 0; t < kTargetCount; ++t)
                    while (TakeSampleAllChannels(t, s) == kTakeOk) ++samples;
                SleepMs(1);
            }
            const double seconds = (SteadyTicks() - start) / 1000.0;
            StopReader();
            const ReaderFigures f = ReaderStatistics();
            perSecond.push_back(double(samples) / seconds);
            readerCpu.push_back(f.cpuMicroseconds / 1000.0 / seconds);
            failed.push_back(double(f.failedPolls));
        }
    }
    const double samples = Median(perSecond);
    const double ceiling = samples / CeilingPollsPerSecond(targets);
    state.counters["samples_per_s"] = samples;
    state.counters["wire_ratio"] = samples / kWirePollsPerSecond;
    state.counters["ceiling_ratio"] = ceiling;
    state.counters["failed_polls"] = Median(failed);
    state.counters["reader_cpu_ms_per_s"] = Median(readerCpu);
    std::printf("yardstick: link, %d %s target%s: %.1f samples/s, %.3f of the wire, %.3f of the ceiling %.1f/s "
                "(at least %.2f: ratio %.2f)\n",
                targets, extended ? "extended" : "basic", targets == 1 ? "" : "s", samples, samples / kWirePollsPerSecond,
                ceiling, CeilingPollsPerSecond(targets), kLinkShare, ceiling / kLinkShare);
    std::vector<double> barePolls, bareCpu;
    for (int run = 0; run < kRuns; ++run) {
        const BareFigures bare = BareLoop(folder + "/Ports/COM3", targets, extended);
        barePolls.push_back(bare.polls);
        bareCpu.push_back(bare.cpu);
    }
    const double bare = Median(barePolls) / CeilingPollsPerSecond(targets);
    state.counters["bare_ceiling_ratio"] = bare;
    std::printf("  beside it: a bare loop on the same line (poll, reply, 1 ms pause a pass, nothing else) reaches "
                "%.3f of the ceiling here, its thread %.3f of a core; the reader %.3f\n",
                bare, Median(bareCpu), Median(readerCpu) / 1000.0);
    StopSimulator(sim);
}

BENCHMARK(LinkThroughput)
    ->ArgsProduct({{1, 5}, {0, 1}})
    ->ArgNames({"targets", "extended"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
