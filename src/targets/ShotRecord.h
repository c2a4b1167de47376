#pragma once
// One shot in target units: the sheet runs from -100 to +100 on both axes, centre (0, 0),
// x to the right, y downwards.
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace qorw {

// A reading or shot without position.
constexpr double kNoPosition = -1234.0;

// Scores 0..10 are points; the negative ones say why a shot scored nothing.
constexpr double kScoreOffSheet = -1;    // a miss
constexpr double kScoreNoPosition = -2;  // the trainer gave no coordinates
constexpr double kScoreVoided = -3;      // fired at a target that was not lit (active targets)

// Positions, scores and figures that come from a file or a stored row may hold any number: they
// are kept within what the windows can turn into pixels and integers, and one that is not a
// number becomes ifNaN.
constexpr double kMaxFigure = 1e6;
inline double BoundedFigure(double v, double ifNaN) {
    return std::isnan(v) ? ifNaN : std::clamp(v, -kMaxFigure, kMaxFigure);
}

struct ShotRecord {
    double x = 0;
    double y = 0;
    double score = 0;
    int32_t missCode = 0;  // MissCode: 0 for a scoring shot, 1..8 the side it went, 9 voided
};

}  // namespace qorw
