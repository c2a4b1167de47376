#include <gtest/gtest.h>

#include <algorithm>

#include "CliRun.h"
#include "XlsReadBack.h"
#include "archive/ArchiveFixture.h"
#include "archive/CSQLiteDatabase.h"
#include "config/TextFile.h"
#include "support/TempHome.h"

using namespace qorw;
using namespace qorw::test;

namespace {
void Store(const std::string& name, const std::string& comment, int grade) {
    ShooterResult r;
    r.shots = 2;
    r.shotList[0] = {1.5, -2.25, 10, 0};
    r.shotList[1] = {-130, 4, -1, 1};
    r.elapsed = 12.5;
    r.firstShotTime = 2;
    r.totalScore = 10;
    r.shooterName = name;
    r.groupName = "1 взвод";
    r.comment = comment;
    r.startText = "05.09.24   14:07:33";
    r.grade = grade;
    ExerciseDescription e;
    e.TargetTypes[0] = 3;
    e.NumShoots = 2;
    e.Time = 60;
    CSQLiteDatabase db(ArchivePath());
    ASSERT_EQ(db.Insert(r, e), 0) << db.LastError();
}
}  // namespace

TEST(CliArchive, ListsExportsAndShows) {
    TempHome home;
    const std::string h = " --home '" + home.Path() + "'";
    Store("Д'Артаньян", "", 5);
    Store("Портос", "таб\tлишний", 3);

    CliResult r = RunCli("archive list" + h);
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> lines = SplitLines(r.out);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "N\tФамилия И.О.\tГруппа\tДата/время\tОценка\t10\t9\t8\t7\t6\t5\t4\t3\t2\t1\t0\tПр\tВыстр.\tВремя\tСумма\tКомментарий");
    EXPECT_EQ(lines[1], "2\tПортос\t1 взвод\t05.09.24   14:07:33\t3\t1\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t1\t2\t12.5\t10.0\tтаб лишний");
    EXPECT_EQ(lines[2].substr(0, lines[2].find('\t', 2)), "1\tД'Артаньян");

    r = RunCli("archive list --name \"Д'Артаньян\" --mark 5 --date 09.24" + h);
    ASSERT_EQ(r.status, 0) << r.err;
    lines = SplitLines(r.out);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].substr(0, 2), "1\t");

    r = RunCli("archive export" + h);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "2\n");
    const ReadWorkbook book = ReadXls(home.File("Qor.xls"));
    ASSERT_TRUE(book.ok) << book.error;
    EXPECT_EQ(book.sheets.at(0).cells.at({2, 1}).text, "Д'Артаньян");

    r = RunCli("archive export '" + home.File("другой.xls") + "'" + h);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_FALSE(home.Read("другой.xls").empty());

    r = RunCli("archive show 1" + h);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "Фамилия И.О.: Д'Артаньян\nГруппа: 1 взвод\nДата/время: 05.09.24   14:07:33\nОценка: 5\nКомментарий: \n"
              "Упражнение: мишень 3, выстрелов 2, время 60 с\n"
              "Результат: выстрелов 2, время 12.5 с, первый выстрел 2.0 с, сумма 10.0\n"
              "1\t1.50\t-2.25\t10.0\n2\t-130.00\t4.00\t-1.0\n");
}

// A listing far longer than the piece it is written in comes out whole: every row once, in
// order, each with its 21 fields.
TEST(CliArchive, ALongListingComesOutWhole) {
    TempHome home;
    {
        CSQLiteDatabase db(ArchivePath());
        ASSERT_EQ(db.BeginBatch(), 0);
        for (int i = 1; i <= 2100; ++i)
            ASSERT_EQ(db.Insert(MakeResult(12, "Стрелок " + std::to_string(i), "Взвод", "выстрелы\tв\nтексте"),
                                MakeExercise()),
                      0);
        ASSERT_EQ(db.EndBatch(), 0);
    }
    const CliResult r = RunCli("archive list --home '" + home.Path() + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_GT(r.out.size(), size_t(1) << 17);
    const std::vector<std::string> lines = SplitLines(r.out);
    ASSERT_EQ(lines.size(), 2002u);
    for (size_t i = 1; i < lines.size(); ++i) {
        const std::string code = std::to_string(2101 - i);
        ASSERT_EQ(lines[i].substr(0, lines[i].find('\t')), code);
        ASSERT_EQ(std::count(lines[i].begin(), lines[i].end(), '\t'), 20) << lines[i];
        ASSERT_EQ(lines[i].substr(lines[i].rfind('\t') + 1), "выстрелы в тексте");
    }
}

TEST(CliArchive, RefusesBadWordsAndMissingRows) {
    TempHome home;
    const std::string h = " --home '" + home.Path() + "'";
    for (const char* bad : {"archive show", "archive show x1", "archive show 0", "archive list --bogus 1",
                            "archive export a.xls b.xls"}) {
        const CliResult r = RunCli(std::string(bad) + h);
        EXPECT_EQ(r.status, 2) << bad;
        EXPECT_FALSE(r.err.empty()) << bad;
    }
    const CliResult missing = RunCli("archive show 7" + h);
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("7"), std::string::npos);
    const CliResult unwritable = RunCli("archive export /nonexistent/dir/Qor.xls" + h);
    EXPECT_EQ(unwritable.status, 1);
    EXPECT_FALSE(unwritable.err.empty());
}

TEST(CliArchive, ADamagedArchiveFailsWithAMessageAndKeepsTheEarlierWorkbook) {
    TempHome home;
    const std::string h = " --home '" + home.Path() + "'";
    for (int i = 0; i < 150; ++i) Store("Стрелок с очень длинной фамилией и именем " + std::to_string(i), std::string(200, 'k'), 4);
    ASSERT_EQ(RunCli("archive export" + h).status, 0);
    const std::string earlier = home.Read("Qor.xls");
    DamagePageInTheMiddle(ArchivePath());

    CliResult r = RunCli("archive list" + h);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("ошибка чтения архива"), std::string::npos) << r.err;
    EXPECT_GT(SplitLines(r.out).size(), 1u) << "the rows before the damage are printed";
    r = RunCli("archive export" + h);
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.out.empty()) << r.out;
    EXPECT_NE(r.err.find("не изменен"), std::string::npos) << r.err;
    EXPECT_EQ(home.Read("Qor.xls"), earlier);
}
