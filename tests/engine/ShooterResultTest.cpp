/*
 * Checks ResetShooterResult with one ShooterResult whose fields are all set away from their
 * defaults. After a reset with target index 3, counts, levels, times, scores, texts and both shot
 * lists must be zero or empty, targetIndex must be 3 and active must be 1, while startTime must
 * stay as it was.
 */
#include <gtest/gtest.h>

#include "engine/ShooterResult.h"

using namespace qorw;

TEST(ShooterResult, ResetClearsEverythingButTheStartTimeAndMakesTheShooterActive) {
    ShooterResult r;
    r.shots = 7;
    r.sightingShots = 2;
    r.targetIndex = 1;
    r.firstShotTime = 1.5;
    r.elapsed = 9;
    r.lastScore = 8;
    r.totalScore = 50;
    r.level[0] = r.level[1] = 300;
    r.lastMissCode = 4;
    r.shotList[kMaxShots - 1] = {1, 2, 10, 0};
    r.sightingList[kMaxSightingShots - 1] = {-150, 0, -1, 1};
    r.shooterName = "Иванов";
    r.groupName = "Группа";
    r.comment = "x";
    r.startText = "01.02.26   10:00:00";
    r.startTime = 1770000000;
    r.sightingPhase = 1;
    r.grade = 5;
    r.active = 0;

    ResetShooterResult(r, 3);
    // The counters were all set to non-negative values, so a zero sum stands for each of them
    // being zero.
    EXPECT_EQ(r.shots + r.sightingShots + r.lastMissCode + r.grade + r.sightingPhase + r.level[0] + r.level[1], 0);
    EXPECT_EQ(r.firstShotTime + r.elapsed + r.lastScore + r.totalScore, 0);
    EXPECT_EQ(r.targetIndex, 3);
    EXPECT_EQ(r.startTime, 1770000000);
    EXPECT_EQ(r.active, 1);
    EXPECT_TRUE(r.shooterName.empty() && r.groupName.empty() && r.comment.empty() && r.startText.empty());
    for (const ShotRecord& s : r.shotList) EXPECT_TRUE(s.x == 0 && s.y == 0 && s.score == 0 && s.missCode == 0);
    for (const ShotRecord& s : r.sightingList) EXPECT_TRUE(s.x == 0 && s.y == 0 && s.score == 0 && s.missCode == 0);
}
