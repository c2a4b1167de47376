/*
 * Tests the zeroing record file and the shared g_zeroingTable: the exact text of a record line,
 * saving by appending or by rewriting, reading damaged, long or over-full files, and turning raw
 * readings into target coordinates. Records are numbered t + 1 for channel 0 and t + 51 for
 * channel 1 of target index t. A line is ':' with the number, then offsetX, offsetY, the left then
 * the right scale, top, bottom and four reserved values. Tests that read into the table reset or
 * set it first, and tests that touch files use a TempHome folder.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>

#include "support/TempHome.h"
#include "zeroing/Zeroing.h"

using namespace qorw;
using qorw::test::TempHome;

namespace {

// The value-initialised record holds offsets 0, scales 4 and reserved values 1, as the :51 line
// below prints.
const ZeroingCoeffs kDefault{};

// Puts every record of both channels back to its defaults, so a load shows only what the file set.
void ResetTable() {
    for (auto& target : g_zeroingTable)
        for (ZeroingCoeffs& c : target) ResetZeroingRecord(c);
}

// A record whose fields all differ, so that a swapped pair shows; steps of 1/32 survive the
// file's five decimals exactly.
ZeroingCoeffs Distinct(double base) {
    // Distinct(0) gives 0.03125, -0.0625, 0.09375 and so on; each value is a multiple of 1/32 with
    // at most five decimals, so a written and reread record compares equal with ==.
    ZeroingCoeffs c;
    const double step = 1 / 32.0;
    c.offsetX = base + 1 * step;
    c.offsetY = -(base + 2 * step);
    c.scaleRight = base + 3 * step;
    c.scaleLeft = base + 4 * step;
    c.scaleTop = base + 5 * step;
    c.scaleBottom = base + 6 * step;
    for (int i = 0; i < 4; ++i) c.reserved[i] = base + (7 + i) * step;
    return c;
}

// Loads the file once per target index; each call takes that target's records of both channels, as
// :55 reaching [4][1] shows.
void LoadAll(const std::string& path) {
    for (int t = 0; t < kZeroingTargets; ++t) LoadZeroingFile(path, t);
}

}  // namespace

TEST(ZeroingFile, RecordLinesAreWrittenByteForByteWithTheLeftScaleFirst) {
    // The third aggregate value, 1.3, is written after the fourth, 1.4, so the line order differs
    // from the aggregate order; values round to five decimals, -12.345678 to -12.34568.
    const ZeroingCoeffs c{-12.345678, 0, 1.3, 1.4, 1.5, 1.6, {1.7, 1.71, 1.72, 123.456789}};
    EXPECT_EQ(FormatZeroingRecord(3, c),
              ":3 -12.34568  0.00000  1.40000  1.30000  1.50000  1.60000  1.70000  1.71000  1.72000 123.45679\n");
    EXPECT_EQ(FormatZeroingRecord(51, kDefault),
              ":51  0.00000  0.00000  4.00000  4.00000  4.00000  4.00000  1.00000  1.00000  1.00000  1.00000\n");
}

TEST(ZeroingFile, SavesAppendOrRewriteAndReadBackToTheSameRecords) {
    TempHome home;
    const std::string path = home.File("Тир.pr");
    ResetTable();
    for (int t = 0; t < kZeroingTargets; ++t) {
        g_zeroingTable[t][0] = Distinct(t);
        g_zeroingTable[t][1] = Distinct(10 + t);
    }
    // Index 0 to 4 saves channel 0 of that target and 50 to 54 saves channel 1, each as record
    // number index + 1; every save adds one line in call order.
    for (int which : {0, 4, 50, 54, 2}) EXPECT_EQ(SaveZeroingRecords(path, which), 0);
    const std::string appended = home.Read("Тир.pr");
    EXPECT_EQ(appended, FormatZeroingRecord(1, Distinct(0)) + FormatZeroingRecord(5, Distinct(4)) +
                            FormatZeroingRecord(51, Distinct(10)) + FormatZeroingRecord(55, Distinct(14)) +
                            FormatZeroingRecord(3, Distinct(2)));

    ResetTable();
    LoadAll(path);
    EXPECT_EQ(g_zeroingTable[0][0], Distinct(0));
    EXPECT_EQ(g_zeroingTable[4][1], Distinct(14));
    EXPECT_EQ(g_zeroingTable[1][0], kDefault) << "not in the file";

    // Rewriting puts the five channel-0 records in place of the file's and keeps channel 1.
    for (int t = 0; t < kZeroingTargets; ++t) g_zeroingTable[t][0] = Distinct(20 + t);
    // kSaveAllZeroing writes each channel-0 record over the line of its number (1, 5 and 3 here),
    // keeps the channel-1 lines, and adds the missing 2 and 4 at the end in target order.
    EXPECT_EQ(SaveZeroingRecords(path, kSaveAllZeroing), 0);
    EXPECT_EQ(home.Read("Тир.pr"), FormatZeroingRecord(1, Distinct(20)) + FormatZeroingRecord(5, Distinct(24)) +
                                       FormatZeroingRecord(51, Distinct(10)) + FormatZeroingRecord(55, Distinct(14)) +
                                       FormatZeroingRecord(3, Distinct(22)) + FormatZeroingRecord(2, Distinct(21)) +
                                       FormatZeroingRecord(4, Distinct(23)));
    // A new file gets just the five, in target order.
    const std::string newPath = home.File("Новый.pr");
    EXPECT_EQ(SaveZeroingRecords(newPath, kSaveAllZeroing), 0);
    std::string five;
    for (int t = 0; t < kZeroingTargets; ++t) five += FormatZeroingRecord(t + 1, Distinct(20 + t));
    EXPECT_EQ(home.Read("Новый.pr"), five);
    std::filesystem::rename(newPath, path);

    // An appended record replaces the file whole too: a kill during the save leaves the old file.
    const int before = ::open(path.c_str(), O_RDONLY);
    ASSERT_GE(before, 0);
    EXPECT_EQ(SaveZeroingRecords(path, 1), 0);
    char first[8] = {};
    EXPECT_EQ(::pread(before, first, sizeof first, off_t(five.size())), 0) << "the old file grew in place";
    ::close(before);
    five += FormatZeroingRecord(2, Distinct(21));
    EXPECT_EQ(home.Read("Тир.pr"), five);

    // Records that name no target write nothing.
    for (int which : {-1, 5, 49, 55, 1023, 1025}) EXPECT_EQ(SaveZeroingRecords(path, which), 1) << which;
    EXPECT_EQ(home.Read("Тир.pr"), five);
    EXPECT_EQ(SaveZeroingRecords(home.File("нет/такой/папки.pr"), 0), 1);
}

TEST(ZeroingFile, DamagedAndOddLinesAreReadLineByLine) {
    struct Case {
        const char* what;
        std::string file;
        int target, channel;
        ZeroingCoeffs want;
    };
    ZeroingCoeffs onlyOffset = kDefault;
    onlyOffset.offsetX = 7.5;
    ZeroingCoeffs leftRight = kDefault;
    leftRight.offsetX = 1;
    leftRight.offsetY = 2;
    leftRight.scaleLeft = 3;
    leftRight.scaleRight = 5;
    ZeroingCoeffs cutAtGarbage = kDefault;
    cutAtGarbage.offsetX = -1;
    cutAtGarbage.offsetY = -2;
    static const char kGarbage[] = "\xff\xfe:\0\n::::\n:1e\n";  // with a NUL inside
    const std::string line1a = FormatZeroingRecord(1, Distinct(1)), line1b = FormatZeroingRecord(1, Distinct(2));
    // A line starting with ':' sets the fields of its number in file order until the values run
    // out or one fails to parse: ':2 1 2 3 5' sets offsetX 1, offsetY 2, left 3 and right 5, and
    // ':4 -1 -2 x 9 9' takes nothing after the x.
    const std::vector<Case> cases = {
        {"the last line of a number wins", line1a + line1b, 0, 0, Distinct(2)},
        {"one number sets only offsetX of target 3", ":3 7.5\n", 2, 0, onlyOffset},
        {"left scale before right in the file", ":2 1 2 3 5\n", 1, 0, leftRight},
        {"a malformed number ends the line", ":4 -1 -2 x 9 9\n", 3, 0, cutAtGarbage},
        {"lines not starting with ':' are skipped", " :1 9 9\n#:1 9\n1 9 9\n", 0, 0, kDefault},
        {"channel 1 of target 5", ":55 7.5\n", 4, 1, onlyOffset},
        {"channel 1 records leave channel 0", ":55 7.5\n", 4, 0, kDefault},
        {"CR LF lines", ":3 7.5\r\n", 2, 0, onlyOffset},
        {"a number without values", ":1\n", 0, 0, kDefault},
        {"garbage bytes", std::string(kGarbage, sizeof kGarbage - 1), 0, 0, kDefault},
    };
    TempHome home;
    for (const Case& c : cases) {
        ResetTable();
        home.Write("z.pr", c.file);
        LoadAll(home.File("z.pr"));
        EXPECT_EQ(g_zeroingTable[c.target][c.channel], c.want) << c.what;
    }
}

TEST(ZeroingFile, OnlyTheFirst1001LinesCountAndLongLinesComeInPieces) {
    TempHome home;
    std::string file = FormatZeroingRecord(1, Distinct(1));
    for (int i = 1; i < 1001; ++i) file += "# filler\n";
    file += FormatZeroingRecord(1, Distinct(9)) + FormatZeroingRecord(2, Distinct(9));  // lines 1002, 1003
    home.Write("long.pr", file);
    ResetTable();
    LoadAll(home.File("long.pr"));
    EXPECT_EQ(g_zeroingTable[0][0], Distinct(1));
    EXPECT_EQ(g_zeroingTable[1][0], kDefault);

    // The tail of a line longer than the buffer is read as a line of its own: here it is a
    // record for target 2 hidden behind 300 blanks of a comment.
    home.Write("pieces.pr", "#" + std::string(254, ' ') + ":2 7.5\n");
    ResetTable();
    LoadAll(home.File("pieces.pr"));
    ZeroingCoeffs want = kDefault;
    want.offsetX = 7.5;
    EXPECT_EQ(g_zeroingTable[1][0], want);
}

TEST(ZeroingFile, ASaveIntoAFullFileIsSeenByTheNextReading) {
    TempHome home;
    const std::string path = home.File("full.pr");
    struct Case {
        const char* what;
        std::string file;
        std::string want;  // the file after the save
    };
    std::string appended;  // a file that grew one record at a time up to the reader's limit
    // 1001 lines alternate record 1 (even i) and record 51 (odd i); the last 51 line is i = 999,
    // so its latest value is Distinct(5).
    for (int i = 0; i < 1001; ++i) appended += FormatZeroingRecord(i % 2 ? 51 : 1, Distinct(i % 7));
    // With the comment, the record 2, the partial ':2 9.5' and 1000 records of 1, the file has
    // 1003 lines, of which only the first 1001 are read.
    std::string commented = "# тир 2\n" + FormatZeroingRecord(2, Distinct(2)) + ":2 9.5\n";  // a partial line after
    for (int i = 0; i < 1000; ++i) commented += FormatZeroingRecord(1, Distinct(i % 5));
    const Case cases[] = {
        // The new record takes the place of its number's first line; the latest of the others stays.
        {"records of two channels", appended, FormatZeroingRecord(1, Distinct(30)) + FormatZeroingRecord(51, Distinct(999 % 7))},
        {"a comment and a partial line stay", commented,
         "# тир 2\n" + FormatZeroingRecord(2, Distinct(2)) + ":2 9.5\n" + FormatZeroingRecord(1, Distinct(30))},
        {"a last line without its line end", std::string(":3 1.5"), ":3 1.5\n" + FormatZeroingRecord(1, Distinct(30))},
    };
    for (const Case& c : cases) {
        home.Write("full.pr", c.file);
        ResetTable();
        LoadAll(path);
        // Copies the table as loaded, so that after the save and a reread every record but target
        // 0 channel 0 must match it.
        ZeroingCoeffs before[kZeroingTargets][kZeroingChannels];
        std::copy(&g_zeroingTable[0][0], &g_zeroingTable[0][0] + kZeroingTargets * kZeroingChannels, &before[0][0]);
        g_zeroingTable[0][0] = Distinct(30);
        // The save must shrink the file below the limit without changing what a reread gives: the
        // first case ends as two lines, while the comment and the partial line of the second case
        // stay.
        ASSERT_EQ(SaveZeroingRecords(path, 0), 0) << c.what;
        EXPECT_EQ(home.Read("full.pr"), c.want) << c.what;
        ResetTable();
        LoadAll(path);
        for (int t = 0; t < kZeroingTargets; ++t)
            for (int ch = 0; ch < kZeroingChannels; ++ch)
                EXPECT_EQ(g_zeroingTable[t][ch], t == 0 && ch == 0 ? Distinct(30) : before[t][ch])
                    << c.what << ", target " << t << " channel " << ch;
    }

    // A file of 1001 other lines leaves no room even when rewritten: the save says it failed.
    std::string comments;
    // 1001 comment lines fill the limit and give nothing to drop, so the save returns 1 and leaves
    // the file as it was.
    for (int i = 0; i < 1001; ++i) comments += "# комментарий\n";
    home.Write("full.pr", comments);
    EXPECT_EQ(SaveZeroingRecords(path, 0), 1);
    EXPECT_EQ(home.Read("full.pr"), comments);
}

TEST(ZeroingFile, MissingFileLeavesTheTableAndReportsIt) {
    TempHome home;
    ResetTable();
    g_zeroingTable[0][0] = Distinct(3);
    // A missing file returns 1 and leaves the table untouched; an empty file returns 0, and target
    // index 5 is out of range, so it returns 1.
    EXPECT_EQ(LoadZeroingFile(home.File("нет.pr"), 0), 1);
    EXPECT_EQ(g_zeroingTable[0][0], Distinct(3));
    home.Write("empty.pr", "");
    EXPECT_EQ(LoadZeroingFile(home.File("empty.pr"), 0), 0);
    EXPECT_EQ(LoadZeroingFile(home.File("empty.pr"), 5), 1) << "no such target";
    ASSERT_EQ(::mkfifo(home.File("pipe.pr").c_str(), 0600), 0);
    EXPECT_EQ(LoadZeroingFile(home.File("pipe.pr"), 0), 1) << "a pipe is no file (and would wait for a writer)";
    EXPECT_EQ(g_zeroingTable[0][0], Distinct(3)) << "loading never resets first";
}

TEST(ZeroingTable, TheShippedQorwPrIsNeutralForBothChannelsOfEveryTarget) {
    TempHome home;
    // The shipped file is taken from data/Qorw.pr under the folder named by QORW_SOURCE_DIR, which
    // the test run must set.
    std::filesystem::copy_file(std::string(std::getenv("QORW_SOURCE_DIR")) + "/data/Qorw.pr", home.File("Qorw.pr"));
    std::string ten;
    for (int number : {1, 2, 3, 4, 5, 51, 52, 53, 54, 55}) ten += FormatZeroingRecord(number, kDefault);
    EXPECT_EQ(home.Read("Qorw.pr"), ten) << "as the console writes it";
    for (auto& target : g_zeroingTable)
        for (ZeroingCoeffs& c : target) c = Distinct(7);
    LoadAll(home.File("Qorw.pr"));
    for (int t = 0; t < kZeroingTargets; ++t)
        for (int ch = 0; ch < kZeroingChannels; ++ch)
            EXPECT_EQ(g_zeroingTable[t][ch], kDefault) << "every record is in the file: target " << t << " channel " << ch;
}

TEST(ZeroingTable, InitResetsEveryRecordThenReadsQorwPr) {
    TempHome home;
    for (auto& target : g_zeroingTable)
        for (ZeroingCoeffs& c : target) c = Distinct(5);
    // ':2 7.5' sets only offsetX of target index 1, and ':52 1 2 3 5' gives its channel-1 record a
    // right scale of 5; the Distinct(5) values elsewhere must be gone, which shows
    // InitZeroingTable resets before reading.
    home.Write("Qorw.pr", ":2 7.5\n:52 1 2 3 5\n");
    InitZeroingTable();
    EXPECT_TRUE(zeroingReady);
    ZeroingCoeffs onlyOffset = kDefault;
    onlyOffset.offsetX = 7.5;
    EXPECT_EQ(g_zeroingTable[1][0], onlyOffset);
    EXPECT_EQ(g_zeroingTable[1][1].scaleRight, 5);
    EXPECT_EQ(g_zeroingTable[0][0], kDefault);
    EXPECT_EQ(g_zeroingTable[4][1], kDefault);
}

TEST(ToTargetCoords, HalfAxisScalesChosenOnTheOffsetValue) {
    TempHome home;
    InitZeroingTable();
    ZeroingCoeffs& c = g_zeroingTable[2][0];
    c.offsetX = -10;
    c.scaleLeft = 2;
    c.scaleRight = 3;
    c.offsetY = 5;
    c.scaleTop = 0.5;
    c.scaleBottom = 6;
    g_zeroingTable[2][1].offsetX = 1000;
    g_zeroingTable[3][0].offsetX = 1e12;  // what a hand-edited file may hold
    g_zeroingTable[3][0].scaleBottom = 1e300;
    g_zeroingTable[3][1].offsetX = std::nan("");
    struct Case {
        int target, channel;
        double rawX, rawY, X, Y;
    };
    // A raw reading is multiplied by 100 and shifted by the offset; a negative result takes the
    // left or top scale, zero or more the right or bottom one. Target 2 channel 1 gives (0 + 1000)
    // * 4 = 4000; target 3's huge values come out as 1e6, and a NaN offset gives X -1234 and Y 0.
    const Case cases[] = {
        {0, 0, 0.25, -0.25, 100, -100},  // default record: 25 times 4
        {0, 0, 0, 0, 0, 0},
        {2, 0, 0.05, -0.1, -10, -2.5},   // (5 - 10) * 2, (-10 + 5) * 0.5
        {2, 0, 0.2, 0.0, 30, 30},        // (20 - 10) * 3, 5 * 6
        {2, 0, 0.1, -0.05, 0, 0},        // zero takes the right and bottom factors
        {2, 7, 0.2, 0, 30, 30},          // any channel but 1 is channel 0
        {2, 1, 0, 0, 4000, 0},
        {1, 0, 3, -3, 1200, -1200},      // no clipping
        {3, 0, 0, 1, 1e6, 1e6},          // far off the sheet, but within what pixels can hold
        {3, 1, 0, 0, -1234, 0},          // not a number: no position
    };
    for (const Case& k : cases) {
        // The outputs start at -1, so a call that left them untouched would fail every case.
        double X = -1, Y = -1;
        ToTargetCoords(k.target, k.channel, k.rawX, k.rawY, X, Y);
        EXPECT_DOUBLE_EQ(X, k.X) << k.target << "/" << k.channel << " " << k.rawX;
        EXPECT_DOUBLE_EQ(Y, k.Y) << k.target << "/" << k.channel << " " << k.rawY;
    }
    double X = 11, Y = 22;
    ToTargetCoords(5, 0, 1, 1, X, Y);
    EXPECT_EQ(X, 11) << "no such target: outputs untouched";
    // With zeroingReady cleared, the call leaves its outputs alone; the flag is set again
    // afterwards because the table is shared with later tests.
    zeroingReady = false;
    ToTargetCoords(0, 0, 1, 1, X, Y);
    EXPECT_EQ(Y, 22) << "table not ready: outputs untouched";
    zeroingReady = true;
}
