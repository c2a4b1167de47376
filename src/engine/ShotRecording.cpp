// Recording one accepted shot: the sound, the score, the first shot time, the window, the lists
// and the counters, and the end of a competition's sighting phase.
#include "active/SmartTarget.h"
#include "config/TotalShots.h"
#include "engine/ShooterThread.h"
#include "engine/ShooterThreadState.h"
#include "link/LinkState.h"
#include "platform/Sound.h"
#include "targets/Scoring.h"
#include "targets/TargetView.h"

namespace qorw {

// channel: 0 for shooter 1 (or the only shooter), 1 for shooter 2. A competition's sighting
// shots are counted and kept in result 1 for both channels: the pair sights in together.
void CShooterThread::RecordShot(int c, double x, double y, uint32_t now, bool perChannel) {
    State& s = *s_;
    ShooterResult& r = s.result[c];
    ShooterResult& sighting = s.result[0];
    const bool toSightingList =
        s.competition && sighting.sightingPhase && sighting.sightingShots < s.sightingLimit;
    // A full list takes no more; the series ends at its shot count before that in any sane
    // exercise.
    if (!toSightingList && r.shots >= kMaxShots) return;

    Sound().Play(s.shotSound, PlayMode::Async);

    double score = target_ ? double(target_->ScoreShot(x, y)) : kScoreNoPosition;
    if (s.activeMode && index_ >= 0 && index_ < kTargetCount && !(g_litWord[index_].load() & kLitOn))
        score = kScoreVoided;

    bool firstAfterSighting = false;
    bool noScoredShotYet = false;
    {
        std::lock_guard lock(s.lock);
        if (!s.competition) {
            if (r.shots == 0) r.firstShotTime = r.elapsed;
        } else {
            if (sighting.sightingShots == 0 && r.shots == 0) r.firstShotTime = r.elapsed;
            if (sighting.sightingShots == s.sightingLimit && r.shots == 0) {
                firstAfterSighting = true;
                noScoredShotYet = s.result[0].shots == 0 && s.result[1].shots == 0;
                r.firstShotTime = r.elapsed;
                r.totalScore = 0;
            }
        }
    }
    if (firstAfterSighting && target_) {
        // The sighting marks go with the first scored shot of the target; the second shooter's
        // first one must not take the first shooter's scored shots with them.
        if (noScoredShotYet) target_->ClearSeries();
        target_->SetActiveState(g_litWord[index_].load(), s.activeMode);
    }

    const int32_t missCode = ClassifyMiss(x, y, score);
    if (target_) {
        if (perChannel)
            target_->AddShot(x, y, c);
        else
            target_->AddShotAndDraw(x, y);
    }

    bool sightingDone = false;
    {
        std::lock_guard lock(s.lock);
        if (score >= 0) r.totalScore += score;
        r.lastScore = score;
        r.lastMissCode = missCode;
        const ShotRecord record{x, y, score, missCode};
        // The shot's trace opens now and is written when its follow-through is over. Its zero is
        // the shot's own sample, not the moment the sound and the drawing are done.
        if (s.traces[c].Enabled()) {
            std::vector<ShotTrace>& traces = toSightingList ? sighting.sightingTraces : r.shotTraces;
            const size_t at = size_t(toSightingList ? sighting.sightingShots : r.shots);
            if (traces.size() <= at) traces.resize(at + 1);
            s.traces[c].Open(now, int64_t(now - s.clockStart), &traces[at]);
        }
        if (toSightingList) {
            sighting.sightingList[sighting.sightingShots++] = record;
            if (sighting.sightingShots == s.sightingLimit) {
                sighting.sightingPhase = 0;
                sightingDone = true;
                for (ShooterResult& each : s.result) each.elapsed = 0;
            }
        } else {
            r.shotList[r.shots++] = record;
        }
        if (!s.bothShooters) {
            if (s.result[0].shots == s.shotLimit) s.running = 0;
        } else {
            if (r.shots == s.shotLimit) r.active = 0;
            if (!s.result[0].active && !s.result[1].active) s.running = 0;
        }
    }
    g_totalShots.fetch_add(1);

    if (sightingDone && s.activeMode) {
        SwitchLight(false);
        if (runner_) runner_->Start();
        s.programmeStarted = true;
    }
}

}  // namespace qorw
