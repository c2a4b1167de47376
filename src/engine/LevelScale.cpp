#include "engine/LevelScale.h"

namespace qorw {

// A basic unit until an exercise says otherwise.
std::atomic<int> g_levelThreshold{kBasicLevelScale.threshold};
std::atomic<int> g_levelFullScale{kBasicLevelScale.fullScale};
std::atomic<int> g_levelUpperMark{kBasicLevelScale.upperMark};

}  // namespace qorw
