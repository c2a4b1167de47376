#include "link/Reader.h"

#include <time.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "config/Settings.h"
#include "link/LinkPort.h"
#include "link/LinkSetup.h"
#include "link/LinkState.h"
#include "link/LinkTexts.h"
#include "link/Sampling.h"
#include "platform/Event.h"
#include "platform/MessageSink.h"
#include "platform/ThreadName.h"
#include "platform/Ticks.h"

namespace qorw {

namespace {

constexpr uint32_t kStartWaitMs = 300;
constexpr uint32_t kStopWaitMs = 500;
constexpr int kCommandPauseMs = 6;
constexpr int kPassPauseMs = 1;
constexpr int kBacklogHigh = 5;  // above: thin the polls; below: poll more often again
// A target's consumer is woken at once for a shot; for aim samples when two wait or the oldest
// has waited this long. With one target the line brings a sample every 3 ms: a thread woken for
// each costs more than the sample, and the screen shows one picture every 16 ms anyway.
constexpr auto kConsumerWakeAfter = std::chrono::milliseconds(2);
constexpr int kConsumerWakeCount = 2;

std::thread g_thread;
ManualResetEvent g_startedEvent;
ManualResetEvent g_stopEvent;
ManualResetEvent g_endedEvent;

// Guarded by g_queueLock: when the oldest waiting sample of each target came, and whether its
// consumer was woken for what waits. A consumer takes every waiting sample before it sleeps.
std::chrono::steady_clock::time_point g_oldestWaitingAt[kTargetCount];
bool g_consumerWoken[kTargetCount] = {};

std::atomic<uint64_t> g_passes{0}, g_samples{0}, g_failedPolls{0}, g_commandBytes{0}, g_cpuMicroseconds{0};
std::atomic<uint64_t> g_samplesOf[kTargetCount];

uint64_t ThreadCpuMicroseconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return uint64_t(ts.tv_sec) * 1000000u + uint64_t(ts.tv_nsec) / 1000u;
}

// Puts a polled sample at the front of the queue of t. In basic mode a shot reply keeps the
// coordinates and level of the last reading: the unit's shot frame does not carry the aim.
bool CarriesShot(const TrainerSample& s) { return s.shot[0] || s.shot[1] || s.shot[2]; }

void QueueSample(int t, const TrainerSample& polled, LinkMode mode) {
    std::lock_guard lock(g_queueLock);
    TrainerSample* q = g_sampleQueue[t];
    int count = g_queueCount[t];
    if (count == 0) {
        g_oldestWaitingAt[t] = std::chrono::steady_clock::now();
        g_consumerWoken[t] = false;
    }
    const TrainerSample previous = q[0];  // the last reading, even when it was taken
    if (count == kQueueMaxWaiting) {
        // A full queue makes room by dropping its oldest reading. A shot has been acknowledged
        // when it was polled, so the unit will not report it again: it is never the one dropped
        // (unless the queue holds nothing but shots).
        int drop = count - 1;
        while (drop >= 0 && CarriesShot(q[drop])) --drop;
        if (drop < 0) drop = count - 1;
        for (int i = drop; i < count - 1; ++i) q[i] = q[i + 1];
        --count;
    }
    for (int i = count; i > 0; --i) q[i] = q[i - 1];
    TrainerSample& front = q[0];
    front = previous;
    if (mode == LinkMode::basic) {
        if (!polled.shot[0]) {
            front.x[0] = polled.x[0];
            front.y[0] = polled.y[0];
            front.level[0] = polled.level[0];
        }
        front.shot[0] = polled.shot[0];
        front.valid = polled.valid;
    } else {
        front = polled;
        if (mode == LinkMode::extended) ClearSlot(front, 2);
        front.valid = kValidExtended;
    }
    g_queueCount[t] = count + 1;
}

// A consumer that falls behind gets its target polled less often, so the line serves the
// others; the interval grows fast and shrinks slowly.
bool SkipThisPass(int t) {
    const int waiting = QueuedSamples(t);
    if (waiting > kBacklogHigh && g_skipInterval[t] < kMaxSkipInterval) g_skipInterval[t] += 2;
    if (waiting < kBacklogHigh && g_skipInterval[t] > 0) g_skipInterval[t] -= 1;
    if (g_skipCounter[t] < g_skipInterval[t]) {
        ++g_skipCounter[t];
        return true;
    }
    g_skipCounter[t] = 0;
    return false;
}

// A device that goes away mid-series is told once (the shots taken stay): the reader stops
// polling it, and whoever watches the run learns it from the flag.
bool NoteLinkLost() {
    if (!PortGone()) return false;
    if (!g_linkLost.exchange(true) && g_messagesAllowed.exchange(false))
        ShowMessage(FormatLinkLost(OpenedPortDisplayName(g_settings.SerialPort)), kCaptionTransferError, MsgIcon::Error);
    return true;
}

// After every poll: wakes the consumers whose samples are due (`shotOf` a target whose sample
// just brought a shot, or -1).
void WakeConsumersDue(int shotOf) {
    const auto now = std::chrono::steady_clock::now();
    for (int t = 0; t < kTargetCount; ++t) {
        {
            std::lock_guard lock(g_queueLock);
            const int count = g_queueCount[t];
            if (count == 0 || g_consumerWoken[t]) continue;
            if (t != shotOf && count < kConsumerWakeCount && now - g_oldestWaitingAt[t] < kConsumerWakeAfter) continue;
            g_consumerWoken[t] = true;
        }
        SampleWake(t).Wake();
    }
}

void PollTargets() {
    for (int t = 0; t < kTargetCount; ++t) {
        if (g_linkState[t] < kLinkBasic || SkipThisPass(t) || !g_pollEnabled[t]) continue;
        const LinkMode mode = g_linkMode;
        TrainerSample s;
        if (PollTarget(PortChannel(), mode, t, s) != kPollOk) {
            ++g_failedPolls;
            WakeConsumersDue(-1);
            continue;  // a bad or missing reply is dropped whole
        }
        QueueSample(t, s, mode);
        ++g_samples;
        ++g_samplesOf[t];
        WakeConsumersDue(CarriesShot(s) ? t : -1);
    }
    WakeConsumersDue(-1);  // the targets skipped this pass
}

// What the reader was asked to write when it ends: written while the port is still open (the
// light-off bytes at the end of a programme must reach the unit), or dropped when it is not,
// so that no stale byte reaches a later run. From now on bytes go straight to the port.
void WriteCommandsLeftAtStop(bool portOpen) {
    uint8_t left[kCommandQueueCapacity];
    int count;
    {
        std::lock_guard lock(g_queueLock);
        g_readerRunning = false;
        count = g_commandCount;
        std::copy(g_commandQueue, g_commandQueue + count, left);
        g_commandCount = 0;
    }
    for (int i = 0; portOpen && i < count; ++i) {
        if (i > 0) SleepMs(kCommandPauseMs);
        WriteByte(left[i]);
        ++g_commandBytes;
    }
}

void WriteQueuedCommands() {
    for (;;) {
        uint8_t b;
        {
            std::lock_guard lock(g_queueLock);
            if (g_commandCount == 0) return;
            b = g_commandQueue[0];
            std::copy(g_commandQueue + 1, g_commandQueue + kCommandQueueCapacity, g_commandQueue);
            --g_commandCount;
        }
        WriteByte(b);
        ++g_commandBytes;
        SleepMs(kCommandPauseMs);  // the unit needs time to switch before the next command
    }
}

void ReaderLoop() {
    NameThisThread("qorw-reader");
    const uint64_t cpuStart = ThreadCpuMicroseconds();
    bool portOpen = PortIsOpen() || OpenPort(g_settings.SerialPort, true) == 0;
    if (!portOpen) {
        // A unit that answered its detection and whose port cannot be opened now (unplugged, or
        // taken by another program): a series on this reader gets nothing, and must know it.
        g_messagesAllowed = false;
        for (int t = 0; t < kTargetCount; ++t)
            if (g_linkState[t] >= kLinkBasic) g_linkLost = true;
    }
    for (int t = 0; t < kTargetCount; ++t) {
        g_skipInterval[t] = 0;
        g_skipCounter[t] = 0;
    }
    g_readerRunning = true;  // before the event: whoever waited for it sees a running reader
    g_startedEvent.Set();
    while (portOpen && !g_stopEvent.IsSet()) {
        PollTargets();
        WriteQueuedCommands();
        if (NoteLinkLost()) {
            portOpen = false;  // nothing more to poll; the queued bytes have nowhere to go
            break;
        }
        ++g_passes;
        if ((g_passes & 0xFF) == 0) g_cpuMicroseconds = ThreadCpuMicroseconds() - cpuStart;
        SleepMs(kPassPauseMs);
    }
    g_startedEvent.Reset();
    // Under the queue lock, so a switching byte is either queued before this (and written here)
    // or written directly after it.
    WriteCommandsLeftAtStop(portOpen);
    ClosePort();
    g_cpuMicroseconds = ThreadCpuMicroseconds() - cpuStart;
    g_endedEvent.Set();
}

}  // namespace

