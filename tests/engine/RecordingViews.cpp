/*
 * Implements the recording fakes. Every override takes the one mutex, then stores or counts what
 * it was asked, and the accessors return copies under the same mutex, so a test can read while a
 * shooter thread writes. Shots go through Added, which runs the WhenShotAdded callback only after
 * the lock is released. Invalidate can park its caller until a predicate set by HoldNextInvalidate
 * says true, and Holding reports that wait; each hold serves one Invalidate only.
 */
#include "RecordingViews.h"

#include "platform/Ticks.h"
#include "targets/Scoring.h"

namespace qorw::test {

void RecordingTargetView::ShowAimPoint(bool visible, int shooter, double x, double y) {
    std::lock_guard lock(mutex_);
    // `shooter & 1` folds every shooter number onto the two slots. aimSeen_ lets LastAim tell a
    // stored aim from the default one the slot starts with.
    lastAim_[shooter & 1] = Aim{visible, shooter, x, y};
    aimSeen_[shooter & 1] = true;
}

void RecordingTargetView::EraseAimTrace(int) {
    std::lock_guard lock(mutex_);
    ++counts_.aimErased;
}

void RecordingTargetView::SetEdgeArrow(int, bool on, int) {
    std::lock_guard lock(mutex_);
    if (!on) ++counts_.arrowsOff;
}

// AddShotAndDraw carries no shooter, so it is recorded as shooter 0 with drawnAtOnce set. AddShot
// keeps its shooter and clears the flag.
void RecordingTargetView::AddShotAndDraw(double x, double y) { Added({x, y, 0, true}); }

void RecordingTargetView::AddShot(double x, double y, int shooter) { Added({x, y, shooter, false}); }

void RecordingTargetView::Added(const Shot& shot) {
    std::function<void()> added;
    {
        std::lock_guard lock(mutex_);
        shots_.push_back(shot);
        // The callback is copied under the lock and run after the lock is released. A callback
        // that advances the fake clock or calls back into this view therefore does not block on
        // the non-recursive mutex.
        added = shotAdded_;
    }
    if (added) added();
}

void RecordingTargetView::WhenShotAdded(std::function<void()> added) {
    std::lock_guard lock(mutex_);
    shotAdded_ = std::move(added);
}

// Nothing is recorded here: the score comes from the real scoring rules of this view's target
// type, with that type's shot radius.
int RecordingTargetView::ScoreShot(double x, double y) { return qorw::ScoreShot(type_, x, y, ShotRadiusOf(type_)); }

void RecordingTargetView::RedrawAll(bool) {
    std::lock_guard lock(mutex_);
    ++counts_.redrawAll;
}

void RecordingTargetView::DrawShots() {
    std::lock_guard lock(mutex_);
    ++counts_.drawShots;
}

void RecordingTargetView::ClearSeries() {
    std::lock_guard lock(mutex_);
    ++counts_.clearSeries;
    // A clear both counts the call and drops the recorded shots, so Shots() afterwards lists only
    // the shots added since the last clear.
    shots_.clear();
}

void RecordingTargetView::SetActiveState(unsigned stateFlags, bool) {
    std::lock_guard lock(mutex_);
    activeStates_.push_back(stateFlags);
}

void RecordingTargetView::Invalidate() {
    std::function<bool()> until;
    {
        std::lock_guard lock(mutex_);
        ++counts_.invalidate;
        // The predicate is moved out and the member nulled, so only the next Invalidate waits;
        // later ones just count. holding_ is set in the same locked step, so Holding() is already
        // true before the wait begins.
        until = std::move(holdUntil_);
        holdUntil_ = nullptr;
        holding_ = bool(until);
    }
    if (!until) return;
    while (!until()) SleepMs(1);
    // The predicate ran without the lock, so it may query this view. holding_ goes back to false
    // only after the predicate said true.
    std::lock_guard lock(mutex_);
    holding_ = false;
}

void RecordingTargetView::HoldNextInvalidate(std::function<bool()> until) {
    std::lock_guard lock(mutex_);
    holdUntil_ = std::move(until);
}

bool RecordingTargetView::Holding() const {
    std::lock_guard lock(mutex_);
    return holding_;
}

bool RecordingTargetView::LastAim(int shooter, Aim& out) const {
    std::lock_guard lock(mutex_);
    // out is written even when false is returned; in that case it holds the slot's default Aim.
    out = lastAim_[shooter & 1];
    return aimSeen_[shooter & 1];
}

std::vector<RecordingTargetView::Shot> RecordingTargetView::Shots() const {
    std::lock_guard lock(mutex_);
    return shots_;
}

std::vector<unsigned> RecordingTargetView::ActiveStates() const {
    std::lock_guard lock(mutex_);
    return activeStates_;
}

RecordingTargetView::Counts RecordingTargetView::Calls() const {
    std::lock_guard lock(mutex_);
    return counts_;
}

void RecordingStatisticView::SetDisplayMode(StatisticMode mode) {
    std::lock_guard lock(mutex_);
    mode_ = mode;
}

StatisticMode RecordingStatisticView::Mode() const {
    std::lock_guard lock(mutex_);
    return mode_;
}

void RecordingStatisticView::ShowFigures(const ShooterResult& result, int) {
    std::lock_guard lock(mutex_);
    last_ = result;
    ++shown_;
}

void RecordingStatisticView::ShowTwoShooters(const ShooterResult& first, const ShooterResult&) {
    std::lock_guard lock(mutex_);
    // Only the first shooter's figures are kept. The count is separate from ShowFigures', so a
    // test can tell which display the thread chose.
    last_ = first;
    ++shownTwo_;
}

ShooterResult RecordingStatisticView::Last() const {
    std::lock_guard lock(mutex_);
    return last_;
}

int RecordingStatisticView::Shown() const {
    std::lock_guard lock(mutex_);
    return shown_;
}

int RecordingStatisticView::ShownTwo() const {
    std::lock_guard lock(mutex_);
    return shownTwo_;
}

}  // namespace qorw::test
