// The reader thread and the consumer calls against a simulated unit: samples decoded and
// queued, shots acknowledged on the wire, queues bounded under a slow consumer, switching
// bytes queued or written directly, faults dropped whole, a device that goes away.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include "SimLink.h"
#include "config/Settings.h"
#include "link/LinkPort.h"
#include "link/LinkSetup.h"
#include "link/LinkState.h"
#include "link/Reader.h"
#include "link/Sampling.h"
#include "platform/Ticks.h"

namespace qorw {
namespace {

using sim::Reading;
using sim::TrainerUnit;
using sim::UnitKind;
using test::SimLink;
using test::UnitConfig;
using test::WaitFor;

void SetReading(SimLink& link, int target, int channel, Reading r) {
    link.sim.WithUnit([&](TrainerUnit& u) { u.SetReading(target, channel, r); });
}

// Detects, enables every live target, sets the mode, starts the reader.
void StartPolling(LinkMode mode) {
    ASSERT_EQ(DetectTargets(), 0);
    for (int t = 0; t < kTargetCount; ++t) g_pollEnabled[t] = g_linkState[t] >= kLinkBasic;
    g_linkMode = mode;
    StartReader();
    ASSERT_TRUE(g_readerRunning);
}

// Takes samples of t until pred accepts one; false when none came in time.
bool TakeUntil(int t, TrainerSample& s, const std::function<bool(const TrainerSample&)>& pred) {
    return WaitFor([&] { return TakeSampleAllChannels(t, s) == kTakeOk && pred(s); });
}

TEST(Reader, BasicUnitSamplesAreDecodedAndAShotKeepsThePreviousAim) {
    SimLink link(UnitConfig(UnitKind::basic, "2"));
    SetReading(link, 2, 1, Reading{300, -600, 3000});
    StartPolling(LinkMode::basic);
    EXPECT_EQ(g_readerStarted, true);
    TrainerSample s;
    ASSERT_TRUE(TakeUntil(1, s, [](const TrainerSample& s) { return s.level[0] == 3000; }));
    EXPECT_DOUBLE_EQ(s.x[0], 0.1);
    EXPECT_DOUBLE_EQ(s.y[0], -0.2);
    EXPECT_EQ(s.valid, kValidBasic);

    // The shot frame carries another aim; the queue keeps the last reading's.
    link.sim.WithUnit([](TrainerUnit& u) {
        u.SetReading(2, 1, Reading{-900, 900, 1500});
        u.RaiseShot(2, 1);
    });
    ASSERT_TRUE(TakeUntil(1, s, [](const TrainerSample& s) { return s.shot[0] == 1; }));
    EXPECT_DOUBLE_EQ(s.x[0], 0.1);
    EXPECT_DOUBLE_EQ(s.y[0], -0.2);
    EXPECT_EQ(s.level[0], 3000);
    ASSERT_TRUE(TakeUntil(1, s, [](const TrainerSample& s) { return s.level[0] == 1500; }));
    EXPECT_DOUBLE_EQ(s.x[0], -0.6);
    EXPECT_EQ(s.shot[0], 0) << "the acknowledgement cleared the unit's shot flag";
    EXPECT_EQ(StopReader(), 0);
    EXPECT_FALSE(g_readerRunning);
    EXPECT_FALSE(PortIsOpen());

    const std::vector<uint8_t> wire = link.sim.Received(), pollThenAck = {0xF1, 0xB1};
    const auto shotAck = std::search(wire.begin(), wire.end(), pollThenAck.begin(), pollThenAck.end());
    EXPECT_NE(shotAck, wire.end()) << "0xB0+address right after the poll that saw the shot";
    EXPECT_EQ(link.sim.WithUnit([](TrainerUnit& u) { return u.Acks(2, 1); }), 1);
}

// A consumer that sleeps on its target's wake-up call is woken at once for a shot, and for aim
// samples once two wait (one target brings one every 3 ms): it finds them in pairs, never waits
// long, and the shot ends the batch it comes in.
TEST(Reader, AConsumerIsWokenAtOnceForAShotAndOtherwiseOnceTwoSamplesWait) {
    SimLink link(UnitConfig(UnitKind::basic, "1"));
    SetReading(link, 1, 1, Reading{300, -600, 3000});
    StartPolling(LinkMode::basic);
    int batches = 0, samples = 0, shots = 0, shotsEndingTheirBatch = 0;
    uint32_t longestWait = 0, last = SteadyTicks();
    const uint32_t start = last;
    for (bool raised = false; SteadyTicks() - start < 1500;) {
        if (!raised && SteadyTicks() - start > 700) {
            link.sim.WithUnit([](TrainerUnit& u) { u.RaiseShot(1, 1); });
            raised = true;
        }
        SampleWake(0).WaitUntil(Ticks() + 1000);
        std::vector<int> batch;
        TrainerSample s;
        while (TakeSampleAllChannels(0, s) == kTakeOk) batch.push_back(s.shot[0]);
        if (batch.empty()) continue;
        longestWait = std::max(longestWait, SteadyTicks() - last);
        last = SteadyTicks();
        ++batches;
        samples += int(batch.size());
        for (size_t i = 0; i < batch.size(); ++i)
            if (batch[i]) {
                ++shots;
                if (i + 1 == batch.size()) ++shotsEndingTheirBatch;
            }
    }
    EXPECT_EQ(StopReader(), 0);
    EXPECT_EQ(shots, 1);
    EXPECT_EQ(shotsEndingTheirBatch, 1);
    ASSERT_GT(batches, 100);
    const double perBatch = double(samples) / batches;
    EXPECT_GT(perBatch, 1.6) << samples << " samples in " << batches << " wake-ups";
    EXPECT_LT(perBatch, 3.0);
    EXPECT_LT(longestWait, 100u) << "no wake-up is lost";
}

TEST(Reader, ExtendedAndDualSamplesFillTheirSlotsAndAcknowledgeEachChannel) {
    {
        SimLink link(UnitConfig(UnitKind::extendedOne, "3"));
        SetReading(link, 3, 1, Reading{800, 1600, 8000});
        link.sim.WithUnit([](TrainerUnit& u) { u.RaiseShot(3, 1); });
        StartPolling(LinkMode::extended);
        TrainerSample s;
        ASSERT_TRUE(TakeUntil(2, s, [](const TrainerSample& s) { return s.shot[0] == 1; }));
        EXPECT_DOUBLE_EQ(s.x[0], 0.1);
        EXPECT_DOUBLE_EQ(s.y[1], 0.2);
        EXPECT_EQ(s.level[2], 10);
        EXPECT_EQ(s.valid, kValidExtended);
        ASSERT_TRUE(WaitFor([&] { return link.sim.WithUnit([](TrainerUnit& u) { return u.Acks(3, 1); }) == 1; }));
    }
    {
        SimLink link(UnitConfig(UnitKind::extendedTwo, "1"));
        SetReading(link, 1, 1, Reading{800, 0, 8000});
        SetReading(link, 1, 2, Reading{-1600, 0, 8000});
        link.sim.WithUnit([](TrainerUnit& u) { u.RaiseShot(1, 2); });
        StartPolling(LinkMode::dual);
        TrainerSample s;
        ASSERT_TRUE(TakeUntil(0, s, [](const TrainerSample& s) { return s.shot[2] == 1; }));
        EXPECT_DOUBLE_EQ(s.x[1], 0.1);
        EXPECT_DOUBLE_EQ(s.x[2], -0.2);
        EXPECT_EQ(s.shot[1], 0);
        ASSERT_TRUE(WaitFor([&] { return link.sim.WithUnit([](TrainerUnit& u) { return u.Acks(1, 2); }) == 1; }));
        EXPECT_EQ(link.sim.WithUnit([](TrainerUnit& u) { return u.Acks(1, 1); }), 0);
        const int before = g_shotCounter;
        link.sim.WithUnit([](TrainerUnit& u) { u.RaiseShot(1, 1); });
        ASSERT_TRUE(TakeUntil(0, s, [](const TrainerSample& s) { return s.shot[1] == 1; }));
        EXPECT_EQ(g_shotCounter, before + 1);
    }
}

TEST(Reader, RunningAveragesFollowTheAveragingLength) {
    struct Case {
        uint32_t length;
        double want[3];
        int wantLevel[3];  // truncated at every step
    };
    const Case cases[] = {{3, {0.3, 0.5, 0.9 * (1 - 8.0 / 27)}, {1000, 1666, 2110}},
                          {1, {0.9, 0.9, 0.9}, {3000, 3000, 3000}},
                          {0, {0.9, 0.9, 0.9}, {3000, 3000, 3000}},
                          // "RoundGun = -1" in a hand-edited file: no averaging, not a frozen aim point
                          {uint32_t(-1), {0.9, 0.9, 0.9}, {3000, 3000, 3000}}};
    for (const Case& c : cases) {
        SimLink link(UnitConfig(UnitKind::basic, "1"));
        g_settings.RoundGun = c.length;
        SetReading(link, 1, 1, Reading{2700, -2700, 3000});
        StartPolling(LinkMode::basic);
        for (int i = 0; i < 3; ++i) {
            double x = 0, y = 0;
            int level = 0, shot = -1, valid = 0;
            ASSERT_TRUE(WaitFor([&] { return TakeSample(0, x, y, level, shot, valid) == kTakeOk; }));
            EXPECT_NEAR(x, c.want[i], 1e-12) << "length " << c.length << " sample " << i;
            EXPECT_NEAR(y, -c.want[i], 1e-12);
            EXPECT_EQ(level, c.wantLevel[i]) << "length " << c.length << " sample " << i;
            EXPECT_EQ(valid, kValidBasic);
        }
    }
    SimLink link(UnitConfig(UnitKind::basic, "1"));
    double x;
    int i;
    EXPECT_EQ(TakeSample(5, x, x, i, i, i), kTakeBadTarget);
    EXPECT_EQ(TakeSample(0, x, x, i, i, i), kTakeQueueEmpty);
}

TEST(Reader, ASlowConsumerGetsTheNewest19SamplesAndThinnerPolling) {
    SimLink link(UnitConfig(UnitKind::basic, "1"));
    std::atomic<bool> stop{false};
    std::thread ramp([&] {  // an aim that moves on every millisecond, so samples can be ordered
        for (int16_t x = 1; !stop; x = int16_t(x % 30000 + 1)) {
            SetReading(link, 1, 1, Reading{x, 0, 1000});
            SleepMs(1);
        }
    });
    StartPolling(LinkMode::basic);
    ASSERT_TRUE(WaitFor([] { return QueuedSamples(0) == kQueueMaxWaiting; }));
    EXPECT_GT(g_skipInterval[0], 0) << "polls thin out while the queue is backed up";
    SleepMs(300);  // more polls arrive at a full queue
    EXPECT_EQ(QueuedSamples(0), kQueueMaxWaiting);
    double newestBefore;
    {
        std::lock_guard lock(g_queueLock);
        newestBefore = g_sampleQueue[0][0].x[0];
    }
    std::vector<double> xs;
    TrainerSample s;
    while (TakeSampleAllChannels(0, s) == kTakeOk) xs.push_back(s.x[0]);
    EXPECT_GE(xs.size(), size_t(kQueueMaxWaiting));
    EXPECT_TRUE(std::is_sorted(xs.begin(), xs.end())) << "oldest first, and the oldest were the ones dropped";
    EXPECT_GE(xs.back(), newestBefore);
    // Keeping up brings the polls back to every pass.
    ASSERT_TRUE(WaitFor([&] {
        while (TakeSampleAllChannels(0, s) == kTakeOk) {
        }
        return g_skipInterval[0] == 0;
    }));
    stop = true;
    ramp.join();
}

TEST(Reader, SwitchingBytesAreQueuedWhileTheReaderRunsAndWrittenDirectlyOtherwise) {
    SimLink link(UnitConfig(UnitKind::extendedOne, "1,2"));
    ASSERT_EQ(DetectTargets(), 0);
    link.sim.ClearReceived();

    // No reader, port closed: open, write, close.
    EXPECT_TRUE(SendSwitchingByte(0xC1));
    EXPECT_FALSE(PortIsOpen());
    ASSERT_TRUE(WaitFor([&] { return link.sim.WithUnit([](TrainerUnit& u) { return u.Pulses(1); }) == 1; }));

    // A command goes twice to an extended target and keeps its lit bit.
    EXPECT_TRUE(SendSwitchingCommand(SwitchCommand::LightOn, 1));
    EXPECT_EQ(g_litWord[1] & kLitOn, kLitOn);
    ASSERT_TRUE(WaitFor([&] { return link.sim.WithUnit([](TrainerUnit& u) { return u.LightSwitches(2); }) == 2; }));
    EXPECT_EQ(link.sim.Received(), (std::vector<uint8_t>{0xC1, 0x92, 0x92}));

    for (int t = 0; t < kTargetCount; ++t) g_pollEnabled[t] = false;  // only the commands on the wire
    g_linkMode = LinkMode::extended;
    StartReader();
    link.sim.ClearReceived();
    EXPECT_TRUE(SendSwitchingCommand(SwitchCommand::LightOff, 1));
    EXPECT_EQ(g_litWord[1] & kLitOn, 0u);
    ASSERT_TRUE(WaitFor([&] { return link.sim.WithUnit([](TrainerUnit& u) { return !u.Lit(2); }); }));
    ASSERT_TRUE(WaitFor([] { return ReaderStatistics().commandBytes == 2; })) << "written by the reader";
    // The unit may still be reading the second byte when the reader has written it.
    ASSERT_TRUE(WaitFor([&] { return link.sim.Received().size() >= 2; }));
    EXPECT_EQ(link.sim.Received(), (std::vector<uint8_t>{0xA2, 0xA2}));
    StopReader();
}

TEST(Reader, AFullCommandQueueKeeps39BytesAndRefusesMore) {
    SimLink link(UnitConfig(UnitKind::basic, "1"));
    g_readerRunning = true;  // as while a reader runs; nothing drains here
    for (int i = 0; i < kCommandQueueMaxCount; ++i) EXPECT_TRUE(SendSwitchingByte(uint8_t(0x90 + i % 5)));
    EXPECT_FALSE(SendSwitchingByte(0xA0));
    EXPECT_EQ(QueuedCommands(), kCommandQueueMaxCount);
    {
        std::lock_guard lock(g_queueLock);
        EXPECT_EQ(g_commandQueue[kCommandQueueMaxCount - 1], uint8_t(0x90 + (kCommandQueueMaxCount - 1) % 5));
        g_commandCount = 0;
    }
    g_readerRunning = false;
}

TEST(Reader, FaultyRepliesAreDroppedWholeAndTheLinkRecovers) {
    struct Case {
        UnitKind kind;
        sim::FaultRates faults;
    };
    const Case cases[] = {
        {UnitKind::basic, {0.12, 0.12, 0.06, 0.12, 0.12, 0.03}},
        {UnitKind::extendedOne, {0.12, 0.12, 0.06, 0.12, 0.12, 0.03}},
    };
    for (const Case& c : cases) {
        sim::SimConfig config = UnitConfig(c.kind, "1,2,3");
        config.faults = c.faults;
        SimLink link(config);
        const Reading r[3] = {{100, 200, 1000}, {-300, 400, 2000}, {500, -600, 4000}};
        for (int t = 1; t <= 3; ++t) SetReading(link, t, 1, r[t - 1]);
        StartPolling(c.kind == UnitKind::basic ? LinkMode::basic : LinkMode::extended);
        int taken = 0;
        TrainerSample s;
        ASSERT_TRUE(WaitFor([&] {
            for (int t = 0; t < 3; ++t) {
                while (TakeSampleAllChannels(t, s) == kTakeOk) {
                    ++taken;
                    EXPECT_DOUBLE_EQ(s.x[0], double(r[t].x) / r[t].level) << "target " << t + 1;
                    EXPECT_DOUBLE_EQ(s.y[0], double(r[t].y) / r[t].level) << "target " << t + 1;
                    EXPECT_EQ(s.level[0], r[t].level);
                    EXPECT_EQ(s.shot[0], 0);
                }
            }
            return taken >= 150;
        })) << "samples keep coming after faults";
        EXPECT_GT(ReaderStatistics().failedPolls, 0u);
        StopReader();
    }
}

TEST(Reader, OneLateReplyDoesNotLeaveEveryLaterReadOneReplyBehind) {
    SimLink link(UnitConfig(UnitKind::basic, "1,2,3"));
    StartPolling(LinkMode::basic);
    auto takeAll = [] {
        int n = 0;
        TrainerSample s;
        for (int t = 0; t < 3; ++t)
            while (TakeSampleAllChannels(t, s) == kTakeOk) ++n;
        return n;
    };
    int taken = 0;
    ASSERT_TRUE(WaitFor([&] { return (taken += takeAll()) >= 30; }));
    link.sim.DelayNextReply(40);  // after the 29 ms time-out, before the next poll's reply
    const uint64_t replies = link.sim.Replies();
    ASSERT_TRUE(WaitFor([&] { return link.sim.Replies() > replies + 10; }));
    takeAll();
    taken = 0;
    EXPECT_TRUE(WaitFor([&] { return (taken += takeAll()) >= 100; }));
}

TEST(Reader, APortThatCannotBeOpenedGivesOneMessageAndNoSamples) {
    SimLink link(UnitConfig(UnitKind::basic, "1"));
    g_linkState[0] = kLinkBasic;
    g_pollEnabled[0] = true;
    g_settings.SerialPort = 5;  // mapped to nothing
    StartReader();
    ASSERT_TRUE(WaitFor([] { return !g_readerRunning; })) << "the reader ends at once";
    EXPECT_TRUE(g_linkLost) << "a series on this reader must learn that it has no line";
    EXPECT_EQ(StopReader(), 0);
    EXPECT_FALSE(SendSwitchingByte(0x90)) << "nowhere to write it";
    const auto shown = link.messages.Messages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, "Тренажер не найден!");
    EXPECT_EQ(QueuedSamples(0), 0);
}

// The pseudo-terminal closes under the reader: it stops polling the dead port and lets it go
// (a switching byte has nowhere to go), and still stops by joining.
TEST(Reader, ADeviceThatGoesAwayEndsThePollingAndTheReaderStillStops) {
    SimLink link(UnitConfig(UnitKind::basic, "1,2"));
    StartPolling(LinkMode::basic);
    TrainerSample s;
    ASSERT_TRUE(WaitFor([&] { return TakeSampleAllChannels(0, s) == kTakeOk; }));
    link.sim.Stop();
    ASSERT_TRUE(WaitFor([] { return !g_readerRunning; })) << "no more polls of a dead port";
    EXPECT_FALSE(SendSwitchingByte(0x90)) << "nowhere to write it";
    EXPECT_EQ(QueuedCommands(), 0);
    while (TakeSampleAllChannels(0, s) == kTakeOk) {
    }
    const uint64_t samples = ReaderStatistics().samples;
    SleepMs(50);
    EXPECT_EQ(ReaderStatistics().samples, samples);
    StopReader();
    EXPECT_FALSE(PortIsOpen());
    EXPECT_EQ(DetectTargets(), 1) << "the device is gone";
}

}  // namespace
}  // namespace qorw

