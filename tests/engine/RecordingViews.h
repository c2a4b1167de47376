#pragma once
// Recording fakes of the engine's window interfaces: they keep what the engine asked for, score
// shots with the real scoring rules of their target type, and are safe to call from the shooter
// thread while a test reads them.
#include <functional>
#include <mutex>
#include <vector>

#include "engine/ShooterResult.h"
#include "targets/StatisticView.h"
#include "targets/TargetType.h"
#include "targets/TargetView.h"

namespace qorw::test {

class RecordingTargetView : public TargetView {
public:
    struct Aim {
        bool visible;
        int shooter;
        double x, y;
    };
    struct Shot {
        double x, y;
        int shooter;
        bool drawnAtOnce;  // AddShotAndDraw rather than AddShot
    };
    struct Counts {
        int aimErased = 0, arrowsOff = 0, redrawAll = 0, drawShots = 0, clearSeries = 0,
            invalidate = 0;
    };

    explicit RecordingTargetView(TargetType type) : type_(type) {}

    void ShowAimPoint(bool visible, int shooter, double x, double y) override;
    void EraseAimTrace(int shooter) override;
    void SetEdgeArrow(int side, bool on, int shooter) override;
    void AddShotAndDraw(double x, double y) override;
    void AddShot(double x, double y, int shooter) override;
    int ScoreShot(double x, double y) override;
    void RedrawAll(bool withTraces) override;
    void DrawShots() override;
    void DrawShotsOf(int, int) override {}
    void ClearSeries() override;
    void ResetTarget() override {}
    void SetActiveState(unsigned stateFlags, bool activeMode) override;
    void DrawCalibrationMark(int) override {}
    void Invalidate() override;

    // The next Invalidate holds the calling thread (the shooter thread's loop) until `until`
    // says true; Holding() tells that a thread is held.
    void HoldNextInvalidate(std::function<bool()> until);
    bool Holding() const;

    // Called on the shooter thread after each shot is added (a test's stand-in for the time the
    // drawing takes).
    void WhenShotAdded(std::function<void()> added);

    // The latest aim of a shooter, false when there was none.
    bool LastAim(int shooter, Aim& out) const;
    std::vector<Shot> Shots() const;
    std::vector<unsigned> ActiveStates() const;
    Counts Calls() const;

private:
    void Added(const Shot& shot);

    const TargetType type_;
    mutable std::mutex mutex_;
    std::vector<Aim> lastAim_{2};
    bool aimSeen_[2] = {false, false};
    std::vector<Shot> shots_;
    std::vector<unsigned> activeStates_;
    Counts counts_;
    std::function<bool()> holdUntil_;
    std::function<void()> shotAdded_;
    bool holding_ = false;
};

class RecordingStatisticView : public StatisticView {
public:
    void SetLinkStatus(int, int, int, const ExerciseDescription&) override {}
    // Kept as the window keeps it: run control sets it, the figures are drawn in it.
    void SetDisplayMode(StatisticMode mode) override;
    StatisticMode Mode() const;
    void ShowFigures(const ShooterResult& result, int shotNumber) override;
    void ShowTwoShooters(const ShooterResult& first, const ShooterResult& second) override;

    // The figures last shown (the first shooter's when two were shown), and how often.
    ShooterResult Last() const;
    int Shown() const;
    int ShownTwo() const;

private:
    mutable std::mutex mutex_;
    StatisticMode mode_ = StatisticMode::Normal;
    ShooterResult last_;
    int shown_ = 0, shownTwo_ = 0;
};

}  // namespace qorw::test
