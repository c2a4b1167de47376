/*
 * Runs the qorw-cli archive commands (list, export, show, print, sync and push) against a
 * temporary home and checks their exit status, standard output and error text. Rows go straight
 * into the archive file at ArchivePath() through CSQLiteDatabase before the program starts, so
 * each test reads back exactly what it stored. The tests expect status 2 for command words that
 * are refused and status 1 for failures while running. Later tests damage the archive, cap the
 * size of written files, or put links, pipes and folders at the output path. They then check that
 * the files already there stay as they were.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>

#include "CliRun.h"
#include "XlsReadBack.h"
#include "archive/ArchiveFixture.h"
#include "archive/CSQLiteDatabase.h"
#include "config/TextFile.h"
#include "support/FileSizeLimit.h"
#include "support/TempHome.h"

using namespace qorw;
using namespace qorw::test;

namespace {
// Stores one finished result of two shots in the archive. The database is opened and closed on
// each call, so the row is in the file before RunCli starts the program. A failed ASSERT_EQ here
// ends only Store: the calling test is marked failed but runs on.
void Store(const std::string& name, const std::string& comment, int grade) {
    ShooterResult r;
    r.shots = 2;
    r.shotList[0] = {1.5, -2.25, 10, 0};
    // The shot scored -1 is counted under "Пр" in the listing, not in any column from 10 to 0. The
    // listed row has 1 under 10, zeros down to 0 and 1 under "Пр".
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
    // Stored first, this row gets code 1, and the next call's row gets code 2.
    Store("Д'Артаньян", "", 5);
    // The tab inside the comment comes out as a space in the listing, so the row keeps its field
    // count.
    Store("Портос", "таб\tлишний", 3);

    CliResult r = RunCli("archive list" + h);
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> lines = SplitLines(r.out);
    // The header and two rows, with the newest row (code 2) first.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "N\tФамилия И.О.\tГруппа\tДата/время\tОценка\t10\t9\t8\t7\t6\t5\t4\t3\t2\t1\t0\tПр\tВыстр.\tВремя\tСумма\tКомментарий");
    EXPECT_EQ(lines[1], "2\tПортос\t1 взвод\t05.09.24   14:07:33\t3\t1\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t1\t2\t12.5\t10.0\tтаб лишний");
    // Searching for a tab from position 2 skips the one right after the one-digit code, so the
    // prefix is the code and the name.
    EXPECT_EQ(lines[2].substr(0, lines[2].find('\t', 2)), "1\tД'Артаньян");

    // All three filters must match: the name, mark 5 and the date part 09.24 of the start text.
    // Only row 1 passes. Double quotes keep the name's apostrophe inside the shell command.
    r = RunCli("archive list --name \"Д'Артаньян\" --mark 5 --date 09.24" + h);
    ASSERT_EQ(r.status, 0) << r.err;
    lines = SplitLines(r.out);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].substr(0, 2), "1\t");

    r = RunCli("archive export" + h);
    ASSERT_EQ(r.status, 0) << r.err;
    // Export prints the number of rows it wrote. Given no path, it writes Qor.xls in the home
    // folder.
    EXPECT_EQ(r.out, "2\n");
    const ReadWorkbook book = ReadXls(home.File("Qor.xls"));
    ASSERT_TRUE(book.ok) << book.error;
    // The cell keyed {2, 1} of the first sheet holds the first stored name, apostrophe included.
    EXPECT_EQ(book.sheets.at(0).cells.at({2, 1}).text, "Д'Артаньян");

    r = RunCli("archive export '" + home.File("другой.xls") + "'" + h);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_FALSE(home.Read("другой.xls").empty());

    r = RunCli("archive show 1" + h);
    ASSERT_EQ(r.status, 0) << r.err;
    // Shot coordinates are printed with two decimals and scores with one, so 1.5 becomes 1.50 and
    // 10 becomes 10.0.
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
        // All 2100 inserts go into one batch.
        ASSERT_EQ(db.BeginBatch(), 0);
        for (int i = 1; i <= 2100; ++i)
            ASSERT_EQ(db.Insert(MakeResult(12, "Стрелок " + std::to_string(i), "Взвод", "выстрелы\tв\nтексте"),
                                MakeExercise()),
                      0);
        ASSERT_EQ(db.EndBatch(), 0);
    }
    const CliResult r = RunCli("archive list --home '" + home.Path() + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    // More than 131072 bytes (1 << 17) of output.
    ASSERT_GT(r.out.size(), size_t(1) << 17);
    const std::vector<std::string> lines = SplitLines(r.out);
    // The header plus 2001 rows. Line i carries code 2101 - i, so codes run from 2100 down to 100,
    // and the 99 oldest rows are not listed.
    ASSERT_EQ(lines.size(), 2002u);
    for (size_t i = 1; i < lines.size(); ++i) {
        const std::string code = std::to_string(2101 - i);
        ASSERT_EQ(lines[i].substr(0, lines[i].find('\t')), code);
        // Twenty tabs mean 21 fields. A tab left over from the comment would add one more.
        ASSERT_EQ(std::count(lines[i].begin(), lines[i].end(), '\t'), 20) << lines[i];
        // Both the tab and the newline in the stored comment become spaces, so each row stays on
        // one line.
        ASSERT_EQ(lines[i].substr(lines[i].rfind('\t') + 1), "выстрелы в тексте");
    }
}

TEST(CliArchive, RefusesBadWordsAndMissingRows) {
    TempHome home;
    const std::string h = " --home '" + home.Path() + "'";
    // Each of these is a refused command word: show with no code, a code that is no number, code
    // 0, an unknown option, and two export paths.
    for (const char* bad : {"archive show", "archive show x1", "archive show 0", "archive list --bogus 1",
                            "archive export a.xls b.xls"}) {
        const CliResult r = RunCli(std::string(bad) + h);
        EXPECT_EQ(r.status, 2) << bad;
        EXPECT_FALSE(r.err.empty()) << bad;
    }
    // The home has no rows here, so code 7 is missing. That gives status 1, not 2, and the message
    // names the code.
    const CliResult missing = RunCli("archive show 7" + h);
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("7"), std::string::npos);
    // A folder that does not exist gives status 1 with a reason.
    const CliResult unwritable = RunCli("archive export /nonexistent/dir/Qor.xls" + h);
    EXPECT_EQ(unwritable.status, 1);
    EXPECT_FALSE(unwritable.err.empty());
}

TEST(CliArchive, ADamagedArchiveFailsWithAMessageAndKeepsTheEarlierWorkbook) {
    TempHome home;
    const std::string h = " --home '" + home.Path() + "'";
    // 150 rows with long names and 200-character comments fill many database pages, so a damaged
    // page in the middle holds some rows.
    for (int i = 0; i < 150; ++i) Store("Стрелок с очень длинной фамилией и именем " + std::to_string(i), std::string(200, 'k'), 4);
    ASSERT_EQ(RunCli("archive export" + h).status, 0);
    // Kept to prove that the failed export below leaves Qor.xls unchanged byte for byte.
    const std::string earlier = home.Read("Qor.xls");
    DamagePageInTheMiddle(ArchivePath());

    CliResult r = RunCli("archive list" + h);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("ошибка чтения архива"), std::string::npos) << r.err;
    // Rows read before the damaged page are still printed after the header.
    EXPECT_GT(SplitLines(r.out).size(), 1u) << "the rows before the damage are printed";
    r = RunCli("archive export" + h);
    EXPECT_EQ(r.status, 1);
    // On failure, export writes nothing to standard output, not even a count.
    EXPECT_TRUE(r.out.empty()) << r.out;
    EXPECT_NE(r.err.find("не изменен"), std::string::npos) << r.err;
    EXPECT_EQ(home.Read("Qor.xls"), earlier);

    // A row on the damaged page is not a missing row: show and print say the archive is damaged.
    std::string damagedCode;
    // Rows off the damaged page show normally with status 0. Any other row must fail with the read
    // error, never with the missing-row message.
    for (int code = 1; code <= 150; ++code) {
        r = RunCli("archive show " + std::to_string(code) + h);
        EXPECT_EQ(r.err.find("в архиве нет"), std::string::npos) << code << ": " << r.err;
        if (r.status == 0) continue;
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find("ошибка чтения архива"), std::string::npos) << code << ": " << r.err;
        if (damagedCode.empty()) damagedCode = std::to_string(code);
    }
    ASSERT_FALSE(damagedCode.empty()) << "some row lies on the damaged page";
    // The first code found on the damaged page must also fail in print, and no PDF content may be
    // written.
    r = RunCli("archive print " + damagedCode + " --pdf '" + home.File("p.pdf") + "'" + h);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("ошибка чтения архива"), std::string::npos) << r.err;
    EXPECT_EQ(home.Read("p.pdf"), "");
}

// An outbox that cannot be read is no "nothing to send": sync says why and fails.
TEST(CliArchive, SyncOfAnUnreadableOutboxFails) {
    TempHome home;
    // The socket path does not exist, so no archive server can be reached.
    const std::string h = " --home '" + home.Path() + "' --archive 'host=/nonexistent/socket dbname=archive'";
    CliResult r = RunCli("archive sync" + h);
    // Without a Qorw.db nothing waits, so sync succeeds and prints two zero counts.
    EXPECT_EQ(r.status, 0) << "no file: nothing waits; " << r.err;
    EXPECT_EQ(r.out, "отправлено: 0, ждут отправки: 0\n");
    // Makes Qorw.db with an Outbox table of only Id and Name1, which sync then fails to read.
    ASSERT_TRUE(RawExec(ArchivePath(), "CREATE TABLE Outbox (Id INTEGER PRIMARY KEY, Name1 TEXT);"));
    r = RunCli("archive sync" + h);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("ждущие отправки"), std::string::npos) << r.err;
    // On this error path no counts are printed on standard output.
    EXPECT_EQ(r.out, "") << "no count of waiting rows it could not read";
}

// Without a Qorw.db there is nothing to push: said so, as a success, and no empty archive is
// left behind; no connection is even tried.
TEST(CliArchive, PushWithoutAnArchiveFileHasNothingToDo) {
    TempHome home;
    const CliResult r =
        RunCli("archive push --home '" + home.Path() + "' --archive 'host=/nonexistent/socket dbname=archive'");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "нечего переносить: файла архива " + ArchivePath() + " нет\n");
    EXPECT_EQ(r.err, "");
    // access gives -1 when the file does not exist, so push created no archive.
    EXPECT_EQ(access(ArchivePath().c_str(), F_OK), -1) << "no empty archive made";
}

// The workbook and the printed page go only to a new name or a plain file: never over the
// archive (by any name) or its journal, nor in place of a link, a pipe, a device or a folder. Whatever was
// there stays as it was.
TEST(CliArchive, ExportAndPrintRefuseWhatIsNoPlainFile) {
    TempHome home;
    const std::string h = " --home '" + home.Path() + "'";
    Store("Портос", "", 5);
    // The archive's bytes, compared again at the end.
    const std::string archive = home.Read("Qorw.db");
    home.Write("real.xls", "earlier");
    // link.xls is a symbolic link to a plain file and hard.xls is a second name for the archive
    // itself. pipe.xls is a FIFO, and folder.xls is a folder made by writing a file inside it.
    ASSERT_EQ(::symlink(home.File("real.xls").c_str(), home.File("link.xls").c_str()), 0);
    ASSERT_EQ(::link(ArchivePath().c_str(), home.File("hard.xls").c_str()), 0);
    ASSERT_EQ(::mkfifo(home.File("pipe.xls").c_str(), 0600), 0);
    home.Write("folder.xls/x", "");
    struct Case {
        std::string name, reason;
    };
    // "./Qorw.db" reaches the archive by another spelling and "hard.xls" by another name. Both
    // must be refused just like "Qorw.db".
    std::vector<Case> cases = {{"Qorw.db", "это файл архива"},      {"./Qorw.db", "это файл архива"},
                               {"hard.xls", "это файл архива"},     {"link.xls", "это не обычный файл"},
                               {"pipe.xls", "это не обычный файл"}, {"folder.xls", "это папка, а не файл"},
                               // A journal beside the archive would be taken for one at its next opening.
                               {"Qorw.db-journal", "это файл архива"},  {"Qorw.db-wal", "это файл архива"}};
    // A device node of our own (the numbers of /dev/null), never a real one: only root makes it.
    if (::mknod(home.File("node.xls").c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0)
        cases.push_back({"node.xls", "это не обычный файл"});
    else
        std::printf("[ note ] no device node case: mknod needs root\n");
    for (const Case& c : cases) {
        const std::string target = "'" + home.Path() + c.name + "'";
        // Each target is tried with both export and print 1 --pdf, and each try must fail with
        // status 1 and the reason for that case.
        for (const std::string& command : {"archive export " + target, "archive print 1 --pdf " + target}) {
            const CliResult r = RunCli(command + h);
            EXPECT_EQ(r.status, 1) << command;
            EXPECT_NE(r.err.find(c.reason), std::string::npos) << command << ": " << r.err;
        }
    }
    // None of the refused writes touched the archive or left a journal beside it.
    EXPECT_EQ(home.Read("Qorw.db"), archive);
    EXPECT_NE(::access(home.File("Qorw.db-journal").c_str(), F_OK), 0);
    // The link was not followed, because its target still holds "earlier". The link and the pipe
    // keep their kinds, as lstat reports them.
    EXPECT_EQ(home.Read("real.xls"), "earlier");
    struct stat st{};
    ASSERT_EQ(::lstat(home.File("link.xls").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ASSERT_EQ(::lstat(home.File("pipe.xls").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    // The device case is pushed last, and only when mknod succeeded.
    if (cases.back().name == "node.xls") {
        ASSERT_EQ(::lstat(home.File("node.xls").c_str(), &st), 0);
        EXPECT_TRUE(S_ISCHR(st.st_mode));
    }
    // A new name and a plain file are written.
    EXPECT_EQ(RunCli("archive export '" + home.File("new.xls") + "'" + h).status, 0);
    // A plain file that is not the archive is replaced.
    EXPECT_EQ(RunCli("archive export '" + home.File("real.xls") + "'" + h).status, 0);
    EXPECT_NE(home.Read("real.xls"), "earlier");
}

// A full disk: the export and the printed page fail with the reason, the earlier file stays
// whole and no temporary file is left beside it.
TEST(CliArchive, AFullDiskFailsTheExportAndThePageAndKeepsTheEarlierFiles) {
    TempHome home;
    const std::string h = " --home '" + home.Path() + "'";
    Store("Портос", "", 5);
    // Earlier contents that the failed writes must leave whole.
    home.Write("Qor.xls", "earlier workbook");
    home.Write("page.pdf", "earlier page");
    // The folder listing before the runs, compared at the end to show that no temporary file
    // stays.
    const std::vector<std::string> before = FolderEntries(home.Path());
    for (const std::string& command : {std::string("archive export"), "archive print 1 --pdf '" + home.File("page.pdf") + "'"}) {
        CliResult r;
        {
            // The size limit is held only for the run, in its own block, so the checks after it
            // read and compare files without the limit.
            FileSizeLimit fullDisk(2048);
            r = RunCli(command + h);
        }
        EXPECT_EQ(r.status, 1) << command;
        // The error must say both that the file cannot be written and that the allowed file size
        // was exceeded.
        EXPECT_NE(r.err.find("не удается записать файл"), std::string::npos) << command << ": " << r.err;
        EXPECT_NE(r.err.find("превышен допустимый размер файла"), std::string::npos) << command << ": " << r.err;
    }
    EXPECT_EQ(home.Read("Qor.xls"), "earlier workbook");
    EXPECT_EQ(home.Read("page.pdf"), "earlier page");
    EXPECT_EQ(FolderEntries(home.Path()), before);
}
