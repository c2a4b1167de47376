#include <gtest/gtest.h>

#include <charconv>
#include <cstring>
#include <random>

#include "ArchiveFixture.h"
#include "archive/NumberText.h"
#include "archive/RowCodec.h"

using namespace qorw;

TEST(RowCodec, ShotsAndSummaryTexts) {
    ShooterResult r;
    r.shots = 3;
    r.shotList[0] = {1.234, -5.678, 9.5, 0};
    r.shotList[1] = {0, 0, 10, 0};
    r.shotList[2] = {120, 3, 0, 0};
    EXPECT_EQ(EncodeShoots(r), "3:1.23 -5.68 9.5:0.00 0.00 10.0:120.00 3.00 0.0");
    r.shots = 0;
    EXPECT_EQ(EncodeShoots(r), "0");

    ShooterResult many = test::MakeResult(30, "x");
    const std::string shoots = EncodeShoots(many);
    EXPECT_EQ(shoots.substr(0, 3), "20:");
    EXPECT_EQ(std::count(shoots.begin(), shoots.end(), ':'), 20);
    EXPECT_EQ(EncodeExecise(many, test::MakeExercise()), "7 30 120 30 61.2 3.5 88.5") << "type of position 2";
}

TEST(RowCodec, LongShotListIsKeptWhole) {
    ShooterResult r;
    r.shots = 25;
    for (int i = 0; i < 25; ++i) r.shotList[i] = {-1234.0, -1234.0, -2, 0};
    const std::string text = EncodeShoots(r);
    ASSERT_GT(text.size(), 255u);
    ShotRecord back[kMaxShots];
    ASSERT_EQ(DecodeShoots(text, back, kMaxShots), 25);
    EXPECT_EQ(back[24].x, -1234.0);
    EXPECT_EQ(back[24].score, -2.0);
}

TEST(RowCodec, DecodesWhatItCanOfDamagedShotTexts) {
    struct Case {
        const char* text;
        int read;
        double lastX;
    } cases[] = {
        {"3:1.23 -5.68 9.5:0.00 0.00 10.0:120.00 3.00 0.0", 3, 120},
        {"", 0, 0},
        {"3", 0, 0},                       // a count without shots
        {"1234567:1 2 3", 0, 0},           // the count is at most six characters
        {"3:1 2 3:bad:4 5 6", 1, 1},       // a damaged group ends the list
        {"5:1 2 3:4 5 6", 2, 4},           // fewer groups than counted
        {"2:1 2 3:4 5 6:7 8 9", 2, 4},     // more groups than counted
        {"-4:1 2 3", 0, 0},
        {"  2:+1 2 3:-4 -5 -6", 2, -4},
        {"999:1 2 3", 1, 1},
    };
    for (const Case& c : cases) {
        ShotRecord list[kMaxShots];
        EXPECT_EQ(DecodeShoots(c.text, list, kMaxShots), c.read) << c.text;
        if (c.read) {
            EXPECT_EQ(list[c.read - 1].x, c.lastX) << c.text;
        }
    }
    ShotRecord two[2];
    EXPECT_EQ(DecodeShoots("3:1 2 3:4 5 6:7 8 9", two, 2), 2) << "never past the list";
}

// A row written by another tool or damaged may hold any number. The grid shows it as stored;
// the windows turn a result's positions into pixels and its figures into integers, so what a
// result is decoded to stays within a million either way.
TEST(RowCodec, AResultsExtremeNumbersAreBoundedAndNoNumberIsNoPosition) {
    ArchiveRow row;
    row.Shoots = "2:1e300 -1e300 1e300:nan 5 nan";
    row.Execise = "1 10 0 2 1e308 nan -1e300";
    ExerciseDescription e;
    ShooterResult r;
    ASSERT_EQ(DecodeRow(row, e, r), 2);
    EXPECT_EQ(r.shotList[0].x, 1e6);
    EXPECT_EQ(r.shotList[0].y, -1e6);
    EXPECT_EQ(r.shotList[0].score, 1e6);
    EXPECT_EQ(r.shotList[1].x, kNoPosition) << "no position";
    EXPECT_EQ(r.shotList[1].y, 5);
    EXPECT_EQ(r.shotList[1].score, kScoreOffSheet) << "a miss";
    EXPECT_EQ(r.elapsed, 1e6);
    EXPECT_EQ(r.firstShotTime, 0);
    EXPECT_EQ(r.totalScore, -1e6);

    ShotRecord raw[2];
    ASSERT_EQ(DecodeShoots(row.Shoots, raw, 2), 2);
    EXPECT_EQ(raw[0].x, 1e300) << "as stored, for the grid";
}

