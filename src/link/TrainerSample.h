#pragma once
// One decoded reading of a target and the polling mode of the link.
#include <cstdint>

namespace qorw {

// How the reader polls every live target; one value for the whole link, set by whoever starts
// polling (run control, the zeroing dialog).
enum class LinkMode : int { basic = 1, extended = 2, dual = 3 };

// x or y of a slot that holds no data; such a slot has level 10 and shot 0.
constexpr double kNoData = -1234.0;

// Slot 0 is the reading single-channel consumers use; slots 1 and 2 are channels 1 and 2.
struct TrainerSample {
    double x[3] = {0, 0, 0};  // raw units: signed reading / level
    double y[3] = {0, 0, 0};
    int level[3] = {0, 0, 0};  // never 0 in a decoded slot
    int shot[3] = {0, 0, 0};   // 1 when the target reported a shot in this reading
    int valid = 0;             // 31 for a basic reading, 255 for an extended one
};

constexpr int kValidBasic = 31;
constexpr int kValidExtended = 255;

// Link states of a target, learned by detection.
enum LinkStateValue : int {
    kLinkUnknown = 0,
    kLinkBasic = 1,         // basic unit, target n at address n-1
    kLinkExtendedOne = 2,   // extended unit, one channel, target n at address n
    kLinkExtendedTwo = 3,   // extended unit, two channels
    kLinkChecksumError = -1,
    kLinkNoReply = -2,
    kLinkWrongAddress = -3,
    kLinkPortError = -4,
};

}  // namespace qorw
