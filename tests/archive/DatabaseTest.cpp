/*
 * Tests the archive's cursor, search filters, listing and failure reports. The Archive fixture
 * runs each case twice: once on the embedded SQLite file and once on a server database that
 * PgServer makes for the test, skipped when no server is available. Open hands server_ to
 * OpenArchive, and an empty string there means the file at ArchivePath(). Plant writes rows behind
 * the archive's back, in SQL for the engine in use. The TEST cases without a parameter use
 * CSQLiteDatabase only, for file-specific matters such as foreign tables, Windows-1251 bytes and a
 * damaged page.
 */
#include <gtest/gtest.h>

#include "ArchiveFixture.h"
#include "archive/ArchiveList.h"
#include "archive/CSQLiteDatabase.h"
#include "support/PgServer.h"
#include "support/TempHome.h"

using namespace qorw;
using qorw::test::MakeExercise;
using qorw::test::MakeResult;
using qorw::test::TempHome;

namespace {
// An ASSERT inside a void helper returns only from the helper, so the test goes on after a failed
// insert, with LastError in the message.
void Store(ArchiveDatabase& db, const ShooterResult& r) { ASSERT_EQ(db.Insert(r, MakeExercise()), 0) << db.LastError(); }

// Collects cell 1 of every row ListArchive returns, in its order; the tests compare it with
// shooter names.
std::vector<std::string> Names(ArchiveDatabase& db) {
    std::vector<std::string> names;
    for (const ArchiveCells& row : ListArchive(db)) names.push_back(row[1]);
    return names;
}

enum class Engine { File, Server };

// The cases every engine must pass alike: the embedded file and a server of the test's own.
class Archive : public testing::TestWithParam<Engine> {
protected:
    // Only the server engine needs setup; GTEST_SKIP in SetUp skips the test body, so a machine
    // without a server runs just the file cases.
    void SetUp() override {
        if (GetParam() != Engine::Server) return;
        test::PgServer& server = test::PgServer::Shared();
        if (!server.Available()) GTEST_SKIP() << server.WhyNot();
        server_ = server.NewDatabase();
    }
    std::unique_ptr<ArchiveDatabase> Open() { return OpenArchive(server_); }
    // SQL run on the archive directly, as another program would, in the engine's own dialect.
    bool Plant(const std::string& onFile, const std::string& onServer) {
        // The file path reports failure only through the return value, while the server path also
        // records an expectation carrying the server's error text.
        if (server_.empty()) return test::RawExec(ArchivePath(), onFile);
        std::string error;
        const bool ok = test::PgServer::Shared().Exec(server_, onServer, &error);
        EXPECT_TRUE(ok) << error;
        return ok;
    }

    TempHome home_;
    std::string server_;  // empty: the file
};

// The name generator makes the test names end in /File and /Server rather than /0 and /1.
INSTANTIATE_TEST_SUITE_P(Engines, Archive, testing::Values(Engine::File, Engine::Server),
                         [](const testing::TestParamInfo<Engine>& i) { return i.param == Engine::File ? "File" : "Server"; });
}  // namespace

