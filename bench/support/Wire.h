#pragma once
// What the serial line allows: the wire carries 576 polls a second at 57600 baud (a poll and
// its reply are 10 bytes of 10 bits); the protocol's reader pauses 1 ms after each pass over its
// targets, so with n targets it can poll at most n / (n x 1.736 ms + 1 ms) times a second.
namespace qorw::bench {

constexpr double kWirePollsPerSecond = 57600.0 / 10 / 10;
constexpr double kWireMsPerPoll = 1000.0 / kWirePollsPerSecond;
constexpr double kPassPauseMs = 1.0;
// The share of the ceiling the reader is to reach.
constexpr double kLinkShare = 0.97;

inline double CeilingPollsPerSecond(int targets) {
    return targets / (targets * kWireMsPerPoll + kPassPauseMs) * 1000.0;
}

}  // namespace qorw::bench
