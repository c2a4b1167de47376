#include "engine/ShooterResult.h"

#include <algorithm>

namespace qorw {

void ResetShooterResult(ShooterResult& r, int targetIndex) {
    const int64_t startTime = r.startTime;
    r = ShooterResult{};
    r.targetIndex = targetIndex;
    r.startTime = startTime;
}

int HeldShots(const ShooterFigures& result, int shotsHeld) {
    const int fired = std::clamp(result.shots, 0, kMaxShots);
    return shotsHeld < 0 ? fired : std::clamp(shotsHeld, 0, fired);
}

}  // namespace qorw