namespace qorw {
namespace {

// Two shooters on each of two two-channel targets, eight shots each, fired while the line
// delivers late, damaged, cut and misaddressed replies.
struct TwoShooterCounts {
    int shots[2][2] = {};  // [target][channel]
};

// The first shot comes once detection and the link check are done (a unit holds one pending
// shot per channel: shots fired before anyone polls would merge).
constexpr uint32_t kFirstShotMs = 4000;

TwoShooterCounts ShootTwoShootersPerTarget(sim::ShotReport report, const sim::FaultRates& faults) {
    sim::SimConfig config = UnitConfig(UnitKind::extendedTwo, "1,2");
    config.faults = faults;
    config.shotReport = report;
    std::string script;
    for (int k = 0; k < 8; ++k)
        for (int target = 1; target <= 2; ++target)
            for (int channel = 1; channel <= 2; ++channel)
                script += std::to_string(kFirstShotMs + 450 * k + 110 * (2 * (target - 1) + channel - 1)) + " " +
                          std::to_string(target) + " " + std::to_string(channel) + " 100 200 8000 shot\n";
    auto source = std::make_unique<sim::ScriptSource>();
    std::string error;
    EXPECT_TRUE(source->Parse(script, &error)) << error;
    TwoShooterCounts counts;
    const uint32_t start = SteadyTicks();  // about when the script's clock starts
    SimLink link(config, std::move(source));
    StartPolling(LinkMode::dual);
    EXPECT_LT(SteadyTicks() - start, kFirstShotMs) << "shots fired before the polls start would merge";
    TrainerSample s;
    while (SteadyTicks() - start < kFirstShotMs + 450 * 8 + 3000) {
        for (int t = 0; t < 2; ++t)
            while (TakeSampleAllChannels(t, s) == kTakeOk)
                for (int c = 0; c < 2; ++c) counts.shots[t][c] += s.shot[c + 1];
        SleepMs(2);
    }
    StopReader();
    return counts;
}

// Late replies: one in twelve comes after the time-out. Before each step the line is emptied,
// the sender is checked and a timed-out step waits for the line to go quiet, so a late
// channel-1 frame never passes for channel 2's answer.
const sim::FaultRates kLineFaults{.checksum = 0.03, .sender = 0.03, .garbage = 0.03, .shortReply = 0.03, .late = 0.08};

TEST(Reader, TwoShootersGetEveryShotOnceOnTheirOwnChannelFromAUnitThatRepeatsUntilAcknowledged) {
    const TwoShooterCounts got = ShootTwoShootersPerTarget(sim::ShotReport::untilAcknowledged, kLineFaults);
    for (int t = 0; t < 2; ++t)
        for (int c = 0; c < 2; ++c) EXPECT_EQ(got.shots[t][c], 8) << "target " << t + 1 << " channel " << c + 1;
}

TEST(Reader, TwoShootersOnAUnitThatReportsOnceNeverGetAShotTheyDidNotFire) {
    TwoShooterCounts got = ShootTwoShootersPerTarget(sim::ShotReport::once, {});
    for (int t = 0; t < 2; ++t)
        for (int c = 0; c < 2; ++c) EXPECT_EQ(got.shots[t][c], 8) << "a clean line: target " << t + 1 << " channel " << c + 1;
    // Under faults such a unit loses the shots of dropped polls, but none is invented or moved.
    got = ShootTwoShootersPerTarget(sim::ShotReport::once, kLineFaults);
    for (int t = 0; t < 2; ++t)
        for (int c = 0; c < 2; ++c) EXPECT_LE(got.shots[t][c], 8) << "target " << t + 1 << " channel " << c + 1;
}

// The light-off bytes queued as a programme ends must reach the unit though the reader is
// stopped right after; none of them may turn up in a later run.
TEST(Reader, SwitchingBytesQueuedBeforeTheStopAreWrittenAndNeverLater) {
    SimLink link(UnitConfig(UnitKind::extendedOne, "1,2,3"));
    ASSERT_EQ(DetectTargets(), 0);
    g_linkMode = LinkMode::extended;
    for (int round = 0; round < 5; ++round) {
        StartReader();  // polls nothing: the reader sleeps through its passes, where it sees a stop
        SleepMs(20);
        link.sim.ClearReceived();
        ASSERT_TRUE(SendSwitchingByte(uint8_t(0xA1 + round % 3)));
        StopReader();
        EXPECT_EQ(QueuedCommands(), 0) << "round " << round;
        ASSERT_TRUE(WaitFor([&] { return !link.sim.Received().empty(); }, 2000)) << "round " << round;
        EXPECT_EQ(link.sim.Received(), (std::vector<uint8_t>{uint8_t(0xA1 + round % 3)})) << "round " << round;
    }
    link.sim.ClearReceived();
    StartReader();
    SleepMs(50);
    StopReader();
    for (uint8_t b : link.sim.Received())  // the link check's polls only
        EXPECT_FALSE(b >= 0x90 && b <= 0xAF) << "a later run wrote a stale switching byte " << int(b);
}

// A consumer far behind: the queue is full and keeps taking new readings, but the shot the unit
// was told about stays until it is taken.
TEST(Reader, AFullQueueDropsReadingsButNeverAnAcknowledgedShot) {
    SimLink link(UnitConfig(UnitKind::basic, "1"));
    SetReading(link, 1, 1, Reading{300, 300, 3000});
    link.sim.WithUnit([](TrainerUnit& u) { u.RaiseShot(1, 1); });
    StartPolling(LinkMode::basic);
    ASSERT_TRUE(WaitFor([&] { return link.sim.WithUnit([](TrainerUnit& u) { return u.Acks(1, 1); }) == 1; }));
    const uint64_t queued = ReaderStatistics().samples;
    ASSERT_TRUE(WaitFor([&] { return ReaderStatistics().samples >= queued + kQueueMaxWaiting + 5; }, 30000))
        << "the shot is now older than a full queue";
    EXPECT_EQ(QueuedSamples(0), kQueueMaxWaiting);
    int shots = 0;
    TrainerSample s;
    while (TakeSampleAllChannels(0, s) == kTakeOk) shots += s.shot[0];
    EXPECT_EQ(shots, 1);
}

// The device goes away in the middle of a series: the reader says so once, stops polling the
// dead port and lets it go, and still ends by joining.
TEST(Reader, ADeviceThatGoesAwayIsReportedOnce) {
    SimLink link(UnitConfig(UnitKind::basic, "1"));
    StartPolling(LinkMode::basic);
    TrainerSample s;
    ASSERT_TRUE(WaitFor([&] { return TakeSampleAllChannels(0, s) == kTakeOk; }));
    EXPECT_FALSE(g_linkLost);
    link.sim.Stop();
    ASSERT_TRUE(WaitFor([] { return g_linkLost.load(); }));
    ASSERT_TRUE(WaitFor([] { return !g_readerRunning && !PortIsOpen(); })) << "no more polls of a dead port";
    EXPECT_EQ(StopReader(), 0);
    const auto shown = link.messages.Messages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, "Ошибка передачи данных!");
    // The device it was open on, though the map's link to it is gone by now.
    EXPECT_NE(shown[0].text.find("Связь с тренажером потеряна: порт COM3 (" + link.home.File("Ports/COM3") + ")"),
              std::string::npos)
        << shown[0].text;
    EXPECT_TRUE(g_linkLost) << "still known after the stop";
}

}  // namespace
}  // namespace qorw
