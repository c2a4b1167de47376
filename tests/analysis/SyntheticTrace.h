#pragma once
// Traces drawn by a formula: a sample every stepMs from fromMs to toMs (relative to the shot).
#include <cmath>
#include <functional>
#include <optional>
#include <utility>

#include "engine/ShotTrace.h"

namespace qorw::test {

using AimAt = std::function<std::optional<std::pair<double, double>>(int32_t tMs)>;

inline ShotTrace SyntheticTrace(int32_t fromMs, int32_t toMs, int32_t stepMs, const AimAt& aim, int32_t aimStartMs = 0) {
    ShotTrace trace;
    trace.aimStartMs = aimStartMs == 0 ? fromMs : aimStartMs;
    for (int32_t t = fromMs; t <= toMs; t += stepMs) {
        AimSample p{t, kTraceNoPosition, kTraceNoPosition};
        if (const auto at = aim(t)) p.x = float(at->first), p.y = float(at->second);
        trace.points.push_back(p);
    }
    return trace;
}

inline AimAt Still(double x, double y) {
    return [=](int32_t) { return std::optional(std::pair(x, y)); };
}

// r target units around (cx, cy), turnsPerS turns a second, counter-clockwise on the screen.
inline AimAt Circle(double cx, double cy, double r, double turnsPerS) {
    return [=](int32_t t) {
        const double a = 2 * M_PI * turnsPerS * t / 1000.0;
        return std::optional(std::pair(cx + r * std::cos(a), cy + r * std::sin(a)));
    };
}

}  // namespace qorw::test
