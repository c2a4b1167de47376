#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>

#include "ArchiveFixture.h"
#include "archive/ArchiveGrid.h"
#include "archive/RowCodec.h"

using namespace qorw;

TEST(Grid, ColumnsOfOneRow) {
    ShooterResult r = test::MakeResult(0, "Козлов К.К.", "3 взвод", "");
    const double scores[] = {10, 10, 9.9, 9.0, 0.5, 0, -1, -2, 11, 5.5};
    r.shots = 10;
    for (int i = 0; i < 10; ++i) r.shotList[i] = {1, 1, scores[i], 0};
    ArchiveRow row = EncodeRow(r, test::MakeExercise());
    row.Code = 42;
    const ArchiveCells c = ArchiveRowCells(row);
    const ArchiveCells expected = {"42", "Козлов К.К.", "3 взвод", "05.09.24   14:07:33", "5",
                                   "2", "2", "0", "0", "0", "1", "0", "0", "0", "0", "2", "3",
                                   "10", "61.2", "88.5", ""};
    EXPECT_EQ(c, expected);
    EXPECT_EQ(ArchiveHeaders()[0], "N");
    EXPECT_EQ(ArchiveHeaders()[16], "Пр");
    EXPECT_EQ(ArchiveHeaders()[20], "Комментарий");
}

TEST(Grid, ManyShotsCountOnlyTheStoredOnes) {
    ArchiveRow row = EncodeRow(test::MakeResult(30, "Много"), test::MakeExercise());
    const ArchiveCells c = ArchiveRowCells(row);
    int counted = 0;
    for (int k = 5; k <= 16; ++k) counted += std::stoi(c[size_t(k)]);
    EXPECT_EQ(counted, 20);
    EXPECT_EQ(c[17], "30");
}

// A damaged row's scores count as "Пр": far out of range, no number, exactly at an edge.
TEST(Grid, ScoresOutOfRangeCountAsOther) {
    ArchiveRow row;
    row.Shoots = "5:0 0 1e300:0 0 -1e300:0 0 nan:0 0 10.9:0 0 11.0";
    row.Execise = "1 5 0 5 1.0 1.0 1e300";
    const ArchiveCells c = ArchiveRowCells(row);
    EXPECT_EQ(c[5], "1") << "10.9 is a ten";
    EXPECT_EQ(c[16], "4");
    EXPECT_EQ(c[19].substr(0, 4), "1000");
}

// Time and sum read as "%.1lf" writes them, halves and the sign of a zero included, whatever
// the stored text: the cells take a short way for values far from a half.
TEST(Grid, TimeAndSumAreWrittenAsPrintfWritesThem) {
    std::vector<double> values = {0,     -0.0,   0.05,  0.15, 0.25,     0.35,  0.45,    -0.05,   -0.04,
                                  2.25,  95.5,   91.3,  1.05, 99.95,    -7.75, 1e13 + 0.05, 99999999999999.95,
                                  1e14,  1e15,   1e300, 5e-324, 0.9999999999999999, 12345678.25, INFINITY, -INFINITY};
    std::mt19937_64 random(15);
    for (int i = 0; i < 20000; ++i) {
        values.push_back(double(int64_t(random() % 20000000) - 10000000) / 100);  // as a row's "%.1lf" reads back
        values.push_back((double(random() % 2000000) + 0.5) / 10);                // halves of tenths
        values.push_back(std::ldexp(double(random() % (1ull << 53)), int(random() % 80) - 60));
    }
    for (const double v : values) {
        char text[64], want[400];
        std::snprintf(text, sizeof text, "%.17g", v);
        std::snprintf(want, sizeof want, "%.1f", v);
        ArchiveRow row;
        row.Execise = std::string("1 5 0 5 ") + text + " 1.0 " + text;
        const ArchiveCells c = ArchiveRowCells(row);
        ASSERT_EQ(c[18], want) << text;
        ASSERT_EQ(c[19], want) << text;
    }
}

TEST(Grid, SortComparison) {
    struct Case {
        int column;
        const char* a;
        const char* b;
        int order;
    } cases[] = {
        {4, "31.12.09   23:59:00", "01.01.10   00:00:00", -1},  // years first
        {4, "09.08.10   10:00:00", "10.08.10   09:00:00", -1},  // "08" and "09" are decimal
        {4, "01.09.10   10:00:00", "30.08.10   10:00:00", 1},
        {4, "01.01.10   10:05:00", "01.01.10   10:04:59", 1},   // then minutes
        {4, "01.01.10   10:05:59", "01.01.10   10:05:00", 0},   // seconds do not count
        {1, "9", "10", -1},                                      // numbers as numbers
        {19, "88.5", "88.50", 0},
        {17, "0", "10", -1},                                     // a zero falls back to text
        {17, "0", "-3", 1},
        {20, "Б", "А", 1},                                       // "Сумма": numeric, both zero here
        {2, "9", "10", 1},                                       // names are text
        {21, "ветер", "ветер", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CompareArchiveCells(c.column, c.a, c.b), c.order) << c.column << ": " << c.a << " vs " << c.b;
        EXPECT_EQ(CompareArchiveCells(c.column, c.b, c.a), -c.order) << "reversed";
    }
}
