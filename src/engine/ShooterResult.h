#pragma once
// One shooter's series: figures for the statistics window, the shots, the sighting shots and the
// texts the record-and-print dialog attaches. A plain value, copied whole.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "config/ExerciseDescription.h"
#include "engine/ShotTrace.h"
#include "targets/ShotRecord.h"

namespace qorw {

constexpr int kMaxShots = 100;

// Everything of a series but the aim traces: what the statistics window copies at every redraw,
// which must not copy (and allocate) the traces as well.
struct ShooterFigures {
    int shots = 0;          // scored shots recorded
    int sightingShots = 0;  // sighting shots recorded (competition mode)
    int targetIndex = 0;    // 0..4
    double firstShotTime = 0;  // s, elapsed time of the first scored shot
    double elapsed = 0;        // s since the exercise clock started
    double lastScore = 0;
    double totalScore = 0;  // sum of the scores that are 0 or more
    int level[2] = {0, 0};  // latest signal level of channel 1 and 2 (kept in result 1)
    int lastMissCode = 0;
    ShotRecord shotList[kMaxShots];
    ShotRecord sightingList[kMaxSightingShots];
    std::string shooterName;  // UTF-8; set by the record-and-print dialog
    std::string groupName;
    std::string comment;
    std::string startText;  // "%d.%m.%y   %H:%M:%S"
    int64_t startTime = 0;  // seconds since 1970, taken when the thread starts
    int sightingPhase = 0;  // 1 while the competition-mode sighting shots are fired
    int grade = 0;          // stored in the archive as Mark
    int active = 1;         // 1 while this shooter may still shoot
};

struct ShooterResult : ShooterFigures {
    // The aim trace of each shot, by the index of its list; shorter than the list (or empty) when
    // traces were not kept. Sighting traces stay in result 1 with the sighting list.
    std::vector<ShotTrace> shotTraces;
    std::vector<ShotTrace> sightingTraces;
};

// How many of the scored shots the shot list holds: every one fired (up to kMaxShots), or at most
// shotsHeld of them when a stored row keeps fewer positions than were fired (shotsHeld < 0: all).
inline int HeldShots(const ShooterFigures& result, int shotsHeld) {
    const int fired = std::clamp(result.shots, 0, kMaxShots);
    return shotsHeld < 0 ? fired : std::clamp(shotsHeld, 0, fired);
}

// Clears everything but the start time, sets the target index, makes the shooter active.
void ResetShooterResult(ShooterResult& result, int targetIndex);

}  // namespace qorw
