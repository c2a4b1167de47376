#include "link/Sampling.h"

#include <mutex>

#include "config/Settings.h"
#include "link/LinkState.h"

namespace qorw {

namespace {

// The length is read from the file as unsigned, so "RoundGun = -1" arrives as 4294967295; taken
// as the signed number it was written as, a length of 0 or less means no averaging.
double AveragingWeight() {
    const int32_t length = int32_t(g_settings.RoundGun);
    return length <= 0 ? 1.0 : 1.0 / double(length);
}

// Folds slot `slot` of s into the running average of target t and writes the averages back.
void Average(int t, int slot, double k, TrainerSample& s) {
    RunningAverage& a = g_average[t];
    a.level[slot] = int(a.level[slot] * (1 - k) + s.level[slot] * k);
    a.x[slot] = a.x[slot] * (1 - k) + s.x[slot] * k;
    a.y[slot] = a.y[slot] * (1 - k) + s.y[slot] * k;
    s.x[slot] = a.x[slot];
    s.y[slot] = a.y[slot];
    s.level[slot] = a.level[slot];
}

// Takes the oldest waiting sample and averages the given slots; the caller holds no lock.
int TakeOldest(int target, int firstSlot, int lastSlot, TrainerSample& out) {
    const double k = AveragingWeight();
    if (target < 0 || target >= kTargetCount) return kTakeBadTarget;
    std::lock_guard lock(g_queueLock);
    int& count = g_queueCount[target];
    if (count == 0) return kTakeQueueEmpty;
    out = g_sampleQueue[target][count - 1];
    --count;
    for (int slot = firstSlot; slot <= lastSlot; ++slot) Average(target, slot, k, out);
    return kTakeOk;
}

}  // namespace

WakeSignal& SampleWake(int target) {
    static WakeSignal wakes[kTargetCount + 1];  // the last one for an index out of range
    return wakes[target >= 0 && target < kTargetCount ? target : kTargetCount];
}

int TakeSample(int target, double& x, double& y, int& level, int& shot, int& valid) {
    TrainerSample s;
    const int result = TakeOldest(target, 0, 0, s);
    if (result != kTakeOk) return result;
    x = s.x[0];
    y = s.y[0];
    level = s.level[0];
    shot = s.shot[0];
    valid = s.valid;
    if (shot == 1) ++g_shotCounter;
    return kTakeOk;
}

int TakeSampleAllChannels(int target, TrainerSample& out) {
    const int result = TakeOldest(target, 0, 2, out);
    if (result != kTakeOk) return result;
    for (int slot = 1; slot <= 2; ++slot)
        if (out.shot[slot] == 1) ++g_shotCounter;
    return kTakeOk;
}

}  // namespace qorw
