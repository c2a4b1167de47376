/*
 * Table tests for ScoreShot and ShotRadiusOf across the target types, tests for ClassifyMiss, and
 * a sweep that proves both agree on which shots leave the sheet. Coordinates run from -100 to 100
 * across the sheet. In these tables, scores 10 to 0 are on the sheet, -1 is off it, -2 means no
 * position and -3 means voided. ScoreShot takes the hole radius as an argument, and each case
 * passes the one from ShotRadiusOf.
 */
#include <gtest/gtest.h>

#include "targets/Scoring.h"
#include "targets/ShotRecord.h"

using namespace qorw;

namespace {
// One case: the target type, the shot centre, the expected score and a reason printed when it
// fails.
struct ScoreCase {
    TargetType type;
    double x, y;
    int score;
    const char* why;
};
}  // namespace

TEST(ScoreShot, EveryFaceAtItsZoneLinesCornersAndSheetEdges) {
    // Cases sit on and just beside each boundary. A sport hole of radius 2.5 at 12.5 reaches
    // exactly the 10-ring line at 10 and scores 9, while 12.4 scores 10. A No. 8 hole of radius 10
    // at 110 only touches x 100 and counts as off the sheet.
    const ScoreCase cases[] = {
        // target No. 8: ten only while the hole covers the centre, rings 100/9 wide
        {kTargetNo8Large, 0, 0, 10, "centre"},
        {kTargetNo8Large, 10, 0, 10, "hole edge exactly on the centre"},
        {kTargetNo8Large, 10.01, 0, 9, "centre just outside the hole"},
        {kTargetNo8Large, 21.2, 0, 8, "second ring"},
        {kTargetNo8, 21.2, 0, 8, "zoom never changes the score"},
        {kTargetNo8, 0, -20.0, 9, "y counts like x"},
        {kTargetNo8, 95, 95, 0, "sheet corner outside the rings"},
        {kTargetNo8, 0, 105, 1, "centre off the sheet, hole reaches the last ring"},
        {kTargetNo8, 109.9, 0, 1, "hole of 10 still touches the sheet"},
        {kTargetNo8, 110, 0, -1, "hole of 10 just off the sheet"},
        {kTargetNo8, -110, 0, 0, "left edge: the hole touching -100 is on"},
        {kTargetNo8, -110.01, 0, -1, "left edge beyond"},
        // sport target: rings 10 wide, the lower ring on a line
        {kTargetSport, 12.5, 0, 9, "edge exactly on the 10-ring line"},
        {kTargetSport, 12.4, 0, 10, "edge inside the ten"},
        {kTargetSport, 0, 0, 10, "centre"},
        {kTargetSport, 22.5, 0, 8, "edge on the 9-ring line"},
        {kTargetSport, 0, 52.4, 6, "edge just inside radius 50"},
        {kTargetSport, 102.4, 0, 1, "edge just inside radius 100"},
        {kTargetSport, 102.5, 0, -1, "hole off the right edge"},
        {kTargetSport, 95, 95, 0, "on the sheet, outside every ring"},
        {kTargetSport, -102.4, 0, 1, "left edge, hole just inside radius 100"},
        {kTargetSport, -102.51, 0, -1, "left edge beyond"},
        {kTargetSport, 0, -102.6, -1, "top edge beyond"},
        // chest figure: zones 20 wide, at least 5 on the figure, bare top corners
        {kTargetChest, 0, 0, 10, "centre"},
        {kTargetChest, 22.5, 0, 9, "edge exactly on the 10 line"},
        {kTargetChest, 22.4, 0, 10, "edge inside the 10"},
        {kTargetChest, 80, -20, 7, "by distance below the corner"},
        {kTargetChest, 80, -60, 0, "right corner"},
        {kTargetChest, -80, -60, 0, "left corner"},
        {kTargetChest, 49.5, -60, 0, "right corner, hole edge on its side"},
        {kTargetChest, 49.4, -60, 7, "right corner side not reached"},
        {kTargetChest, -49.6, -60, 0, "left corner"},
        {kTargetChest, -49.5, -60, 7, "left corner side touched by the hole"},
        {kTargetChest, 80, -30.6, 0, "corner just above its lower side"},
        {kTargetChest, 80, -30.5, 6, "hole edge on the corner's lower side: figure"},
        {kTargetChest, 100.5, -60, 0, "right corner up to x < 101"},
        {kTargetChest, 101, -60, 5, "past x 101 the corner test fails, scored by distance"},
        {kTargetChest, -101, -60, 5, "hole on the sheet but outside the corner test"},
        {kTargetChest, 95, 95, 5, "bottom corner of the figure"},
        // pictures and unknown types only tell hit from miss
        {kTargetUnused, 0, 0, 0, "unused position"},
        {kFirstPictureTarget, 0, 0, 0, "picture"},
        {99, 50, 50, 0, "type beyond any list"},
        {kFirstPictureTarget, 0, 150, -1, "picture miss"},
        // no position
        {kTargetSport, kNoPosition, kNoPosition, -2, "no position"},
        {kTargetChest, kNoPosition, 0, -1, "one coordinate only is just off the sheet"},
    };
    // Each case uses its own type's radius, so the reasons in the table assume 10 for No. 8 and
    // 2.5 for the others.
    for (const ScoreCase& c : cases)
        EXPECT_EQ(ScoreShot(c.type, c.x, c.y, ShotRadiusOf(c.type)), c.score)
            << "type " << c.type << " at (" << c.x << ", " << c.y << "): " << c.why;
}

