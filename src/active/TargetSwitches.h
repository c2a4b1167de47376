#pragma once
// The trainer commands a programme sends: a target's light on or off, one return shot.
// The link turns each into the bytes for that target's kind of channel.
namespace qorw {

class TargetSwitches {
public:
    virtual ~TargetSwitches() = default;
    virtual void LightOn(int target) = 0;   // target 0..4
    virtual void LightOff(int target) = 0;
    virtual void ReturnShot(int target) = 0;
};

// For programmes that are only shown or edited: switches nothing.
class NoTargetSwitches : public TargetSwitches {
public:
    void LightOn(int) override {}
    void LightOff(int) override {}
    void ReturnShot(int) override {}
};

}  // namespace qorw
