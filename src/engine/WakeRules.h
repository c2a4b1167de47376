#pragma once
// How long a shooter thread may sleep before a rule of time comes due. Times are the tick
// counter's milliseconds, which wrap; spans are taken as differences.
#include <algorithm>
#include <cstdint>

namespace qorw {

// Milliseconds from now to the next moment after it that lies `phase` ms past a whole number of
// periods since origin.
inline uint32_t MsToPhase(uint32_t now, uint32_t origin, uint32_t period, uint32_t phase) {
    const uint32_t since = now - origin;
    uint32_t at = since - since % period + phase;
    if (at <= since) at += period;
    return at - since;
}

// Milliseconds from now to at, 0 once it has passed.
inline uint32_t MsTo(uint32_t now, uint32_t at) {
    const int32_t left = int32_t(at - now);
    return left > 0 ? uint32_t(left) : 0;
}

// Milliseconds from now to the end of a time limit of limitS seconds on a clock started at
// clockStart, 0 once it has passed. A limit longer than the tick counter can span never comes
// due within one sleep: the answer is then as long as a sleep can ask for.
inline uint32_t MsToTimeLimit(uint32_t now, uint32_t clockStart, int64_t limitS) {
    const uint64_t limitMs = uint64_t(std::max<int64_t>(limitS, 0)) * 1000u;
    const uint32_t since = now - clockStart;
    if (limitMs <= since) return 0;
    return uint32_t(std::min<uint64_t>(limitMs - since, INT32_MAX));
}

}  // namespace qorw
