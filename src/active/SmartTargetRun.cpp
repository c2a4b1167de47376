// Running a programme against the caller's clock, and the runner's timers.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "active/SmartTarget.h"
#include "active/TargetSwitches.h"
#include "config/ProgramFolder.h"
#include "link/LinkState.h"
#include "platform/Sound.h"
#include "platform/Ticks.h"

namespace qorw {

namespace {

constexpr uint32_t kFirstReturnShotMs = 20;
constexpr uint32_t kReturnShotPeriodMs = 300;
constexpr uint32_t kFirstRandomMs = 10;
constexpr int kLastTarget = 4;
constexpr int32_t kMaxReturnShots = 1000000;

// The lit words are shared with the shooter threads; targets without a word are left alone.
void SetLitBits(int t, uint32_t bits) {
    if (t >= 0 && t < kTargetCount) g_litWord[t].fetch_or(bits);
}
void ClearLitBits(int t, uint32_t bits) {
    if (t >= 0 && t < kTargetCount) g_litWord[t].fetch_and(~bits);
}
uint32_t LitWord(int t) { return t >= 0 && t < kTargetCount ? g_litWord[t].load() : 0; }

int Command(const std::string& line) {
    unsigned c;
    return std::sscanf(line.c_str(), "%u", &c) == 1 && c <= 100 ? int(c) : -1;
}

// The delay a "3 s" line adds, truncated toward zero (32.3 s is 32299 ms). A negative or
// absurd delay adds nothing rather than wrapping the clock.
uint32_t DelayMs(const std::string& line) {
    unsigned c;
    double s;
    if (Command(line) != 3 || std::sscanf(line.c_str(), "%u%lf", &c, &s) != 2) return 0;
    const double ms = std::trunc(1000.0 * s);
    return ms > 0 && ms < 4.0e9 ? uint32_t(ms) : 0;
}

}  // namespace

CSmartTarget::CSmartTarget(int target, int timerBase, TargetSwitches& switches, const TimerHostMaker& makeHost)
    : target_(target),
      timerBase_(timerBase),
      switches_(switches),
      timers_(makeHost([this](int id) { OnTimer(id); })),
      random_(Ticks()) {}

CSmartTarget::~CSmartTarget() {
    for (int t = 0; t < 5; ++t) timers_->Kill(timerBase_ + t);
    KillRunTimers();
}

int CSmartTarget::NextIndex() const {
    std::lock_guard lock(mutex_);
    return int(next_);
}

void CSmartTarget::Start() {
    {
        std::lock_guard lock(mutex_);
        next_ = 0;
        if (target_ >= 0 && target_ <= kLastTarget) g_litWord[target_] = 0;
    }
    times_.assign(lines_.size(), 0);
    uint32_t t = 0;
    for (size_t i = 0; i < lines_.size(); ++i) times_[i] = t += DelayMs(lines_[i]);
    if (!times_.empty() && times_[0] == 0) Step();
}

void CSmartTarget::Poll(uint32_t elapsedMs) {
    bool due;
    {
        std::lock_guard lock(mutex_);
        elapsed_ = elapsedMs;
        due = next_ < times_.size() && elapsedMs >= times_[next_];
    }
    if (due) Step();
}

void CSmartTarget::Step() {
    std::lock_guard lock(mutex_);
    if (next_ >= lines_.size()) return;
    bool advance = true;
    RunCommand(lines_[next_], advance);
    if (advance) ++next_;
}

void CSmartTarget::RunCommand(const std::string& line, bool& advance) {
    unsigned c, t, n;
    const char* p = line.c_str();
    const int command = Command(line);
    const bool main = target_ == kMainRunner;
    // A known command whose arguments do not scan does nothing and the programme goes on; only
    // an unknown command number (and the stop line) holds the runner.
    // Targets beyond the fifth have no light and no lit word: their commands are skipped
    // rather than sent as bytes that would address another command.
    // Counts are scanned unsigned, so "-1" arrives wrapped; they are taken back as the signed
    // numbers they were written as.
    switch (command) {
        case 1:
        case 2:
            if (main || std::sscanf(p, "%u%u", &c, &t) != 2 || t > kLastTarget) return;
            if (command == 1) {
                switches_.LightOn(int(t));
                SetLitBits(int(t), kLitOn);
            } else {
                switches_.LightOff(int(t));
                ClearLitBits(int(t), kLitOn);
            }
            return;
        case 3: return;
        case 4:
            if (main || std::sscanf(p, "%u%u%u", &c, &t, &n) != 3 || t > kLastTarget) return;
            // A count below 1 fires nothing: the first expiry ends the burst.
            returnShotsLeft_[t] = std::min(int32_t(n), kMaxReturnShots);
            timers_->Start(timerBase_ + int(t), kFirstReturnShotMs);
            SetLitBits(int(t), kLitPulsesPending);
            return;
        case 5:
            if (!main) break;
            if (std::sscanf(p, "%u%u%u", &c, &t, &n) != 3) return;
            if (int32_t(t) >= 1 && int32_t(n) >= 1 && n < 4000000) {
                randomOn_ = true;
                randomMax_ = int(std::min<unsigned>(t, kLastTarget));  // lit words exist for five targets
                randomPeriodS_ = int(n);
                timers_->Start(kRandomTimerId, next_ == 0 ? kFirstRandomMs : uint32_t(n) * 1000);
            }
            return;
        case 10:
            KillRunTimers();
            advance = false;  // the programme stays on its stop line
            return;
    }
    advance = false;  // an unknown command holds the runner where it is
}

void CSmartTarget::KillRunTimers() {
    timers_->Kill(kRandomTimerId);
    timers_->Kill(RearmTimerId(0));
    timers_->Kill(RearmTimerId(1));
}

void CSmartTarget::StartRearmTimer(int channel, uint32_t ms) { timers_->Start(RearmTimerId(channel), ms); }

void CSmartTarget::SetRearmHandler(RearmHandler handler) {
    std::lock_guard lock(mutex_);
    rearm_ = std::move(handler);
}

void CSmartTarget::OnTimer(int id) {
    if (id >= timerBase_ && id < timerBase_ + 5) return ReturnFire(id - timerBase_);
    if (id == kRandomTimerId) return RandomLighting();
    for (int channel = 0; channel < 2; ++channel) {
        if (id != RearmTimerId(channel)) continue;
        timers_->Kill(id);
        RearmHandler handler;
        {
            std::lock_guard lock(mutex_);
            handler = rearm_;
        }
        if (handler) handler(channel);
    }
}

void CSmartTarget::ReturnFire(int t) {
    {
        std::lock_guard lock(mutex_);
        if (returnShotsLeft_[t] < 1) {
            timers_->Kill(timerBase_ + t);
            ClearLitBits(t, kLitPulsesPending);
            return;
        }
        switches_.ReturnShot(t);
        --returnShotsLeft_[t];
        timers_->Start(timerBase_ + t, kReturnShotPeriodMs);
    }
    Sound().Play(ProgramPath("Sounds/Старый_выстрел.wav"), PlayMode::Async);
}

void CSmartTarget::RandomLighting() {
    std::lock_guard lock(mutex_);
    if (!randomOn_) return;
    int last = 100;
    for (int i = 0; i <= randomMax_; ++i) {
        if (LitWord(i) & kLitOn) {
            switches_.LightOff(i);
            ClearLitBits(i, kLitOn);
            last = i;
        }
    }
    std::uniform_int_distribution<int> pick(0, randomMax_);
    int i;
    do i = pick(random_);
    while (i == last);
    switches_.LightOn(i);
    SetLitBits(i, kLitOn);
    timers_->Start(kRandomTimerId, uint32_t(randomPeriodS_) * 1000);
}

}  // namespace qorw
