#pragma once
// An active-target programme and its runner. The programme is a list of numbered commands
// ("1 t" light on, "2 t" light off, "3 s" later by s seconds, "4 t n" fire back n times,
// "5 m s" random lighting of targets 0..m every s seconds, "10" stop); targets are 0-based.
// One main runner (target 100) holds the exercise's whole programme and runs random lighting;
// each target's runner holds the commands that concern its target.
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include "platform/TimerHost.h"

namespace qorw {

class TargetSwitches;

constexpr int kMainRunner = 100;
constexpr int kMaxProgrammeLines = 100;
// The longest wait one line may ask for: a hundred of them still fit the run's millisecond clock.
constexpr double kMaxWaitSeconds = 36000;
// A wait a line may hold: a number of seconds from 0 to kMaxWaitSeconds. Anything else (nan,
// inf, a negative or a huge number) would be run at once, so it is refused where it comes in.
inline bool ValidWaitSeconds(double seconds) { return std::isfinite(seconds) && seconds >= 0 && seconds <= kMaxWaitSeconds; }
constexpr size_t kProgrammeLineChars = 49;  // one line of the file holds at most this much
constexpr int kRandomTimerId = 130;
constexpr int kDefaultTimerBase = 80;

class CSmartTarget {
public:
    using TimerHostMaker = std::function<std::unique_ptr<TimerHost>(TimerHost::Handler)>;
    using RearmHandler = std::function<void(int channel)>;

    // target: 0..4 for a target runner, kMainRunner for the main one. timerBase: first of the
    // five return-fire timers (base + t). The runner makes its timer host with makeHost.
    CSmartTarget(int target, int timerBase, TargetSwitches& switches, const TimerHostMaker& makeHost);
    ~CSmartTarget();
    CSmartTarget(const CSmartTarget&) = delete;
    CSmartTarget& operator=(const CSmartTarget&) = delete;

    // Programme + name + ".act" in the program folder. 1 when read, 0 (and a message, and an
    // empty programme) when the file cannot be opened or a wait in it is no number of seconds
    // from 0 to kMaxWaitSeconds.
    int Load(const std::string& name);
    // Every line, each ending in a line feed. False when the file cannot be written.
    bool Save(const std::string& path) const;
    // "Начало упражнения", then one readable line per command.
    std::vector<std::string> Describe() const;
    // Inserts before position (clamped to 0); nothing above 100 or when full. Returns the count
    // (100 when position was above 100).
    int Insert(int position, const std::string& line);
    // Position 0 is the "Начало упражнения" line and removes nothing; p removes command p - 1.
    void Remove(int position);
    // This runner's commands become those of mainList that concern target.
    void SelectFor(int target, const CSmartTarget& mainList);

    void Start();
    void Poll(uint32_t elapsedMs);
    void Step();

    // The two 80 ms re-arm timers a shooter thread keeps on its runner (channel 0 or 1).
    void StartRearmTimer(int channel, uint32_t ms = 80);
    void SetRearmHandler(RearmHandler handler);
    // Cancels random lighting and the re-arm timers, as the stop command and the end of a
    // shooter thread do; a return-fire burst under way goes on.
    void KillRunTimers();

    // Timer events, on the thread that owns the timer host.
    void OnTimer(int id);

    int Target() const { return target_; }
    int Count() const;
    const std::vector<std::string>& Lines() const { return lines_; }
    const std::vector<uint32_t>& StartTimes() const { return times_; }
    int NextIndex() const;
    TimerHost& Timers() { return *timers_; }

private:
    void RunCommand(const std::string& line, bool& advance);
    void ReturnFire(int t);
    void RandomLighting();
    int RearmTimerId(int channel) const { return 110 + 2 * target_ + channel; }

    const int target_;
    const int timerBase_;
    TargetSwitches& switches_;
    std::unique_ptr<TimerHost> timers_;

    std::vector<std::string> lines_;  // as read: a line may end in '\n'
    std::vector<uint32_t> times_;     // start time of each command, ms from the start

    mutable std::mutex mutex_;  // the polling thread and the timer thread share what follows
    size_t next_ = 0;
    uint32_t elapsed_ = 0;
    int returnShotsLeft_[5] = {};
    bool randomOn_ = false;
    int randomMax_ = 0;
    int randomPeriodS_ = 1;
    std::mt19937 random_;
    RearmHandler rearm_;
};

// The readable line of one programme line ("    включить подсветку мишени 1", ...).
std::string DescribeProgrammeLine(const std::string& line);

}  // namespace qorw
