/*
 * Runs a zeroing series against the trainer link's shared state: Begin prepares the reader,
 * settings, link mode and target light, Next pulls converted samples and counts shots, and End
 * undoes Begin. The series changes process-wide globals (g_settings, g_linkMode, the reader) and
 * puts the settings back from the copy saved in Begin. The destructor calls End, so a series left
 * early is still undone. Begin and End each check begun_, so a repeated call does nothing.
 */
#include "zeroing/ZeroingSeries.h"

#include <mutex>

#include "config/TotalShots.h"
#include "engine/LevelScale.h"
#include "link/LinkState.h"
#include "link/Reader.h"
#include "link/Sampling.h"
#include "platform/Ticks.h"

namespace qorw {

namespace {

constexpr int kCommandDrainMs = 200;

// A target outside 0..kTargetCount-1 gets kLinkUnknown, which takes the extended level scale.
int LinkStateOf(int target) { return target >= 0 && target < kTargetCount ? g_linkState[target] : kLinkUnknown; }

// The reader writes queued switching bytes once per pass; a reader stopped right after the
// light-off command was queued would leave the target lit.
void WaitForCommandsWritten() {
    const uint32_t start = SteadyTicks();
    for (;;) {
        {
            std::lock_guard lock(g_queueLock);
            // Returns once the queue is empty or no reader is left to empty it; the lock is held
            // only for the check.
            if (g_commandCount == 0 || !g_readerRunning) return;
        }
        // Gives up after kCommandDrainMs, so a stalled reader cannot hold End forever.
        if (SteadyTicks() - start > uint32_t(kCommandDrainMs)) return;
        SleepMs(1);
    }
}

}  // namespace

LevelWindow AcceptedLevelWindow(int linkState) {
    const LevelScale& scale = linkState == kLinkBasic ? kBasicLevelScale : kExtendedLevelScale;
    return {scale.threshold, scale.upperMark};
}

LinkMode ZeroingLinkMode(int linkState) {
    if (linkState == kLinkBasic) return LinkMode::basic;
    if (linkState >= kLinkExtendedTwo) return LinkMode::dual;
    return LinkMode::extended;
}

ZeroingSeries::ZeroingSeries(int target, int channel)
    : target_(target),
      channel_(channel == 1 ? 1 : 0),
      linkState_(LinkStateOf(target)),
      window_(AcceptedLevelWindow(linkState_)) {}

ZeroingSeries::~ZeroingSeries() { End(); }

void ZeroingSeries::Begin() {
    if (begun_) return;
    begun_ = true;
    EnableOneTarget(target_);
    if (!g_readerRunning) {
        StartReader();
        startedReader_ = true;
    }
    savedSettings_ = g_settings;
    g_settings.RoundGun *= 3;
    g_linkMode = ZeroingLinkMode(linkState_);
    // Only shots fired during this series may count: whatever waited from before goes (through
    // the running averages, as a consumer would have taken it).
    Sample dropped;
    while (Take(dropped)) {
    }
    sums_.Clear();
    SendSwitchingCommand(SwitchCommand::LightOn, target_);
}

bool ZeroingSeries::Take(Sample& sample) {
    int shot = 0;
    if (linkState_ >= kLinkExtendedTwo) {
        TrainerSample s;
        if (TakeSampleAllChannels(target_, s) != kTakeOk) return false;
        // Slot 0 of the all-channel sample is not read: channel 0 reads slot 1, channel 1 reads
        // slot 2.
        const int slot = channel_ + 1;
        sample.rawX = s.x[slot];
        sample.rawY = s.y[slot];
        sample.level = s.level[slot];
        shot = s.shot[slot];
    } else {
        int valid = 0;
        if (TakeSample(target_, sample.rawX, sample.rawY, sample.level, shot, valid) != kTakeOk) return false;
    }
    // The preview always goes through the channel-0 record.
    ToTargetCoords(target_, 0, sample.rawX, sample.rawY, lastX_, lastY_);
    sample.x = lastX_;
    sample.y = lastY_;
    sample.inWindow = window_.Contains(sample.level);
    sample.shot = shot == 1;
    return true;
}

bool ZeroingSeries::Next(bool f12Down, Sample& sample) {
    if (!Take(sample)) return false;
    // F12 forces a shot only while the level is in the window, so a press with the aim off the
    // target adds nothing.
    sample.shot = sample.shot || (f12Down && sample.inWindow);
    if (sample.shot) {
        sums_.Add(sample.rawX, sample.rawY);
        ++g_totalShots;
    }
    return true;
}

void ZeroingSeries::End() {
    if (!begun_) return;
    begun_ = false;
    SendSwitchingCommand(SwitchCommand::LightOff, target_);
    if (startedReader_) {
        WaitForCommandsWritten();
        StopReader();
        startedReader_ = false;
    }
    g_settings = savedSettings_;
}

}  // namespace qorw
