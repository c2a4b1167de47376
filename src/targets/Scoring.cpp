#include "targets/Scoring.h"

#include <cmath>

#include "targets/ShotRecord.h"

namespace qorw {

namespace {

int ScoreChestFigure(double x, double y, double r, double d) {
    // The two top corners of the sheet are cut away from the figure and score nothing.
    if (x - r >= 47 && y >= -100 && x < 101 && y + r < -28) return 0;
    if (x >= -100 && y >= -100 && x + r < -47 && y + r < -28) return 0;
    const double n = std::ceil(10 - 5 * d);
    return int(std::fmin(10.0, std::fmax(5.0, n)));
}

int ScoreSportTarget(double d) {
    const double n = std::ceil(10 - 10 * d);
    if (n > 10) return 10;
    if (n < 0) return 0;
    return int(n);
}

int ScoreTargetNo8(double d) {
    if (d <= 0) return 10;  // the hole covers the centre
    const double n = 9 - std::trunc(9 * d);
    return n >= 0 ? int(n) : 0;
}

}  // namespace

int ScoreShot(TargetType type, double x, double y, double r) {
    const bool onSheet = x + r >= -100 && x - r < 100 && y + r >= -100 && y - r < 100;
    if (!onSheet) return x == kNoPosition && y == kNoPosition ? int(kScoreNoPosition) : int(kScoreOffSheet);
    // Distance of the hole's nearest edge from the centre, in hundreds of units.
    const double d = std::sqrt((x / 100) * (x / 100) + (y / 100) * (y / 100)) - r / 100;
    switch (type) {
        case kTargetChest: return ScoreChestFigure(x, y, r, d);
        case kTargetSport: return ScoreSportTarget(d);
        case kTargetNo8Large:
        case kTargetNo8: return ScoreTargetNo8(d);
        default: return 0;  // a picture only tells a hit from a miss
    }
}

int32_t ClassifyMiss(double x, double y, double score) {
    if (score >= 0) return kNotMissed;
    if (score == kScoreVoided) return kMissVoided;
    if (x < -100) return y < -100 ? kMissUpLeft : y > 100 ? kMissDownLeft : kMissLeft;
    if (x > 100) return y < -100 ? kMissUpRight : y > 100 ? kMissDownRight : kMissRight;
    if (x >= -100 && x <= 100) return y < -100 ? kMissUp : y > 100 ? kMissDown : kNotMissed;
    return kNotMissed;  // a position that is not a number
}

std::string ScoreText(double score) { return score < 0 ? "пр" : std::to_string(int(score)); }

}  // namespace qorw
