// The shooter thread: set-up, start, the loop, the end rules, the end and Stop. Recording a shot
// is in ShotRecording.cpp.
#include "engine/ShooterThread.h"

#include <algorithm>
#include <ctime>

#include "active/SmartTarget.h"
#include "config/ProgramFolder.h"
#include "config/Settings.h"
#include "engine/LevelScale.h"
#include "engine/ShooterThreadState.h"
#include "engine/WakeRules.h"
#include "link/LinkState.h"
#include "link/Reader.h"
#include "link/Sampling.h"
#include "platform/ThreadName.h"
#include "platform/Ticks.h"
#include "targets/StatisticView.h"
#include "targets/TargetType.h"
#include "targets/TargetView.h"
#include "zeroing/Zeroing.h"

namespace qorw {

namespace {

constexpr int kSides[] = {1, 2, 3, 4};  // left, right, top, bottom

bool TypeValid(TargetType type) { return type > 0 && size_t(type) < g_targetTypes.size(); }

void FormatStartText(int64_t seconds, std::string& text) {
    const std::time_t t = std::time_t(seconds);
    std::tm local{};
    localtime_r(&t, &local);
    char buffer[64];
    std::strftime(buffer, sizeof buffer, "%d.%m.%y   %H:%M:%S", &local);
    text = buffer;
}

}  // namespace

CShooterThread::CShooterThread() : s_(new State) {}

CShooterThread::~CShooterThread() {
    if (thread_.joinable()) Stop();
    if (runner_) runner_->SetRearmHandler(nullptr);
    delete s_;
}

void CShooterThread::SetUp(TargetView* targetWindow, StatisticView* statisticWindow, CSmartTarget* runner,
                           const ExerciseDescription& exercise, int targetIndex) {
    target_ = targetWindow;
    statistic_ = statisticWindow;
    runner_ = runner;
    exercise_ = exercise;
    index_ = targetIndex;

    State& s = *s_;
    s.typeValid = targetIndex >= 0 && targetIndex < kTargetPositions && TypeValid(exercise.TargetTypes[targetIndex]);
    s.bothShooters = exercise.FlagBothShooters == 1;
    s.competition = exercise.Qor_mode == 1;
    s.activeMode = exercise.FlagSmartTarget != 0;
    s.fireTransfer = exercise.FlagChangeTargets != 0;
    s.timeLimitS = exercise.Time;
    // The lists are fixed: an exercise asking for more ends its series when they are full.
    s.shotLimit = std::min<int>(exercise.NumShoots, kMaxShots);
    s.sightingLimit = std::clamp<int>(exercise.NumPreShoots, 0, kMaxSightingShots);
    s.shotSound = ProgramPath("Sounds/" + exercise.SoundShoot);
    s.keepBeforeMs = g_settings.TraceKeepBefore;
    {
        std::lock_guard lock(s.lock);
        ResetShooterResult(s.result[0], targetIndex);
        ResetShooterResult(s.result[1], targetIndex);
    }
    if (s.typeValid) {
        if (target_) target_->ClearSeries();
        ShowStatistics();
    }
    stopRequested_ = false;
    s.running = 1;
    s.refreshCounter = 1;
    s.litCopy = 1;
    if (runner_) runner_->SetRearmHandler([this](int channel) { Rearm(channel); });
    done_.Reset();
    start_.Reset();
    started_.Reset();
    stop_.Reset();
    // The loop sleeps on its target's wake-up call between samples: a stop wakes it as well.
    stop_.AlsoWake(&SampleWake(targetIndex));
}

void CShooterThread::Launch(const ManualResetEvent& commonStart) {
    if (thread_.joinable()) thread_.join();
    commonStart_ = &commonStart;
    thread_ = std::thread([this] { Run(); });
}

void CShooterThread::Run() {
    const std::string name = "qorw-shooter-" + std::to_string(index_ + 1);
    NameThisThread(name.c_str());
    UsePreciseTimers();
    Prepare();
    int code;
    while ((code = Pass()) == 0) WaitForWork();
    Finish(code);
}

// A pass has work when a sample is queued for the target, when the thread is to stop, or when
// a rule of time comes due; the thread sleeps until the first of these rather than waking every
// millisecond to find nothing.
void CShooterThread::WaitForWork() {
    State& s = *s_;
    // The target's programme steps on the millisecond, and the runner's timers change the lit
    // word on the GUI thread: with active targets the loop looks every millisecond.
    if (s.activeMode) {
        SleepMs(1);
        return;
    }
    if (s.running > 0 && QueuedSamples(index_) > 0) return;
    const uint32_t now = Ticks();
    SampleWake(index_).WaitUntil(now + MsToNextRule(now));
}

uint32_t CShooterThread::MsToNextRule(uint32_t now) const {
    const State& s = *s_;
    // The clock is shown to a tenth, rounded: its text turns 50 or 51 ms into each tenth.
    uint32_t wait = std::min(MsToPhase(now, s.clockStart, 100, 50), MsToPhase(now, s.clockStart, 100, 51));
    if (s.timeLimitS > 0) wait = std::min(wait, MsToTimeLimit(now, s.clockStart, s.timeLimitS));
    for (int c = 0; c < 2; ++c)
        if (s.shotReady[c] == 0) wait = std::min(wait, MsTo(now, s.lastShotTime[c] + s.rearmDelayMs[c] + 1));
    if (s.refreshOwed) {
        const uint32_t interval = g_settings.RedrawInterval;
        wait = std::min(wait, interval > s.refreshCounter ? interval - s.refreshCounter + 1 : 1);
    }
    return wait;
}

void CShooterThread::Prepare() {
    State& s = *s_;
    done_.Reset();
    finished_ = false;
    stopRequested_ = false;
    s.refreshCounter = 0;
    for (int c = 0; c < 2; ++c) {
        s.shotReady[c] = 1;
        s.rearmDelayMs[c] = kRearmFallbackMs;
    }
    const int64_t now = int64_t(std::time(nullptr));
    {
        std::lock_guard lock(s.lock);
        for (ShooterResult& r : s.result) {
            ResetShooterResult(r, index_);
            r.startTime = now;
            FormatStartText(now, r.startText);
        }
        s.result[0].sightingShots = 0;
        s.result[0].sightingPhase = s.competition ? 1 : 0;
        // Room for every shot's trace now, so that an open trace's place never moves.
        if (s.keepBeforeMs > 0)
            for (ShooterResult& r : s.result) {
                r.shotTraces.reserve(kMaxShots);
                r.sightingTraces.reserve(kMaxSightingShots);
            }
    }
    if (s.typeValid && target_) target_->ClearSeries();
    if (s.typeValid || s.running == 1) ShowStatistics();
    if (s.running == 1) s.litCopy = s.activeMode ? 0 : 1;

    // Every thread of a run derives the same mode from the same unit; the last one decides.
    const int state = index_ >= 0 && index_ < kTargetCount ? g_linkState[index_] : kLinkUnknown;
    s.singleChannel = state == kLinkBasic;
    if (state == kLinkBasic)
        g_linkMode = LinkMode::basic;
    else if (state > kLinkBasic)
        g_linkMode = s.bothShooters && state == kLinkExtendedTwo ? LinkMode::dual : LinkMode::extended;

    // Stale samples go, and the running averages start from fresh readings.
    for (int i = 0; i < kDrainSamples; ++i) {
        double x, y;
        int level, shot, valid;
        if (s.singleChannel)
            TakeSample(index_, x, y, level, shot, valid);
        else
            TakeSampleAllChannels(index_, s.sample);
        SleepMs(1);
    }
    s.running = 1;
    for (int c = 0; c < 2; ++c) s.aimX[c] = s.aimY[c] = 0;

    s.programmeStarted = false;
    if (s.activeMode) {
        if (s.competition) {
            SwitchLight(true);  // lit for the sighting shots; the programme starts after them
        } else {
            SwitchLight(false);
            if (runner_) runner_->Start();
            s.programmeStarted = true;
        }
    }
    if (target_ && index_ >= 0 && index_ < kTargetCount) target_->SetActiveState(g_litWord[index_].load(), s.activeMode);

    if (commonStart_) commonStart_->Wait(kCommonStartWaitMs);
    s.clockStart = Ticks();
    for (TraceKeeper& keeper : s.traces) keeper.Start(s.clockStart, s.keepBeforeMs);
    s.lastPassAt = s.clockStart;
    s.refreshOwed = false;
    started_.Set();
}

int CShooterThread::Pass() {
    State& s = *s_;
    uint32_t now = Ticks();
    if (s.running > 0 && QueuedSamples(index_) > 0) {
        if (s.singleChannel)
            TakeSingleChannel(now);
        else
            TakePerChannel(now);
    }

    now = Ticks();
    const double elapsed = double(now - s.clockStart) / 1000.0;
    {
        std::lock_guard lock(s.lock);
        s.result[0].elapsed = elapsed;
        if (s.bothShooters) s.result[1].elapsed = elapsed;
    }

    if (s.activeMode) {
        // The programme of a competition starts only once the sighting shots are done.
        if (runner_ && s.programmeStarted)
            runner_->Poll(now - s.clockStart + (s.timeLimitS != 0 ? kTimedProgrammeLeadMs : 0));
        const uint32_t lit = g_litWord[index_].load();
        if (lit != s.litCopy) {
            s.litCopy = lit;
            if (target_) target_->SetActiveState(lit, true);
        }
    }

    for (int c = 0; c < 2; ++c)
        if (s.shotReady[c] == 0 && now - s.lastShotTime[c] > s.rearmDelayMs[c]) s.shotReady[c] = 1;

    Refresh(now);
    return EndRules();
}

// The windows are redrawn every RedrawInterval passes of a millisecond.
void CShooterThread::Refresh(uint32_t now) {
    State& s = *s_;
    const uint32_t since = now - s.lastPassAt;
    s.lastPassAt = now;
    if (since > 1) s.refreshCounter = uint32_t(std::min<uint64_t>(uint64_t(s.refreshCounter) + since - 1, UINT32_MAX / 2));
    s.refreshOwed = s.refreshCounter < g_settings.RedrawInterval;
    if (!s.refreshOwed) {
        ShowStatistics();
        if (target_) target_->Invalidate();
        s.refreshCounter = 0;
    }
    ++s.refreshCounter;
}

void CShooterThread::TakeSingleChannel(uint32_t now) {
    State& s = *s_;
    double x, y;
    int level, shot, valid;
    if (TakeSample(index_, x, y, level, shot, valid) != kTakeOk) return;
    s.running = valid;
    {
        std::lock_guard lock(s.lock);
        s.result[0].level[0] = level;
    }
    if (!target_) return;
    ToTargetCoords(index_, 0, x, y, s.aimX[0], s.aimY[0]);
    KeepTraceSample(0, now, level > g_levelThreshold.load());
    if (level > g_levelThreshold.load()) {
        target_->ShowAimPoint(true, 0, s.aimX[0], s.aimY[0]);
    } else {
        target_->EraseAimTrace(0);
        for (int side : kSides) target_->SetEdgeArrow(side, false, 0);
    }
    if (shot == 1 && s.shotReady[0] == 1) TakeShot(0, s.aimX[0], s.aimY[0], now, false);
}

void CShooterThread::TakePerChannel(uint32_t now) {
    State& s = *s_;
    if (TakeSampleAllChannels(index_, s.sample) != kTakeOk) return;
    bool shotTaken = false;
    const int channels = s.bothShooters ? 2 : 1;
    for (int c = 0; c < channels; ++c) {
        if (!s.result[c].active) continue;
        const int slot = c + 1;
        {
            std::lock_guard lock(s.lock);
            s.result[0].level[c] = s.sample.level[slot];
        }
        if (!target_) continue;
        ToTargetCoords(index_, c, s.sample.x[slot], s.sample.y[slot], s.aimX[c], s.aimY[c]);
        KeepTraceSample(c, now, s.sample.level[slot] > g_levelThreshold.load());
        if (s.sample.level[slot] > g_levelThreshold.load()) {
            target_->ShowAimPoint(true, c, s.aimX[c], s.aimY[c]);
        } else {
            target_->ShowAimPoint(false, c, s.aimX[c], s.aimY[c]);
            HideAim(c);
        }
        if (s.sample.shot[slot] == 1 && s.shotReady[c] == 1) {
            TakeShot(c, s.aimX[c], s.aimY[c], now, true);
            shotTaken = true;
        }
    }
    if (shotTaken) target_->RedrawAll(true);
}

// A shot accepted on channel c: the channel waits to be re-armed, by the runner's timer or
// after the fallback delay.
void CShooterThread::TakeShot(int c, double x, double y, uint32_t now, bool perChannel) {
    State& s = *s_;
    s.shotReady[c] = 0;
    s.lastShotTime[c] = now;
    if (runner_) runner_->StartRearmTimer(c, kRearmTimerMs);
    RecordShot(c, x, y, now, perChannel);
    // The exercise clock of a competition starts again when the sighting shots are done.
    if (s.competition && s.result[0].sightingShots == s.sightingLimit && s.result[c].shots == 0)
        s.clockStart = Ticks();
    // Run control counts the shots of every target (the fire-transfer total): it looks now.
    if (watcher_) watcher_();
}

void CShooterThread::KeepTraceSample(int c, uint32_t now, bool visible) {
    State& s = *s_;
    if (!s.traces[c].Sample(now, visible, s.aimX[c], s.aimY[c])) return;
    std::lock_guard lock(s.lock);  // the trace is written into the result
    s.traces[c].Close(now);
}

void CShooterThread::HideAim(int shooter) {
    for (int side : kSides) target_->SetEdgeArrow(side, false, shooter);
    target_->EraseAimTrace(shooter);
}

int CShooterThread::EndRules() {
    State& s = *s_;
    int code = 0;
    if (s.timeLimitS > 0 && s.result[0].elapsed >= s.timeLimitS) {
        s.running = 0;
        code = kEndedByRules;
    }
    if (s.running == 0) code = kEndedByRules;
    if (s.fireTransfer) {
        if (!s.bothShooters) {
            if (s.result[0].shots >= s.shotLimit) code = kEndedByRules;
        } else {
            std::lock_guard lock(s.lock);
            for (ShooterResult& r : s.result)
                if (r.shots >= s.shotLimit) r.active = 0;
            if (!s.result[0].active && !s.result[1].active) code = kEndedByRules;
        }
    }
    if (stopRequested_) code = kEndedByStopRequest;
    if (stop_.IsSet()) code = kEndedByStopEvent;
    return code;
}

void CShooterThread::Finish(int code) {
    State& s = *s_;
    if (s.activeMode) {
        if (runner_) runner_->KillRunTimers();
        SwitchLight(false);
        if (target_) target_->SetActiveState(0, true);
    }
    {
        std::lock_guard lock(s.lock);
        s.result[0].sightingPhase = 0;
        // The series' end cuts the last follow-through short.
        const uint32_t now = Ticks();
        for (TraceKeeper& keeper : s.traces) keeper.Close(now);
        // The total counts the sighting shots while they are fired and starts again with the
        // first scored shot; a series that ends before one has scored nothing.
        if (s.competition)
            for (ShooterResult& r : s.result)
                if (r.shots == 0) r.totalScore = 0;
    }
    ShowStatistics();

    if (target_) {
        if (s.singleChannel) {
            target_->DrawShots();
        } else {
            target_->RedrawAll(true);
            if (!s.bothShooters) {
                HideAim(0);
                target_->DrawShots();
            }
        }
        target_->Invalidate();
    }

    exitCode_ = 10 * index_ + code;
    stopRequested_ = false;
    start_.Reset();
    started_.Reset();
    finished_ = true;
    done_.Set();
    if (watcher_) watcher_();
}

void CShooterThread::ShowStatistics() {
    if (!statistic_) return;
    if (s_->bothShooters)
        statistic_->ShowTwoShooters(s_->result[0], s_->result[1]);
    else
        statistic_->ShowFigures(s_->result[0], 0);
}

void CShooterThread::SwitchLight(bool on) {
    if (index_ < 0 || index_ >= kTargetCount) return;
    SendSwitchingCommand(on ? SwitchCommand::LightOn : SwitchCommand::LightOff, index_);
    // The command keeps the bit only for a live target; the word follows the intent regardless.
    if (on)
        g_litWord[index_].fetch_or(kLitOn);
    else
        g_litWord[index_].fetch_and(~kLitOn);
}

int CShooterThread::Stop(const std::function<void()>& pump) {
    stopRequested_ = true;
    stop_.Set();
    int result = 2;
    if (!finished_) {
        result = 10;
        int tries = kStopTries;
        for (; tries > 0; --tries) {
            if (finished_) {
                result = 1;
                break;
            }
            if (done_.IsSet()) {
                result = tries;
                break;
            }
            stopRequested_ = true;
            stop_.Set();
            if (pump) pump();
            SleepMs(1);
        }
        if (tries == 0) stopRequested_ = false;
    }
    if (runner_) runner_->KillRunTimers();
    // The loop looks at its stop event every pass, so joining ends.
    if (thread_.joinable()) thread_.join();
    return result;
}

ShooterResult CShooterThread::Result(int shooter) const {
    std::lock_guard lock(s_->lock);
    return s_->result[shooter == 1 ? 1 : 0];
}

int CShooterThread::Shots(int shooter) const {
    std::lock_guard lock(s_->lock);
    return s_->result[shooter == 1 ? 1 : 0].shots;
}

void CShooterThread::Rearm(int channel) {
    if (channel == 0 || channel == 1) s_->shotReady[channel] = 1;
}

}  // namespace qorw
