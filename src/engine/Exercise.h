#pragma once
// The loaded exercise: its description and file path, the windows and active-target runners of
// every target position in use, the shooter threads of a series and the stored results of every
// shooter. Run control lives here: prepare (layout, windows, runners, level scale), start (the
// series with its watch loop, repeats and sounds), stop, release and close.
// Everything runs on the GUI thread.
#include <QString>
#include <array>
#include <atomic>
#include <memory>
#include <string>

#include "active/LinkSwitches.h"
#include "config/ExerciseDescription.h"
#include "engine/ShooterResult.h"
#include "platform/Event.h"

namespace qorw {

class CExerciseStatisticWindow;
class CRepeatExecWindow;
class CShooterThread;
class CSmartTarget;
class CTargetWnd;
class ExerciseHost;

// The target position whose results the review, print and archive commands use: the first
// target window when an exercise is prepared, then whichever target window takes the focus.
extern std::atomic<int> g_selectedShooter;

// The status pane texts of a run: pane 4 (per target "U", the link letter, the queued samples)
// and pane 5 after a close (five -1 values).
QString LinkStatesPaneText(const std::array<int, 5>& states, const std::array<int, 5>& queued);
QString ClosedCountsPaneText();

struct RunOptions {
    // One series only, whatever the exercise says about repeating (the unattended check).
    bool singleSeries = false;
};

class CExercise {
public:
    explicit CExercise(ExerciseHost& host);
    ~CExercise();  // releases every target
    CExercise(const CExercise&) = delete;
    CExercise& operator=(const CExercise&) = delete;

    // Reads the exercise file into the description (0 read, 1 not opened: the description stays).
    int Read(const std::string& file);
    // Writes the description with the current placement of the windows. 0 written, 1 not.
    int Save(const std::string& file);

    // Lays out and creates the windows of the targets in use. 0, or 1 when no target is in use
    // (nothing is created then).
    int Prepare();
    void CreateTargetWindows(int index, const WindowRect& targetRect, const WindowRect& statisticRect);
    // Stops and collects the target's thread, destroys its runner and windows.
    void ReleaseTarget(int index);

    // The run: one series, repeated while the exercise asks for it, until the rules end it or
    // the user stops it. Returns when the run is over.
    void Start(const RunOptions& options = {});
    // A stop request as the Escape key gives it (for callers without a keyboard).
    static void RequestStop();
    bool Running() const { return running_; }

    // Releases every target, shows the closed counts, puts the start menu back, stops the
    // reader and writes the total-shots counter.
    void Close();

    ExerciseDescription description;
    const std::string& Path() const { return path_; }

    bool InUse(int index) const;
    int TargetsInUse() const;
    const ShooterResult& Stored(int shooter, int index) const { return stored_[shooter][index]; }
    // The record-and-print dialog writes the shooter's name, group, comment and grade here.
    ShooterResult& Stored(int shooter, int index) { return stored_[shooter][index]; }
    CTargetWnd* TargetWindow(int index) const { return targetWnd_[index]; }
    CExerciseStatisticWindow* StatisticWindow(int index) const { return statisticWnd_[index]; }
    CSmartTarget* Runner(int index) const { return runner_[index].get(); }
    CSmartTarget* Programme() const { return programme_.get(); }
    CShooterThread* Thread(int index) const { return threads_[index].get(); }
    const ManualResetEvent& CommonStart() const { return commonStart_; }
    // Whether the last series heard from the unit at this position (one good reply at least).
    // A result of a series that never reached its unit holds nothing the shooter did.
    bool ReachedUnit(int index) const { return index >= 0 && index < kTargetPositions && reached_[index]; }
    // The stored result holds a series worth keeping: one was started, and it has shots or its
    // unit answered (a shooter who did not shoot). Not an empty form, nor a series without data.
    bool HasResult(int shooter, int index) const;

private:
    // One series; returns true when the run goes on with another series.
    bool RunSeries(const RunOptions& options, bool& stopRequested);
    void LaunchThreads();
    // pump: dispatch the waiting events (the caller's loop does not).
    bool WatchPass(uint32_t seriesClock, bool& stopRequested, bool pump);
    void StopAllThreads();
    void CollectThread(int index);
    bool CountDown();
    // last: the pass that ends the series, which shows the final figures.
    void ShowRunPanes(bool last);
    void WaitKeysReleased();
    void PlayEndSound();
    std::string SoundPath(const std::string& name) const;

    ExerciseHost& host_;
    std::string path_;
    LinkSwitches switches_;
    ShooterResult stored_[2][kTargetPositions];
    std::array<CTargetWnd*, kTargetPositions> targetWnd_{};
    std::array<CExerciseStatisticWindow*, kTargetPositions> statisticWnd_{};
    std::array<std::unique_ptr<CSmartTarget>, kTargetPositions> runner_;
    std::unique_ptr<CSmartTarget> programme_;
    std::array<std::unique_ptr<CShooterThread>, kTargetPositions> threads_;
    ManualResetEvent commonStart_;
    bool running_ = false;
    std::array<bool, kTargetPositions> reached_{};
    // The figures the run's status panes show, so that a pane is set only when its text changes.
    struct RunPanes {
        bool shown = false;
        bool due = false;  // the panes' timer says it is time to look again
        std::array<int, kTargetPositions> traceCounts{}, states{}, queued{};
        int shots = 0;
    } runPanes_;
};

}  // namespace qorw