void StartReader() {
    if (g_thread.joinable()) StopReader();
    CheckLink();
    g_stopEvent.Reset();
    g_startedEvent.Reset();
    g_endedEvent.Reset();
    g_passes = g_samples = g_failedPolls = g_commandBytes = g_cpuMicroseconds = 0;
    for (auto& n : g_samplesOf) n = 0;
    g_linkLost = false;
    g_thread = std::thread(ReaderLoop);
    g_startedEvent.Wait(kStartWaitMs);
    g_readerStarted = true;
}

int StopReader() {
    g_readerStarted = false;
    if (!g_thread.joinable()) return 0;
    g_stopEvent.Set();
    // A pass lasts at most a few time-outs; a thread is never killed, so a late one is waited for.
    const bool inTime = g_endedEvent.Wait(kStopWaitMs);
    g_thread.join();
    return inTime ? 0 : 1;
}

void EnableTargetsForExercise(const int targetTypes[5], int typeCount) {
    for (int t = 0; t < kTargetCount; ++t) g_pollEnabled[t] = targetTypes[t] > 0 && targetTypes[t] < typeCount;
}

void EnableOneTarget(int t) {
    for (int i = 0; i < kTargetCount; ++i) g_pollEnabled[i] = i == t;
}

LinkMode ChooseLinkMode(bool bothShooters) {
    for (int t = 0; t < kTargetCount; ++t) {
        if (g_linkState[t] == kLinkBasic) return LinkMode::basic;
        if (g_linkState[t] == kLinkExtendedOne) return LinkMode::extended;
        if (g_linkState[t] == kLinkExtendedTwo) return bothShooters ? LinkMode::dual : LinkMode::extended;
    }
    return LinkMode::basic;
}

