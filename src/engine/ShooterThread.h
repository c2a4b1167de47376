#pragma once
// One worker thread per target position in use during a series: takes the target's samples from
// the link, converts them through the zeroing table, shows the aim point, detects, scores and
// records shots, refreshes the statistics, steps the target's programme, and ends by the
// exercise's rules or on a stop request. Run control creates, starts, stops and collects them.
// No Qt here: the windows are reached through TargetView and StatisticView.
#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>

#include "config/ExerciseDescription.h"
#include "engine/ShooterResult.h"
#include "platform/Event.h"

namespace qorw {

class CSmartTarget;
class StatisticView;
class TargetView;

class CShooterThread {
public:
    // Exit codes: 10 x index + one of these.
    static constexpr int kEndedByRules = 11;
    static constexpr int kEndedByStopRequest = 12;
    static constexpr int kEndedByStopEvent = 13;

    CShooterThread();
    ~CShooterThread();  // stops and joins a thread still running
    CShooterThread(const CShooterThread&) = delete;
    CShooterThread& operator=(const CShooterThread&) = delete;

    // Stores the windows (either may be null), the runner (null without active targets), a copy
    // of the exercise and the index; clears both results; clears and shows the windows when the
    // target type is valid; resets the events; points the runner's re-arm timers at this thread.
    // The windows and the runner must outlive the thread object.
    void SetUp(TargetView* targetWindow, StatisticView* statisticWindow, CSmartTarget* runner,
               const ExerciseDescription& exercise, int targetIndex);

    // Called on the thread whenever it has recorded a shot and when it has ended: run control
    // wakes its watch loop with it. Set before Launch.
    void SetWatcher(std::function<void()> wake) { watcher_ = std::move(wake); }

    // Starts the thread body. It prepares (drain, link mode, programme) and then waits up to
    // 500 ms for commonStart before it starts the exercise clock and sets its started event.
    void Launch(const ManualResetEvent& commonStart);

    // From the GUI thread: asks the thread to end and waits for it, calling pump once a
    // millisecond (run control passes one that dispatches a pending window message), at most
    // 1000 tries; then kills the runner's run timers and joins. Returns 1 when the thread was
    // seen finished, the remaining tries when its done event was seen, 10 after 1000 tries, 2
    // when it had finished already.
    int Stop(const std::function<void()>& pump = nullptr);

    bool Finished() const { return finished_.load(); }
    int ExitCode() const { return exitCode_.load(); }
    int TargetIndex() const { return index_; }

    ManualResetEvent& DoneEvent() { return done_; }
    ManualResetEvent& StartEvent() { return start_; }
    ManualResetEvent& StartedEvent() { return started_; }
    ManualResetEvent& StopEvent() { return stop_; }

    // Copies of the two results, taken under the thread's lock: shooter 0 is channel 1 (or the
    // only shooter), shooter 1 is channel 2. Run control reads them after Stop; the watch loop
    // reads the shot counts while the thread runs.
    ShooterResult Result(int shooter) const;
    int Shots(int shooter) const;

    // The runner's re-arm timer fired for channel 0 or 1 (GUI thread).
    void Rearm(int channel);

private:
    struct State;

    void Run();  // the thread body
    void Prepare();
    int Pass();  // one pass of the loop: 0 to go on, else the end code
    void WaitForWork();
    uint32_t MsToNextRule(uint32_t now) const;
    void Refresh(uint32_t now);
    void TakeSingleChannel(uint32_t now);
    void TakePerChannel(uint32_t now);
    void TakeShot(int channel, double x, double y, uint32_t now, bool perChannel);
    // now: the time of the sample that carried the shot; the trace and the shot time count from it.
    void RecordShot(int channel, double x, double y, uint32_t now, bool perChannel);
    int EndRules();
    void Finish(int code);
    void ShowStatistics();
    void HideAim(int shooter);
    void KeepTraceSample(int channel, uint32_t now, bool visible);
    void SwitchLight(bool on);

    // What the thread body works with; see ShooterThreadState.h.
    State* s_ = nullptr;

    TargetView* target_ = nullptr;
    StatisticView* statistic_ = nullptr;
    CSmartTarget* runner_ = nullptr;
    ExerciseDescription exercise_;
    int index_ = 0;
    const ManualResetEvent* commonStart_ = nullptr;
    std::function<void()> watcher_;

    ManualResetEvent done_, start_, started_, stop_;
    std::atomic<bool> finished_{false};
    std::atomic<bool> stopRequested_{false};
    std::atomic<int> exitCode_{0};
    std::thread thread_;
};

}  // namespace qorw
