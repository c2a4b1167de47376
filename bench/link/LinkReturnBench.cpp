// What waiting for a lost trainer costs: the watch looks at the port's device four times a
// second while it is away (the port map read, the device looked up), and sleeps in between.
// The figure is the process's CPU time over a few seconds of waiting, as a share of one core,
// against the yardstick of 0.005 of a core; median of three runs.
#include <cstdio>
#include <fstream>
#include <vector>

#include "link/LinkReturn.h"
#include "platform/Ticks.h"
#include "support/BenchHome.h"
#include "support/ProcessTiming.h"

namespace {

using namespace qorw;

constexpr int kRunMs = 5000;
constexpr int kRuns = 3;
constexpr double kLimit = 0.005;

}  // namespace

int main() {
    bench::BenchHome home;
    if (!home.Ok()) return 1;
    // COM1 names a stable device name that is not there, as a pulled adapter's by-id link is not.
    std::ofstream(home.Path() + "/Ports/COM1") << home.Path() << "/usb-unit-if00\n";
    std::vector<double> shares;
    int looks = 0;
    for (int run = 0; run < kRuns; ++run) {
        DeviceReturnWatch watch;
        const double cpu = bench::CpuSeconds(RUSAGE_SELF);
        const uint32_t start = SteadyTicks();
        watch.Start(1, [] {});
        SleepMs(kRunMs);
        watch.Stop();
        const double wall = (SteadyTicks() - start) / 1000.0;
        shares.push_back((bench::CpuSeconds(RUSAGE_SELF) - cpu) / wall);
        looks = watch.Looks();
    }
    const double share = bench::Median(shares);
    std::printf("yardstick: waiting for a lost trainer (%d looks in %.1f s): %.5f of a core (limit %.3f: ratio %.3f)\n",
                looks, kRunMs / 1000.0, share, kLimit, share / kLimit);
    return 0;
}