TEST_P(Archive, CursorWalksNewestFirstAndEndsPastTheOldest) {
    const std::unique_ptr<ArchiveDatabase> archive = Open();
    ArchiveDatabase& db = *archive;
    // End is true before any read, and it stays true after First on an empty table, which returns
    // 0 rather than an error.
    EXPECT_TRUE(db.End()) << "nothing read yet";
    EXPECT_EQ(db.First(), 0) << "an empty table is no failure";
    EXPECT_TRUE(db.End());
    for (const char* name : {"Первый", "Второй", "Третий"}) Store(db, MakeResult(3, name));
    EXPECT_EQ(db.Count(), 3);

    // Codes grow with insertion order, so First, which starts at the highest code, lands on the
    // third stored row.
    ASSERT_EQ(db.First(), 0);
    EXPECT_FALSE(db.End());
    EXPECT_EQ(db.Row().Name1, "Третий");
    const int64_t newest = db.Code();
    ASSERT_EQ(db.Next(), 0);
    EXPECT_EQ(db.Row().Name1, "Второй");
    EXPECT_LT(db.Code(), newest);
    ASSERT_EQ(db.Next(), 0);
    EXPECT_EQ(db.Row().Name1, "Первый");
    // Past the oldest row, Next returns kNoFurtherRow and End turns true, but Row still holds the
    // last row read.
    EXPECT_EQ(db.Next(), ArchiveDatabase::kNoFurtherRow);
    EXPECT_TRUE(db.End());
    EXPECT_EQ(db.Row().Name1, "Первый") << "the last row read stays current";

    // With a filter set, Fetch reads the row the filter selects. With an empty filter it reads the
    // row at the code given to SetCode; here newest - 1 is the second row.
    db.SetFilter(ArchiveFilter::ByCode(newest));
    ASSERT_EQ(db.Fetch(), 0);
    EXPECT_EQ(db.Row().Name1, "Третий");
    db.SetFilter({});
    db.SetCode(newest - 1);
    ASSERT_EQ(db.Fetch(), 0) << "without a filter Fetch takes the current Code";
    EXPECT_EQ(db.Row().Name1, "Второй");
    db.SetCode(9999);
    // A code with no row gives 3, not kNoFurtherRow.
    EXPECT_EQ(db.Fetch(), 3);

    // Rows come back in a later opening of the file, decoded.
    const std::unique_ptr<ArchiveDatabase> reopened = Open();
    ArchiveDatabase& again = *reopened;
    ASSERT_EQ(again.First(), 0);
    ExerciseDescription e;
    ShooterResult r;
    // Decode fills both out-parameters from the current row; shot 1 scores 9.5 because MakeResult
    // gives 10 - 1 * 0.5.
    EXPECT_EQ(again.Decode(e, r), 0);
    EXPECT_EQ(r.shooterName, "Третий");
    EXPECT_EQ(r.shots, 3);
    EXPECT_EQ(e.TargetTypes[0], 7);
    EXPECT_DOUBLE_EQ(r.shotList[1].score, 9.5);
}

// The name holds a quote and an SQL fragment, and the comment holds % and _. All of them must read
// back and match exactly as typed.
TEST_P(Archive, QuotesAndCyrillicAreStoredAndFoundAsTheyStand) {
    const std::unique_ptr<ArchiveDatabase> archive = Open();
    ArchiveDatabase& db = *archive;
    const std::string name = "O'Коннор И.'); DROP TABLE Shooters; --";
    const std::string group = "Группа \"А\" 'б'";
    const std::string comment = "ветер 5 м/с, 'порывы' %_";
    Store(db, MakeResult(2, name, group, comment, 4));
    Store(db, MakeResult(2, "Другой", group, comment, 4));
    ASSERT_EQ(db.First(), 0);
    EXPECT_EQ(db.Row().Name1, "Другой");
    ASSERT_EQ(db.Next(), 0);
    EXPECT_EQ(db.Row().Name1, name);
    EXPECT_EQ(db.Row().Group1, group);
    EXPECT_EQ(db.Row().Comment, comment);

    // The fields combine with AND (name, group, a part of the date, mark, comment), so only the
    // first row matches all five.
    db.SetFilter(BuildSearchFilter({name, group, "05.09", "4", comment}));
    EXPECT_EQ(db.Count(), 1);
    EXPECT_EQ(Names(db), std::vector<std::string>{name});
    db.SetFilter(BuildSearchFilter({.comment = comment}));
    EXPECT_EQ(db.Count(), 2);
    db.SetFilter(BuildSearchFilter({.comment = "ветер 5 м/с, 'порывы'"}));
    // The comment is compared with =, so a prefix finds nothing; only the date uses LIKE.
    EXPECT_EQ(db.Count(), 0) << "the comment matches whole";
}

