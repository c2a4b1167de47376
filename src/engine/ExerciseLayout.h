#pragma once
// Where the windows of the targets in use go when the exercise file holds no placement:
// targets side by side along the top with their statistics below them, or one large target on
// the left with its statistics on the right.
#include <vector>

#include "config/ExerciseDescription.h"

namespace qorw {

struct TargetWindowPlace {
    WindowRect target;
    WindowRect statistic;
};

// clientWidth/clientHeight: the main window's client area; statusBarHeight and captionHeight as
// the windows have them. One place per target in use, in target order.
std::vector<TargetWindowPlace> ComputeLayout(int clientWidth, int clientHeight, int statusBarHeight,
                                             int captionHeight, int targetsInUse);

}  // namespace qorw