TEST(ScoreShot, ShotRadiusIsTenOnlyForTargetNo8) {
    // 12 is a type beyond any named one, and it too gets the default radius.
    for (TargetType t : {kTargetUnused, kTargetChest, kTargetSport, kFirstPictureTarget, 12})
        EXPECT_EQ(ShotRadiusOf(t), 2.5) << t;
    EXPECT_EQ(ShotRadiusOf(kTargetNo8Large), 10);
    EXPECT_EQ(ShotRadiusOf(kTargetNo8), 10);
    // The radius passed in is the one used: a bigger hole reaches further.
    EXPECT_EQ(ScoreShot(kTargetSport, 12.5, 0, 10), 10);
    EXPECT_EQ(ScoreShot(kTargetSport, 105, 0, 10), 1);
}

TEST(ClassifyMiss, SideFromTheCentreOfTheShot) {
    struct Case {
        double x, y, score;
        int32_t code;
    };
    // Only a negative score gets a side, taken from the shot's centre. A coordinate beyond ±100
    // selects the side, both beyond selects a corner, no position lands in the up-left code, and
    // -3 gives kMissVoided wherever the shot lies.
    const Case cases[] = {
        {0, 0, 10, kNotMissed},         {101, 0, 0, kNotMissed},  // scored shots are never misses
        {-101, 0, -1, kMissLeft},       {-101, -100, -1, kMissLeft}, {-101, 100, -1, kMissLeft},
        {-101, -101, -1, kMissUpLeft},  {-101, 101, -1, kMissDownLeft},
        {0, -101, -1, kMissUp},         {-100, -101, -1, kMissUp},   {100, -101, -1, kMissUp},
        {0, 101, -1, kMissDown},        {101, 101, -1, kMissDownRight},
        {101, 0, -1, kMissRight},       {101, -101, -1, kMissUpRight},
        {150, 0, -1, kMissRight},       {0, -150, -1, kMissUp},
        {kNoPosition, kNoPosition, -2, kMissUpLeft},
        {150, 0, -3, kMissVoided},      {0, 0, -3, kMissVoided},  // voided overrides the side
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClassifyMiss(c.x, c.y, c.score), c.code) << "(" << c.x << ", " << c.y << ") score " << c.score;
}

TEST(ClassifyMiss, AgreesWithScoreShotForEveryOffSheetShot) {
    // Whatever leaves the sheet gets a side; whatever stays on it is no miss.
    for (TargetType t : {kTargetChest, kTargetSport, kTargetNo8}) {
        // Steps of 2.5 from -130 to 130 land exactly on boundaries such as ±102.5 and ±110, where
        // the two functions could disagree.
        for (double x = -130; x <= 130; x += 2.5) {
            for (double y = -130; y <= 130; y += 2.5) {
                const int score = ScoreShot(t, x, y, ShotRadiusOf(t));
                const int32_t code = ClassifyMiss(x, y, score);
                // A score of 0 or more must be no miss; any negative score must get one of the
                // side codes.
                if (score >= 0) EXPECT_EQ(code, kNotMissed);
                else EXPECT_TRUE(code >= kMissLeft && code <= kMissUpRight) << t << " " << x << " " << y;
            }
        }
    }
}
