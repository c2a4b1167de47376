#pragma once
// The consumer side of the sample queues: take the oldest waiting sample of a target through
// the running averages of the setting RoundGun (k = 1 / RoundGun; 0 or less means no averaging).
#include "link/TrainerSample.h"
#include "platform/Event.h"

namespace qorw {

enum TakeResult : int { kTakeOk = 0, kTakeBadTarget = 1, kTakeQueueEmpty = 2 };

// Slot 0 only: the averaged x, y and level with the sample's shot and valid. A shot increases
// the shot counter.
int TakeSample(int target, double& x, double& y, int& level, int& shot, int& valid);
// The whole sample with every slot replaced by its own averages. Each shot in slot 1 or 2
// increases the shot counter.
int TakeSampleAllChannels(int target, TrainerSample& out);

// Woken whenever the reader queues a sample for target (0..4); the target's one consumer may
// wait on it instead of looking every millisecond. Whoever needs that consumer to look at once
// (its stop) wakes it too.
WakeSignal& SampleWake(int target);

}  // namespace qorw
