// TEMPORARY, until the shooter thread is merged: lets run control build and be tested on
// everything that does not shoot. A thread made here ends at once and records nothing.
#include "engine/LevelScale.h"
#include "engine/ShooterThread.h"

namespace qorw {

std::atomic<int> g_levelThreshold{1200};
std::atomic<int> g_levelFullScale{8000};
std::atomic<int> g_levelUpperMark{6400};

CShooterThread::CShooterThread() = default;
CShooterThread::~CShooterThread() = default;
void CShooterThread::SetUp(TargetView* t, StatisticView* s, CSmartTarget* r, const ExerciseDescription& e, int i) {
    target_ = t;
    statistic_ = s;
    runner_ = r;
    exercise_ = e;
    index_ = i;
}
void CShooterThread::Launch(const ManualResetEvent& commonStart) {
    commonStart_ = &commonStart;
    started_.Set();
    finished_ = true;
    done_.Set();
}
int CShooterThread::Stop(const std::function<void()>&) { return 2; }
ShooterResult CShooterThread::Result(int) const {
    ShooterResult r;
    ResetShooterResult(r, index_);
    return r;
}
int CShooterThread::Shots(int) const { return 0; }
void CShooterThread::Rearm(int) {}

}  // namespace qorw