TEST(RowCodec, SummaryWithFewerThanSevenValuesDecodesAsZero) {
    const ExeciseValues full = DecodeExecise("7 30 120 30 61.2 3.5 88.5");
    EXPECT_EQ(full.targetType, 7);
    EXPECT_EQ(full.shots, 30);
    EXPECT_DOUBLE_EQ(full.elapsed, 61.2);
    EXPECT_DOUBLE_EQ(full.totalScore, 88.5);
    for (const char* bad : {"", "7 30 120 30 61.2 3.5", "7 x 120 30 61.2 3.5 88.5", "garbage"}) {
        const ExeciseValues v = DecodeExecise(bad);
        EXPECT_EQ(v.targetType + v.numShoots + v.time + v.shots, 0) << bad;
        EXPECT_EQ(v.elapsed + v.firstShotTime + v.totalScore, 0) << bad;
    }
}

TEST(RowCodec, RowRoundTripBelongsToPositionOneAndKeepsTheTrueShotCount) {
    const ShooterResult original = test::MakeResult(30, "Петров П.П.", "2 взвод", "ветер");
    ArchiveRow row = EncodeRow(original, test::MakeExercise());

    ExerciseDescription e;
    e.FlagShowTrace = e.FlagGunEnable = e.FlagShowPostGun = 1;
    e.NumPreShoots = 3;
    e.SoundStart = "Старт.wav";  // not in a row: stays
    ShooterResult r;
    r.sightingShots = 4;
    r.lastScore = 9;
    r.shotList[25] = {5, 5, 5, 0};  // left from an earlier row: cleared
    const int stored = DecodeRow(row, e, r);
    EXPECT_EQ(stored, 20);
    EXPECT_EQ(r.shots, 30);
    EXPECT_EQ(r.shotList[19].x, original.shotList[19].x);
    EXPECT_EQ(r.shotList[25].score, 0);
    EXPECT_EQ(r.targetIndex, 0);
    EXPECT_EQ(e.TargetTypes[0], 7);
    EXPECT_EQ(e.NumShoots, 30);
    EXPECT_EQ(e.Time, 120);
    EXPECT_EQ(r.shooterName, "Петров П.П.");
    EXPECT_EQ(r.comment, "ветер");
    EXPECT_EQ(r.grade, 5);
    EXPECT_EQ(r.sightingShots + r.lastScore + e.FlagShowTrace + e.FlagGunEnable + e.FlagShowPostGun + e.NumPreShoots, 0);
    EXPECT_EQ(e.Qor_mode, 1);
    EXPECT_EQ(e.SoundStart, "Старт.wav");

    row.Execise = "7 30 120 5000 1 1 1";  // a damaged count must not send the views past the list
    DecodeRow(row, e, r);
    EXPECT_EQ(r.shots, kMaxShots);
}

// The archive's numbers are read by a short path for plain decimals: it must give exactly what
// the general reader gives, bit for bit, and take as many characters.
TEST(RowCodec, NumbersReadExactlyAsTheGeneralReaderReadsThem) {
    std::vector<std::string> texts = {"0", "-0.00", "9.5", "120.00", "-130.00", "0.1", "33.30", "1e5", "5.", ".5",
                                      "123456789012345", "1234567890123456", "0.30000000000000004", "12e", "7.5x",
                                      "1.5.3", "inf", "+2.5", "999999999999999.9", "00000000000000012.5"};
    std::mt19937 random(5);
    for (int i = 0; i < 20000; ++i) {
        std::string t = std::to_string(random() % 100000000);
        if (random() % 2) t.insert(t.size() - std::min<size_t>(t.size() - 1, random() % 9), ".");
        texts.push_back(t);
    }
    for (const std::string& text : texts) {
        size_t used = 0;
        const std::optional<double> ours = ScanDouble(text, &used);
        const size_t start = text[0] == '+' || text[0] == '-' ? 1 : 0;
        double want = 0;
        const std::from_chars_result r = std::from_chars(text.data() + start, text.data() + text.size(), want);
        ASSERT_EQ(ours.has_value(), r.ec == std::errc()) << text;
        if (!ours) continue;
        if (text[0] == '-') want = -want;
        EXPECT_EQ(std::memcmp(&*ours, &want, sizeof want), 0) << text << ": " << *ours << " against " << want;
        EXPECT_EQ(used, size_t(r.ptr - text.data())) << text;
    }
}
