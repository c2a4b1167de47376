#pragma once
// The reader thread: polls every live, enabled target by the link mode, puts each good sample
// at the front of that target's queue, and writes the queued switching bytes. Consumers take
// samples with the calls of Sampling.h.
#include <cstdint>

#include "link/FrameCodec.h"

namespace qorw {

// Runs the link check, then starts the reader thread and waits up to 300 ms for it to report.
// A running reader is stopped first.
void StartReader();
// Stops the reader and joins it. Returns 1 when it took longer than 500 ms to end, else 0.
int StopReader();

// Which targets the reader polls: those whose exercise target type is a valid non-zero index
// into a type list of typeCount entries.
void EnableTargetsForExercise(const int targetTypes[5], int typeCount);
// Only target t (zeroing).
void EnableOneTarget(int t);

// The mode run control polls in: from the first of link states 0..4 that is 1, 2 or 3: 1 gives
// basic, 2 extended, 3 dual when two shooters share each target, else extended.
LinkMode ChooseLinkMode(bool bothShooters);

// Sends one switching byte: queued while the reader runs (a full queue keeps its 39 bytes and
// drops the new one), written at once when the port is open, else the port is opened (with its
// message on failure), written and closed again. Returns false when the byte could not be
// queued or written.
bool SendSwitchingByte(uint8_t b);
// Sends a switching command to target t by its link state (once, or twice 1 ms apart) and
// keeps its lit bit for lighting on and off. False when t has no live link or a write failed.
bool SendSwitchingCommand(SwitchCommand command, int t);

// Figures of the reader since it was last started (diagnostics and benchmarks).
struct ReaderFigures {
    uint64_t passes = 0;
    uint64_t samples = 0;       // good polls queued
    uint64_t failedPolls = 0;
    uint64_t commandBytes = 0;  // queued switching bytes written
    uint64_t cpuMicroseconds = 0;  // CPU time of the reader thread
    uint64_t samplesOf[5] = {};    // good polls queued, per target
};
ReaderFigures ReaderStatistics();

}  // namespace qorw