TEST_P(Archive, SearchFilterIsBuiltInFieldOrderAndNextStaysWithinIt) {
    const ArchiveFilter f = BuildSearchFilter({.name = "Smith", .date = "05.09", .mark = "5"});
    // Clauses follow the filter's own order (name, then mark, then date) whatever order the
    // initializer gives. The date value is wrapped in % with backslash as the escape, and
    // values[1] is therefore the mark.
    EXPECT_EQ(f.condition, "(\"Name1\" = ?) AND (\"Mark\" = ?) AND (\"DateTime\" LIKE '%' || ? || '%' ESCAPE '\\')");
    ASSERT_EQ(f.values.size(), 3u);
    EXPECT_EQ(std::get<std::string>(f.values[1]), "5");
    EXPECT_TRUE(BuildSearchFilter({}).Empty());

    const std::unique_ptr<ArchiveDatabase> archive = Open();
    ArchiveDatabase& db = *archive;
    // The codes are 1 to 20; i % 3 == 0 makes a Сидоров with mark 3. For example, i = 18 gives
    // code 19, Сидоров, mark 3.
    for (int i = 0; i < 20; ++i) Store(db, MakeResult(1, i % 3 == 0 ? "Сидоров" : "Иванов", "г", "", 3 + i % 3));
    db.SetFilter(BuildSearchFilter({.name = "Сидоров", .mark = "3"}));
    ASSERT_EQ(db.First(), 0);
    std::vector<int64_t> codes;
    // Under a filter, Next skips rows that do not match it.
    for (; !db.End(); db.Next()) codes.push_back(db.Code());
    EXPECT_EQ(codes, (std::vector<int64_t>{19, 16, 13, 10, 7, 4, 1}));

    // Code 17 (i = 16) is an Иванов, outside the filter; Next moves to the next lower matching
    // code, 16.
    db.SetCode(17);
    ASSERT_EQ(db.Next(), 0) << "from Code 17 the filtered Next finds 16";
    EXPECT_EQ(db.Code(), 16);

    db.SetFilter(BuildSearchFilter({.date = "05.09.24"}));
    EXPECT_EQ(db.Count(), 20) << "the date matches any part";
    db.SetFilter(BuildSearchFilter({.date = "06.09"}));
    EXPECT_EQ(db.Count(), 0);
    // What the user types is matched as typed: no character stands for others.
    ShooterResult odd = MakeResult(1, "Особый");
    odd.startText = "05.09.24 100%_\\x";
    Store(db, odd);
    const std::pair<const char*, int> dates[] = {{"%", 1}, {"_", 1}, {"0_.09", 0}, {"05%24", 0}, {"\\", 1},
                                                 {"0%_\\x", 1}, {"05.09", 21}};
    for (const auto& [date, count] : dates) {
        db.SetFilter(BuildSearchFilter({.date = date}));
        EXPECT_EQ(db.Count(), count) << date;
    }
}

TEST(Database, FileWithoutTheTableGetsItAndKeepsItsOtherTables) {
    TempHome home;
    // A file holding only another table: opening it adds the archive table beside it. Creating
    // Other again then fails, which shows it was kept.
    ASSERT_TRUE(test::RawExec(ArchivePath(), "CREATE TABLE Other (x); INSERT INTO Other VALUES (1);"));
    CSQLiteDatabase db(ArchivePath());
    EXPECT_EQ(db.Count(), 0);
    EXPECT_TRUE(Names(db).empty());
    Store(db, MakeResult(1, "Сохранён"));
    EXPECT_EQ(Names(db), std::vector<std::string>{"Сохранён"});
    EXPECT_FALSE(test::RawExec(ArchivePath(), "CREATE TABLE Other (y);")) << "the other table is still there";
}

TEST(Database, FailuresAreReported) {
    TempHome home;
    // A table another version laid out with a column it insists on: the insert cannot succeed.
    ASSERT_TRUE(test::RawExec(ArchivePath(),
                              "CREATE TABLE Shooters (Code INTEGER PRIMARY KEY, Name1, Group1, Comment, Execise, "
                              "Shoots, Mark, DateTime, Weapon TEXT NOT NULL);"));
    {
        CSQLiteDatabase db(ArchivePath());
        // The planted table's NOT NULL column makes Insert fail, and SQLite's message reaches
        // LastError.
        EXPECT_NE(db.Insert(MakeResult(1, "Потерян"), MakeExercise()), 0);
        EXPECT_NE(db.LastError().find("NOT NULL"), std::string::npos) << db.LastError();
        EXPECT_EQ(db.Count(), 0);
        // A filter naming a missing column: Count gives 0, the cursor calls give kPrepareFailed,
        // and End stays true.
        db.SetFilter({"no_such_column = ?", {std::string("x")}});
        EXPECT_EQ(db.Count(), 0);
        EXPECT_EQ(db.First(), CSQLiteDatabase::kPrepareFailed);
        EXPECT_TRUE(db.End());
        EXPECT_EQ(db.Next(), CSQLiteDatabase::kPrepareFailed);
        EXPECT_EQ(db.Fetch(), CSQLiteDatabase::kPrepareFailed);
    }
    // The constructor throws Err when the file cannot be opened or is not a database, and SQLite's
    // "not a database" text reaches what().
    EXPECT_THROW(CSQLiteDatabase(home.File("no/such/folder/Qorw.db")), CSQLiteDatabase::Err);
    home.Write("junk.db", std::string(4096, 'j'));
    try {
        CSQLiteDatabase db(home.File("junk.db"));
        ADD_FAILURE() << "a file that is no database opened";
    } catch (const CSQLiteDatabase::Err& e) {
        EXPECT_NE(std::string(e.what()).find("not a database"), std::string::npos) << e.what();
    }
}

