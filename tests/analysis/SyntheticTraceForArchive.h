#pragma once
// A plausible stored trace: 4 s of a slowing circle onto (x, y) at 115 samples a second, and
// 1 s of follow-through.
#include <cmath>

#include "engine/ShotTrace.h"

namespace qorw::test {

inline ShotTrace ArchiveTrace(double x, double y, int64_t shotTimeMs) {
    ShotTrace t;
    t.shotTimeMs = shotTimeMs;
    t.aimStartMs = -3500;
    for (int n = 0;; ++n) {
        const int32_t ms = -4000 + int32_t(std::lround(n * 8.7));
        if (ms > 1000) break;
        const double r = 2 + std::abs(ms) / 200.0, a = ms / 150.0;
        t.points.push_back({ms, float(x + r * std::cos(a)), float(y + r * std::sin(a))});
    }
    return t;
}

}  // namespace qorw::test
