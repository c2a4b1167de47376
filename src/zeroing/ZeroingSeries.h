#pragma once
// One zeroing series on the trainer link, without any window: the reader started when needed
// and only the target polled, the smoothing tripled, the target's light on, then sample after
// sample taken, converted through the channel-0 record and judged by the accepted level
// window, the shots summed raw; at the end the light off and everything put back. The zeroing
// dialog drives it from its loop on the GUI thread, `qorw-cli zero` from a terminal.
#include "config/Settings.h"
#include "link/TrainerSample.h"
#include "zeroing/ZeroingSession.h"

namespace qorw {

// Levels strictly between low and high count as aimed at the target.
struct LevelWindow {
    int low = 0;
    int high = 0;
    bool Contains(int level) const { return level > low && level < high; }
};
// A basic target (state 1) reports smaller levels than an extended one.
LevelWindow AcceptedLevelWindow(int linkState);
// basic for state 1, dual for a two-channel target, extended otherwise.
LinkMode ZeroingLinkMode(int linkState);

class ZeroingSeries {
public:
    // channel: 0, or 1 for the second channel of a two-channel target.
    ZeroingSeries(int target, int channel);
    ~ZeroingSeries();  // ends a series that was begun
    ZeroingSeries(const ZeroingSeries&) = delete;
    ZeroingSeries& operator=(const ZeroingSeries&) = delete;

    // Polls only the target (starting the reader when none runs), saves the settings and
    // triples RoundGun, sets the link mode, drops the samples waiting from before, clears the
    // sums and switches the target's light on.
    void Begin();

    struct Sample {
        double rawX = 0, rawY = 0;  // as the take-sample call gives them (averaged)
        int level = 0;
        double x = 0, y = 0;  // target units through the channel-0 record
        bool inWindow = false;
        bool shot = false;
    };
    // Takes the oldest waiting sample of the series' channel; false when none waits. A shot is
    // the sample's shot flag, or F12 held while the level lies in the window; it is added to the
    // sums and to the total-shots counter.
    bool Next(bool f12Down, Sample& sample);

    // Switches the light off once its command has been written, stops the reader if Begin
    // started it, and puts the settings back.
    void End();

    int Target() const { return target_; }
    int Channel() const { return channel_; }
    LevelWindow Window() const { return window_; }
    const SeriesSums& Sums() const { return sums_; }
    bool Running() const { return begun_; }

private:
    bool Take(Sample& sample);

    const int target_;
    const int channel_;
    const int linkState_;
    const LevelWindow window_;
    SeriesSums sums_;
    ProgramSettings savedSettings_;
    double lastX_ = 0, lastY_ = 0;
    bool begun_ = false;
    bool startedReader_ = false;
};

}  // namespace qorw