// Older installations stored their texts as Windows-1251 bytes.
TEST(Database, Windows1251RowsReadAndAreFoundAsRussian) {
    TempHome home;
    ASSERT_TRUE(test::RawExec(
        ArchivePath(),
        "CREATE TABLE Shooters (Code INTEGER PRIMARY KEY, Name1, Group1, Comment, Execise, Shoots, Mark, DateTime);"
        "INSERT INTO Shooters (Name1, Group1, Comment, Execise, Shoots, Mark, DateTime) VALUES "
        "(CAST(X'C8E2E0EDEEE220C82EC82E' AS TEXT), CAST(X'31E920E2E7E2EEE4' AS TEXT), CAST(X'EFF0EEE1E0' AS TEXT),"
        " '1 10 0 1 5.0 5.0 9.0', '1:1.00 2.00 9.0', '4', '01.02.03   04:05:06');"));
    CSQLiteDatabase db(ArchivePath());
    // The planted row holds its texts as raw bytes; the search in Russian must find it and Row
    // must give the Russian texts back.
    db.SetFilter(BuildSearchFilter({.name = "Иванов И.И.", .group = "1й взвод", .comment = "проба"}));
    ASSERT_EQ(db.First(), 0);
    EXPECT_FALSE(db.End());
    EXPECT_EQ(db.Row().Name1, "Иванов И.И.");
    EXPECT_EQ(db.Row().Group1, "1й взвод");
    EXPECT_EQ(db.Row().Comment, "проба");
}

TEST_P(Archive, ListStopsAt2001NewestRows) {
    const std::unique_ptr<ArchiveDatabase> archive = Open();
    ArchiveDatabase& db = *archive;
    ASSERT_EQ(db.BeginBatch(), 0);
    // 2500 inserts inside one batch; ListArchive's default cap keeps the 2001 newest, Стрелок 2500
    // down to Стрелок 2500 - 2001 + 1 = 500.
    for (int i = 1; i <= 2500; ++i) Store(db, MakeResult(1, "Стрелок " + std::to_string(i)));
    ASSERT_EQ(db.EndBatch(), 0);
    const std::vector<ArchiveCells> rows = ListArchive(db);
    ASSERT_EQ(rows.size(), 2001u);
    EXPECT_EQ(rows.front()[1], "Стрелок 2500");
    EXPECT_EQ(rows.back()[1], "Стрелок 500");
}

// A listing reads every row into the same strings: a row with short, empty or missing texts
// (and one in Windows-1251) shows nothing of the longer row listed before it.
TEST(Database, EachListedRowShowsOnlyItsOwnTexts) {
    TempHome home;
    ASSERT_TRUE(test::RawExec(
        ArchivePath(),
        "CREATE TABLE Shooters (Code INTEGER PRIMARY KEY, Name1, Group1, Comment, Execise, Shoots, Mark, DateTime);"
        "INSERT INTO Shooters VALUES (1, NULL, NULL, NULL, NULL, NULL, NULL, NULL),"
        " (2, CAST(X'C8E2E0EDEEE2' AS TEXT), '', '', '1 10 0 1 5.0 5.0 9.0', '1:1.00 2.00 9.0', '4', '01.02.03');"));
    {
        CSQLiteDatabase db(ArchivePath());
        Store(db, MakeResult(12, "Стрелков-Длиннофамильный С.С.", "Третий взвод", "ветер слева, порывы до 8 м/с"));
    }
    CSQLiteDatabase db(ArchivePath());
    // The stored row gets code 3 and lists first. The all-NULL row lists last, with empty texts,
    // "0" for counts and "0.0" for the two decimals.
    const std::vector<ArchiveCells> rows = ListArchive(db);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0][20], "ветер слева, порывы до 8 м/с");
    EXPECT_EQ(rows[1], (ArchiveCells{"2", "Иванов", "", "01.02.03", "4", "0", "1", "0", "0", "0", "0", "0", "0", "0", "0",
                                     "0", "0", "1", "5.0", "9.0", ""}));
    EXPECT_EQ(rows[2], (ArchiveCells{"1", "", "", "", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0",
                                     "0.0", "0.0", ""}));
}

