/*
 * Computes one default placement per target in use: a single target as a large square on the left
 * with its statistics to its right, or several equal squares along the top with each one's
 * statistics below it.
 */
#include "engine/ExerciseLayout.h"

#include <algorithm>

namespace qorw {

std::vector<TargetWindowPlace> ComputeLayout(int clientWidth, int clientHeight, int statusBarHeight,
                                             int captionHeight, int targetsInUse) {
    std::vector<TargetWindowPlace> places;
    if (targetsInUse < 1) return places;
    if (targetsInUse == 1) {
        // The side is limited by three quarters of the width and by the height left over. For
        // 1000×700 with a 20-pixel status bar and caption, side is min(750, 660) = 660: the target
        // is (0,0,660,680) and the statistics (660,0,1000,340).
        const int side = std::min(int(0.75 * clientWidth), clientHeight - statusBarHeight - captionHeight);
        places.push_back({{0, 0, side, side + captionHeight}, {side, 0, clientWidth, clientWidth - side}});
        return places;
    }
    // For 3 targets in 1200×800, side is min(600, 400) = 400. Target k spans x from 400k to
    // 400k+400, with its statistics from y 420 down to 780.
    const int side = std::min(int(0.75 * clientHeight), clientWidth / targetsInUse);
    for (int k = 0; k < targetsInUse; ++k)
        places.push_back({{k * side, 0, (k + 1) * side, side + captionHeight},
                          {k * side, side + captionHeight, (k + 1) * side, clientHeight - captionHeight}});
    return places;
}

}  // namespace qorw
