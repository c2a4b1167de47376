/*
 * The link's shared state storage, all zero or default at program start. The two count readers and
 * ResetLinkData take g_queueLock, the same lock the reader thread and consumers use for the
 * queues, so a count is never read in the middle of a queue change and a reset never overlaps one.
 */
#include "link/LinkState.h"

namespace qorw {

// Six entries: the extra one past the last target is the detection's scratch slot, and
// ResetLinkData clears it too.
int g_linkState[kTargetCount + 1] = {};
std::atomic<LinkMode> g_linkMode{LinkMode::basic};
std::atomic<bool> g_pollEnabled[kTargetCount] = {};
TrainerSample g_sampleQueue[kTargetCount][kQueueCapacity];
int g_queueCount[kTargetCount] = {};
std::atomic<int> g_skipInterval[kTargetCount] = {};
int g_skipCounter[kTargetCount] = {};
uint8_t g_commandQueue[kCommandQueueCapacity] = {};
int g_commandCount = 0;
std::mutex g_queueLock;
std::atomic<bool> g_messagesAllowed{true};
std::atomic<int> g_shotCounter{0};
std::atomic<uint32_t> g_litWord[kTargetCount] = {};
std::atomic<bool> g_linkLost{false};
std::atomic<bool> g_readerStarted{false};
std::atomic<bool> g_readerRunning{false};
RunningAverage g_average[kTargetCount];

int QueuedSamples(int t) {
    // A target index outside 0..4 reports an empty queue instead of reading past the arrays.
    if (t < 0 || t >= kTargetCount) return 0;
    std::lock_guard lock(g_queueLock);
    return g_queueCount[t];
}

int QueuedCommands() {
    std::lock_guard lock(g_queueLock);
    return g_commandCount;
}

void ResetLinkData() {
    std::lock_guard lock(g_queueLock);
    // The range loop covers all six entries, the scratch slot included.
    for (int& s : g_linkState) s = kLinkUnknown;
    g_linkMode = LinkMode::basic;
    for (int t = 0; t < kTargetCount; ++t) {
        g_pollEnabled[t] = false;
        // The samples themselves are cleared, not just the count, because position 0 keeps the
        // last reading and the next queued sample starts as a copy of it.
        for (TrainerSample& s : g_sampleQueue[t]) s = TrainerSample{};
        g_queueCount[t] = 0;
        g_skipInterval[t] = 0;
        g_skipCounter[t] = 0;
        g_average[t] = RunningAverage{};
        g_litWord[t] = 0;
    }
    g_commandCount = 0;
    g_messagesAllowed = true;
    g_linkLost = false;
    g_shotCounter = 0;
}

}  // namespace qorw
