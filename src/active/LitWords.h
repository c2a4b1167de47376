#pragma once
// What each target is doing right now, shared by the programme runners (which switch the
// lights) and the shooter threads (which void shots at dark targets and tell the windows).
#include <atomic>
#include <cstdint>

namespace qorw {

constexpr uint32_t kLitBit = 1;     // the target's light is on
constexpr uint32_t kFiringBit = 2;  // the target is firing back

extern std::atomic<uint32_t> g_litWords[5];

inline void SetLitBits(int target, uint32_t bits) {
    if (target >= 0 && target < 5) g_litWords[target].fetch_or(bits);
}
inline void ClearLitBits(int target, uint32_t bits) {
    if (target >= 0 && target < 5) g_litWords[target].fetch_and(~bits);
}
inline uint32_t LitWord(int target) { return target >= 0 && target < 5 ? g_litWords[target].load() : 0; }

}  // namespace qorw
