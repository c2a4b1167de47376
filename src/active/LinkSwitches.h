#pragma once
// The runner's commands sent to the trainer through the link: each becomes the switching
// bytes for that target's kind of channel (queued while the reader runs).
#include <functional>

#include "active/TargetSwitches.h"
#include "link/FrameCodec.h"

namespace qorw {

class LinkSwitches : public TargetSwitches {
public:
    // Told of every command before it is sent (diagnostics print them).
    using Observer = std::function<void(SwitchCommand command, int target)>;
    explicit LinkSwitches(Observer observer = nullptr) : observer_(std::move(observer)) {}

    void LightOn(int target) override { Send(SwitchCommand::LightOn, target); }
    void LightOff(int target) override { Send(SwitchCommand::LightOff, target); }
    void ReturnShot(int target) override { Send(SwitchCommand::ShotPulse, target); }

private:
    void Send(SwitchCommand command, int target);
    Observer observer_;
};

// Every target's light off, each live target's byte once, as a run does before it starts;
// clears the lit bits.
void AllLightsOffOnce();

}  // namespace qorw
