#pragma once
// The stored form of one result's aim traces and their figures: a few bytes a sample. Times
// are deltas in ms, positions deltas in hundredths of a target unit, both as variable-length
// integers; each shot's figures follow its samples as 32-bit floats, so a reader takes the
// figures as they were when the result was stored.
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/ShotMetrics.h"
#include "engine/ShotTrace.h"

namespace qorw {

struct StoredShotTrace {
    ShotTrace trace;
    ShotMetrics metrics;
};

// traces[i] is the trace of shot i + 1; metrics[i] its figures (both lists the same length).
std::string EncodeShotTraces(const std::vector<ShotTrace>& traces, const std::vector<ShotMetrics>& metrics);
// False for bytes that are not a whole stored form (out is then empty).
bool DecodeShotTraces(const std::string& bytes, std::vector<StoredShotTrace>& out);

}  // namespace qorw
