#pragma once
// The signal-level scale of the loaded exercise: full scale, upper mark and the threshold below
// which the aim point is not shown. Set by run control when an exercise is prepared (the last
// live target decides: basic or extended unit); read by the shooter threads.
#include <atomic>

namespace qorw {

struct LevelScale {
    int fullScale;
    int upperMark;
    int threshold;
};
constexpr LevelScale kBasicLevelScale{8000, 6400, 1200};
constexpr LevelScale kExtendedLevelScale{16000, 14400, 2400};

extern std::atomic<int> g_levelThreshold;
extern std::atomic<int> g_levelFullScale;
extern std::atomic<int> g_levelUpperMark;

inline void SetLevelScale(const LevelScale& s) {
    g_levelFullScale = s.fullScale;
    g_levelUpperMark = s.upperMark;
    g_levelThreshold = s.threshold;
}

}  // namespace qorw