bool SendSwitchingByte(uint8_t b) {
    {
        std::lock_guard lock(g_queueLock);
        if (g_readerRunning) {
            g_commandQueue[g_commandCount] = b;
            if (g_commandCount < kCommandQueueMaxCount) {
                ++g_commandCount;
                return true;
            }
            return false;  // full: the byte stands beyond the count and is never written
        }
    }
    std::lock_guard lock(PortLock());
    if (PortIsOpen()) return WriteByte(b);
    if (OpenPort(g_settings.SerialPort, true) != 0) return false;
    const bool written = WriteByte(b);
    ClosePort();
    return written;
}

bool SendSwitchingCommand(SwitchCommand command, int t) {
    const SwitchBytes bytes = SwitchingBytes(command, t, t >= 0 && t < kTargetCount ? g_linkState[t] : 0);
    if (bytes.times == 0) return false;
    if (command == SwitchCommand::LightOn) g_litWord[t].fetch_or(kLitOn);
    if (command == SwitchCommand::LightOff) g_litWord[t].fetch_and(~kLitOn);
    bool ok = true;
    for (int i = 0; i < bytes.times; ++i) {
        if (i > 0) SleepMs(kSwitchRepeatGapMs);
        ok = SendSwitchingByte(bytes.byte) && ok;
    }
    return ok;
}

ReaderFigures ReaderStatistics() {
    ReaderFigures figures{g_passes, g_samples, g_failedPolls, g_commandBytes, g_cpuMicroseconds, {}};
    for (int t = 0; t < kTargetCount; ++t) figures.samplesOf[t] = g_samplesOf[t];
    return figures;
}

}  // namespace qorw