// A file written by another tool (or a row added by hand) may hold keys past 32 bits, and
// negative ones: every row is listed once, in order, and found by its key.
TEST_P(Archive, KeysPast32BitsAreListedOnceInOrderAndFound) {
    // The temporary archive closes at the end of the statement, before Plant writes to the same
    // storage.
    Store(*Open(), MakeResult(1, "Обычный"));
    const std::string keys = " VALUES (4294967297, 'Большой'), (-7, 'Отрицательный'),"
                             " (9223372036854775807, 'Предельный'), (2147483648, 'За int');";
    // The server needs OVERRIDING SYSTEM VALUE to take explicit values for an identity column.
    ASSERT_TRUE(Plant("INSERT INTO Shooters (Code, Name1)" + keys,
                      "INSERT INTO \"Shooters\" (\"Code\", \"Name1\") OVERRIDING SYSTEM VALUE" + keys));
    const std::unique_ptr<ArchiveDatabase> archive = Open();
    ArchiveDatabase& db = *archive;
    const std::vector<ArchiveCells> rows = ListArchive(db);
    std::vector<std::string> listed;
    for (const ArchiveCells& row : rows) listed.push_back(row[0] + " " + row[1]);
    // Listing goes by signed key, descending: the largest int64 comes first and -7 last.
    EXPECT_EQ(listed, (std::vector<std::string>{"9223372036854775807 Предельный", "4294967297 Большой",
                                                "2147483648 За int", "1 Обычный", "-7 Отрицательный"}));
    db.SetFilter(ArchiveFilter::ByCode(4294967297));
    ASSERT_EQ(db.Fetch(), 0);
    EXPECT_EQ(db.Row().Name1, "Большой");
    // The cursor calls step over them too.
    db.SetFilter({});
    ASSERT_EQ(db.First(), 0);
    std::vector<int64_t> codes;
    for (; !db.End(); db.Next()) codes.push_back(db.Code());
    EXPECT_EQ(codes, (std::vector<int64_t>{9223372036854775807, 4294967297, 2147483648, 1, -7}));
}

// One bad page in the middle of the table: the listing ends with an error (after the rows it
// could read), never with a short list that looks whole.
TEST(Database, ADamagedPageIsAnErrorNotAShortList) {
    TempHome home;
    {
        CSQLiteDatabase db(ArchivePath());
        ASSERT_EQ(db.BeginBatch(), 0);
        // 600 rows of 20 shots, enough that the middle page DamagePageInTheMiddle overwrites lies
        // among the table's data.
        for (int i = 1; i <= 600; ++i) Store(db, MakeResult(20, "Стрелок " + std::to_string(i)));
        ASSERT_EQ(db.EndBatch(), 0);
    }
    test::DamagePageInTheMiddle(ArchivePath());
    CSQLiteDatabase db(ArchivePath());
    std::string error;
    // The limit is well above the 600 rows, so only the damage can end the listing early.
    const std::vector<ArchiveCells> rows = ListArchive(db, 100000, &error);
    EXPECT_FALSE(error.empty()) << "read " << rows.size() << " rows";
    EXPECT_GT(rows.size(), 0u) << "the rows before the damage are kept";
    EXPECT_LT(rows.size(), 600u);
}

// A walk ends at its limit or where the visitor stops it, and the archive answers the next call
// as before (a server's remaining rows must not be left in the way).
TEST_P(Archive, AWalkEndsAtItsLimitOrWhenStoppedAndTheNextCallWorks) {
    const std::unique_ptr<ArchiveDatabase> archive = Open();
    ArchiveDatabase& db = *archive;
    for (int i = 1; i <= 5; ++i) Store(db, MakeResult(1, "Стрелок " + std::to_string(i)));
    const struct {
        int64_t limit;
        int stopAfter;  // the visitor says stop after this many
        std::vector<std::string> visited;
    } cases[] = {
        {2, 99, {"Стрелок 5", "Стрелок 4"}},
        {-1, 1, {"Стрелок 5"}},
        {0, 99, {}},
        {-1, 99, {"Стрелок 5", "Стрелок 4", "Стрелок 3", "Стрелок 2", "Стрелок 1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "limit " << c.limit << ", stop after " << c.stopAfter);
        std::vector<std::string> visited;
        // The visitor returns false to stop the walk. A limit of -1 walks every row and 0 walks
        // none; in each case ForEachRow still returns 0.
        ASSERT_EQ(db.ForEachRow(
                      [&](const ArchiveRow& row) {
                          visited.push_back(row.Name1);
                          return int(visited.size()) < c.stopAfter;
                      },
                      c.limit),
                  0)
            << db.LastError();
        EXPECT_EQ(visited, c.visited);
        EXPECT_TRUE(db.End());
        // Count must work right after each walk, including one stopped early, so the walk must
        // leave nothing pending on the connection.
        EXPECT_EQ(db.Count(), 5) << db.LastError();
    }
}
