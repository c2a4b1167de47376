/*
 * Checks that results read back through LoadArchivedResult keep their shots, the exercise and
 * their texts. Misses get a side code worked out from each stored position or, on the sheet, from
 * the miss before it. Rows are looked up by the code that CodeOfCell reads from a grid cell's
 * text. Each test builds its archive at ArchivePath() while its TempHome is alive.
 */
#include <gtest/gtest.h>

#include "ArchiveFixture.h"
#include "archive/CSQLiteDatabase.h"
#include "archive/ArchivedResult.h"
#include "archive/RowCodec.h"
#include "support/TempHome.h"

using namespace qorw;
using qorw::test::TempHome;

// The cases run in shot order, because a miss on the sheet takes the code of the miss before it.
// Reordering them changes the expected codes. The first on-sheet miss has no earlier miss, so its
// code is 0.
TEST(ArchivedResult, MissesGetTheSideTheyWentToFromTheirStoredPositionsOrThePreviousMissesCode) {
    struct Case {
        double x, y, score;
        int32_t code;
    } cases[] = {
        {0, 0, -3, 0},                                                   // a miss on the sheet, first: none
        {-150, 0, -1, 1},    {-150, -150, -1, 2}, {-150, 150, -1, 3},  {0, -150, -1, 4},
        {0, 150, -1, 5},     {150, 150, -1, 6},   {150, 0, -1, 7},     {150, -150, -1, 8},
        {-100, 100.5, -1, 5},                                            // the sheet's edge belongs to it
        {100, -100.01, -1, 4},
        {-1234, -1234, -2, 2},                                           // no position: up and left
        {-1234, -1234, -3, 2},                                           // voided: by its side as well
        {12, -40, -3, 2},                                                // on the sheet: the miss before it
        {3, 4, 9, 0},        {150, 0, 0, 0},                             // a score of 0 or more is no miss
    };
    ShooterResult r;
    r.shots = int(std::size(cases));
    for (int i = 0; i < r.shots; ++i) r.shotList[i] = {cases[i].x, cases[i].y, cases[i].score, 77};

    TempHome home;
    ArchiveRow row = EncodeRow(r, test::MakeExercise());
    {
        CSQLiteDatabase db(ArchivePath());
        ASSERT_EQ(db.InsertRow(row), 0);
        // The same row goes in twice, so code 2 is not the table's first row, and loading it shows
        // the lookup goes by code.
        ASSERT_EQ(db.InsertRow(row), 0);
    }
    // A second connection, opened after the first closed at the brace, reads what was written.
    CSQLiteDatabase db(ArchivePath());
    const std::optional<ArchivedResult> a = LoadArchivedResult(db, 2);
    ASSERT_TRUE(a);
    ASSERT_EQ(a->storedShots, r.shots);
    for (int i = 0; i < r.shots; ++i) {
        const ShotRecord& s = a->result.shotList[i];
        EXPECT_EQ(s.missCode, cases[i].code) << s.x << ", " << s.y << " scored " << s.score;
    }
}

TEST(ArchivedResult, RowsAreFoundByTheCodeTheirCellNames) {
    TempHome home;
    CSQLiteDatabase db(ArchivePath());
    for (const char* name : {"Первый", "Второй"}) ASSERT_EQ(db.Insert(test::MakeResult(30, name), test::MakeExercise()), 0);

    const std::optional<ArchivedResult> second = LoadArchivedResult(db, CodeOfCell("2"));
    ASSERT_TRUE(second);
    EXPECT_EQ(second->result.shooterName, "Второй");
    // MakeExercise put type 7 at index 1, the shooter's position; the loaded exercise holds it at
    // index 0.
    EXPECT_EQ(second->exercise.TargetTypes[0], 7) << "the type of the shooter's own position";
    EXPECT_EQ(second->result.shots, 30);
    // MakeResult made 30 shots: the result keeps that count, while storedShots counts the 20 that
    // were stored.
    EXPECT_EQ(second->storedShots, 20);

    // Empty, non-numeric, zero, negative, absent and oversized cells all give no result; the check
    // after the loop shows surrounding blanks are skipped.
    for (const char* cell : {"", "abc", "0", "-1", "3", "99999999999"}) {
        SCOPED_TRACE(cell);
        EXPECT_FALSE(LoadArchivedResult(db, CodeOfCell(cell)));
    }
    EXPECT_EQ(CodeOfCell(" 12 "), 12);
}
