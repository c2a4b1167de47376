/*
 * Resets a shooter's series to defaults but keeps its start time.
 */
#include "engine/ShooterResult.h"

namespace qorw {

void ResetShooterResult(ShooterResult& r, int targetIndex) {
    // Saved first, since assigning a fresh ShooterResult also zeroes startTime.
    const int64_t startTime = r.startTime;
    r = ShooterResult{};
    r.targetIndex = targetIndex;
    r.startTime = startTime;
}

}  // namespace qorw
