#pragma once
// Scoring a shot against a target type, and the side a miss went to.
#include <cstdint>
#include <string>

#include "targets/TargetType.h"

namespace qorw {

// The side of the sheet a shot with a negative score went to, from its centre only.
enum MissCode : int32_t {
    kNotMissed = 0,
    kMissLeft = 1,
    kMissUpLeft = 2,
    kMissDownLeft = 3,
    kMissUp = 4,
    kMissDown = 5,
    kMissDownRight = 6,
    kMissRight = 7,
    kMissUpRight = 8,
    kMissVoided = 9,  // fired at a target that was not lit
};

// Points 0..10 of a hole of shotRadius centred at (x, y) in target units; -1 off the sheet,
// -2 for a shot without position. The hole's edge counts: a hole touching a ring scores it.
int ScoreShot(TargetType type, double x, double y, double shotRadius);

// 0 for a score of 0 or more, 9 for a voided shot, else the side (1..8).
int32_t ClassifyMiss(double x, double y, double score);

// A shot's score as the pages and windows print it (UTF-8): its points, or "пр" for a shot that
// scored nothing (a miss, a voided shot, a shot without position).
std::string ScoreText(double score);

}  // namespace qorw
