#pragma once
// A shooting range for engine tests: a simulated unit on COM3 with its targets detected and
// polled by the reader, zeroing ready with the default coefficients, the built-in target types,
// a fake clock, recorded sounds, and per target position the recording views, a runner on a
// polled timer host and a shooter thread.
#include <memory>
#include <string>

#include "RecordingViews.h"
#include "active/LinkSwitches.h"
#include "active/SmartTarget.h"
#include "engine/ShooterThread.h"
#include "link/SimLink.h"
#include "platform/Event.h"
#include "platform/TimerHost.h"
#include "platform/Ticks.h"

namespace qorw::test {

struct RangePosition {
    explicit RangePosition(TargetType type) : view(type) {}
    RecordingTargetView view;
    RecordingStatisticView statistics;
    PolledTimerHost* timers = nullptr;  // owned by the runner
    std::unique_ptr<CSmartTarget> runner;
    CShooterThread thread;  // last: it ends before the views and the runner go
};

class ShooterRange {
public:
    // targets: the connected targets of the unit ("1,2"). The reader starts polling at once.
    ShooterRange(sim::UnitKind kind, const std::string& targets);
    ~ShooterRange();

    // Sets up and launches the thread of target index t with its own views and runner (with the
    // programme file of that name when given), and waits until its loop runs.
    RangePosition& Start(int t, const ExerciseDescription& exercise, const std::string& programme = "");
    RangePosition& At(int t) { return *positions_[t]; }

    // The unit's reading of target index t and channel (1 or 2); level in raw units.
    void Aim(int t, int channel, int16_t x, int16_t y, uint16_t level = 4000);
    // The reading and a shot flag in the same reply, once the previous flag was acknowledged.
    void Fire(int t, int channel, int16_t x, int16_t y, uint16_t level = 4000);
    // Waits until the view shows shooter's aim at (x, y) in target units.
    bool WaitAim(int t, int shooter, double x, double y);
    // Lets the runners' 80 ms re-arm timers fire on the fake clock.
    void RearmByTimers();
    // Waits until the shooter's result holds n shots (scored and sighting together).
    bool WaitRecorded(int t, int shooter, int n);

    SimLink link;
    FakeClock clock;
    RecordingSoundPlayer sounds;
    ManualResetEvent commonStart{true};

private:
    ScopedTickSource useClock_{&clock};
    LinkSwitches switches_;
    std::unique_ptr<RangePosition> positions_[5];
};

// An exercise with one target position in use.
ExerciseDescription OneTarget(int t, TargetType type, int shots);

}  // namespace qorw::test
