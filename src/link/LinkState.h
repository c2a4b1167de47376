#pragma once
// The process-wide state of the trainer link: one trainer per program. Link states change only
// by detection (on the GUI thread, while no reader runs); the reader thread and the consumers
// meet at the sample queues and the command queue, which the queue lock guards.
#include <atomic>
#include <cstdint>
#include <mutex>

#include "link/TrainerSample.h"

namespace qorw {

constexpr int kTargetCount = 5;
constexpr int kQueueCapacity = 20;
constexpr int kQueueMaxWaiting = 19;  // a queue holds at most this many samples
constexpr int kCommandQueueCapacity = 40;
constexpr int kCommandQueueMaxCount = 39;
constexpr int kMaxSkipInterval = 100;

// Per target index 0..4 (slot 5 is scratch for detection): a LinkStateValue.
extern int g_linkState[kTargetCount + 1];
// Written by whoever starts polling, also while the reader runs.
extern std::atomic<LinkMode> g_linkMode;
extern std::atomic<bool> g_pollEnabled[kTargetCount];

// Sample queues, newest first: position 0 is the newest, position count-1 the oldest waiting.
// Position 0 keeps the last reading even after it was taken.
extern TrainerSample g_sampleQueue[kTargetCount][kQueueCapacity];
extern int g_queueCount[kTargetCount];
// Adaptive thinning of the polls of a target whose consumer falls behind: written by the
// reader thread only; the interval is atomic so that others may look at it.
extern std::atomic<int> g_skipInterval[kTargetCount];
extern int g_skipCounter[kTargetCount];
// Switching bytes waiting for the reader thread to write them.
extern uint8_t g_commandQueue[kCommandQueueCapacity];
extern int g_commandCount;
// Guards the sample queues and counts, the command queue, and the link check's request/reply
// pairs.
extern std::mutex g_queueLock;

// Whether the next link failure may show a message box; each shown message clears it.
extern std::atomic<bool> g_messagesAllowed;
// Shots seen by the consumers since the program started.
extern std::atomic<int> g_shotCounter;
// Per target: bit 0 lighting on, bit 1 target-shot pulses pending.
extern std::atomic<uint32_t> g_litWord[kTargetCount];
constexpr uint32_t kLitOn = 1u, kLitPulsesPending = 2u;
// The port went away while the reader polled it; cleared when a reader starts. The shots taken
// before stay; run control and the unattended check learn from this that the link was lost.
extern std::atomic<bool> g_linkLost;
// started: a reader thread was launched and not stopped; running: its loop is active.
extern std::atomic<bool> g_readerStarted;
extern std::atomic<bool> g_readerRunning;

// Running averages of the take-sample calls, per target and slot; 0 at program start.
struct RunningAverage {
    double x[3] = {0, 0, 0};
    double y[3] = {0, 0, 0};
    int level[3] = {0, 0, 0};
};
extern RunningAverage g_average[kTargetCount];

// Samples waiting in the queue of target t (0..4), read under the queue lock.
int QueuedSamples(int t);
// Switching bytes waiting in the command queue, read under the queue lock.
int QueuedCommands();
// The link data as at program start: states, queues, averages, counters, flags (messages
// allowed). For tools and tests that run the link more than once in one process.
void ResetLinkData();

}  // namespace qorw
