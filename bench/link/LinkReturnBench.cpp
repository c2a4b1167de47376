// What waiting for a lost trainer costs: the watch looks at the port's device four times a
// second while it is away (the port map read, the device looked up), and sleeps in between; a
// device that is there gets a poll of its unit at each look, which waits on the line. The
// figures are the process's CPU time over a few seconds of waiting, as a share of one core,
// against the yardstick of 0.005 of a core; median of three runs. The silent unit is a qorw-sim
// process of its own, whose CPU time is not counted.
#include <atomic>
#include <cstdio>
#include <fstream>
#include <vector>

#include "link/LinkReturn.h"
#include "platform/Ticks.h"
#include "support/BenchHome.h"
#include "support/ProcessTiming.h"
#include "support/SimProcess.h"

namespace {

using namespace qorw;

constexpr int kRunMs = 5000;
constexpr int kRuns = 3;
constexpr double kLimit = 0.005;

// The process's CPU share while a watch on COM<port> waits, median of kRuns; looks and whether
// it told (it must not: nothing comes back).
struct Waiting {
    double share = 0;
    int looks = 0;
    bool told = false;
};

Waiting Wait(int port) {
    std::vector<double> shares;
    Waiting w;
    std::atomic<bool> told{false};
    for (int run = 0; run < kRuns; ++run) {
        DeviceReturnWatch watch;
        const double cpu = bench::CpuSeconds(RUSAGE_SELF);
        const uint32_t start = SteadyTicks();
        watch.Start(port, [&told] { told = true; });
        SleepMs(kRunMs);
        watch.Stop();
        const double wall = (SteadyTicks() - start) / 1000.0;
        shares.push_back((bench::CpuSeconds(RUSAGE_SELF) - cpu) / wall);
        w.looks = watch.Looks();
    }
    w.share = bench::Median(shares);
    w.told = told;
    return w;
}

void Print(const char* what, const Waiting& w) {
    std::printf("yardstick: waiting for %s (%d looks in %.1f s): %.5f of a core (limit %.3f: ratio %.3f)%s\n", what,
                w.looks, kRunMs / 1000.0, w.share, kLimit, w.share / kLimit, w.told ? "; it told, wrongly" : "");
}

}  // namespace

int main() {
    bench::BenchHome home;
    if (!home.Ok()) return 1;
    // COM1 names a stable device name that is not there, as a pulled adapter's by-id link is not.
    std::ofstream(home.Path() + "/Ports/COM1") << home.Path() << "/usb-unit-if00\n";
    Print("a lost trainer", Wait(1));
    // COM2 is a unit that is there and answers nothing, as one still starting up.
    const pid_t sim = bench::StartSimulator(home.Path() + "/Ports/COM2", {"--faults", "silence=1"});
    if (sim <= 0) return 1;
    Print("a silent unit", Wait(2));
    bench::StopSimulator(sim);
    return 0;
}
