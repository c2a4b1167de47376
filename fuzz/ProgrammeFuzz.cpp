// An active-target programme file: read, shown, shared out to the target runners, and run to
// its end on a clock far in the future.
#include <cstdint>
#include <memory>
#include <string>

#include "FuzzHome.h"
#include "active/SmartTarget.h"
#include "active/TargetSwitches.h"
#include "platform/TimerHost.h"

using namespace qorw;

namespace {
struct NoSwitches : TargetSwitches {
    void LightOn(int) override {}
    void LightOff(int) override {}
    void ReturnShot(int) override {}
};

std::unique_ptr<TimerHost> MakeHost(TimerHost::Handler handler) {
    return std::make_unique<PolledTimerHost>(std::move(handler));
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::PutFile("p.act", data, size);
    NoSwitches switches;
    CSmartTarget main(kMainRunner, kDefaultTimerBase, switches, MakeHost);
    main.Load("p");
    main.Describe();
    main.Start();
    for (uint32_t ms = 0; ms < 4000000000u; ms = ms * 2 + 1) main.Poll(ms);
    for (int t = 0; t < 5; ++t) {
        CSmartTarget runner(t, kDefaultTimerBase + 5 * t, switches, MakeHost);
        runner.SelectFor(t, main);
        runner.Start();
        for (uint32_t ms = 0; ms < 4000000000u; ms = ms * 2 + 1) runner.Poll(ms);
    }
    return 0;
}
