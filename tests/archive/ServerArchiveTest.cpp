// The archive on a PostgreSQL server the test starts for itself: the same rows, lists, searches
// and workbooks as the embedded file, and what only a shared server has to take (several
// consoles storing at once, a row sent twice, the server going away).
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>

#include "ArchiveFixture.h"
#include "archive/ArchiveExport.h"
#include "archive/ArchiveList.h"
#include "archive/ArchiveOutbox.h"
#include "archive/RowCodec.h"
#include "archive/CPostgresDatabase.h"
#include "archive/CSQLiteDatabase.h"
#include "support/PgServer.h"
#include "support/TempHome.h"

using namespace qorw;
using qorw::test::MakeExercise;
using qorw::test::MakeResult;
using qorw::test::PgServer;
using qorw::test::TempHome;

namespace {

class ServerArchive : public testing::Test {
protected:
    void SetUp() override {
        if (!PgServer::Shared().Available()) GTEST_SKIP() << PgServer::Shared().WhyNot();
        server_ = PgServer::Shared().NewDatabase();
    }
    void TearDown() override {
        if (!PgServer::Shared().Available()) PgServer::Shared().Start();  // for the next test
    }
    int64_t Rows() {
        CPostgresDatabase db(server_);
        return db.Count();
    }

    TempHome home_;
    std::string server_;
};

std::string ReadFile(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    std::string bytes;
    if (!f) return bytes;
    char buf[65536];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) bytes.append(buf, n);
    std::fclose(f);
    return bytes;
}

}  // namespace

TEST(ServerAddress, PlaceholdersAreNumberedOutsideQuotesOnly) {
    const struct {
        const char* condition;
        int first;
        const char* numbered;
    } cases[] = {
        {"(\"Name1\" = ?) AND (\"Mark\" = ?)", 1, "(\"Name1\" = $1) AND (\"Mark\" = $2)"},
        {"(\"DateTime\" LIKE '%' || ? || '%')", 3, "(\"DateTime\" LIKE '%' || $3 || '%')"},
        {"(\"a?\" = '?') AND (x = ?)", 1, "(\"a?\" = '?') AND (x = $1)"},
        {"", 1, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(NumberedPlaceholders(c.condition, c.first), c.numbered) << c.condition;
}

// Only an outbox that is not there means nothing waits. An outbox that cannot be read (another
// shape, a damaged page) is an error, found before any connection is tried: the address here
// leads nowhere, so a count of waiting rows would only bring the server's own complaint.
TEST(ServerArchiveOutbox, AnOutboxThatCannotBeReadIsAnErrorNotEmpty) {
    const std::string nowhere = "host=/nonexistent/socket dbname=archive";
    const struct {
        const char* what;
        void (*plant)();
        bool fails;
    } cases[] = {
        {"no file", [] {}, false},
        {"a file without an outbox", [] { CSQLiteDatabase file(ArchivePath()); }, false},
        {"an outbox of another shape",
         [] { ASSERT_TRUE(test::RawExec(ArchivePath(), "CREATE TABLE Outbox (Id INTEGER PRIMARY KEY, Name1 TEXT);"
                                                       "INSERT INTO Outbox (Name1) VALUES ('Ждущий');")); },
         true},
        {"a damaged page among the waiting rows",
         [] {
             ASSERT_EQ(StoreInArchive(MakeResult(2, "Ждущий"), MakeExercise(), "host=/nonexistent/socket dbname=archive").kind,
                       StoreOutcome::Queued);
             ASSERT_TRUE(test::RawExec(ArchivePath(),
                                       "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200) "
                                       "INSERT INTO Outbox (Origin, Name1, Comment) SELECT 'o' || i, 'Ждущий', "
                                       "hex(randomblob(400)) FROM n;"));
             test::DamagePageInTheMiddle(ArchivePath());
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempHome home;
        c.plant();
        const SyncOutcome out = SyncOutbox(nowhere);
        EXPECT_EQ(out.sent, 0);
        if (!c.fails) {
            EXPECT_EQ(out.waiting, 0);
            EXPECT_EQ(out.error, "");
            continue;
        }
        EXPECT_NE(out.error.find("ждущие отправки"), std::string::npos) << out.error;
        EXPECT_NE(out.error.find(ArchivePath()), std::string::npos) << out.error;
    }
}

// The same results stored in both engines list, search, fetch and export the same.
TEST_F(ServerArchive, BothEnginesGiveTheSameRowsAndTheSameWorkbook) {
    CSQLiteDatabase file(ArchivePath());
    CPostgresDatabase server(server_);
    for (ArchiveDatabase* db : {static_cast<ArchiveDatabase*>(&file), static_cast<ArchiveDatabase*>(&server)}) {
        ASSERT_EQ(db->BeginBatch(), 0);
        for (int i = 0; i < 30; ++i) {
            ShooterResult r = MakeResult(i % 27, i % 4 ? "Иванов И.И." : "O'Brien; DROP TABLE \"Shooters\"; --",
                                         i % 2 ? "1 взвод" : "2 взвод", i % 5 ? "" : "ветер 'слева' %_", 2 + i % 4);
            if (i % 3 == 0) r.startText = "31.12.09   23:59:0" + std::to_string(i % 10);
            ASSERT_EQ(db->Insert(r, MakeExercise()), 0) << db->LastError();
        }
        ASSERT_EQ(db->EndBatch(), 0) << db->LastError();
    }
    const ArchiveSearch searches[] = {
        {},
        {.name = "Иванов И.И."},
        {.name = "O'Brien; DROP TABLE \"Shooters\"; --"},
        {.group = "1 взвод", .mark = "3"},
        {.date = "12.09"},
        {.comment = "ветер 'слева' %_"},
        {.name = "Иван"},  // whole names only
    };
    for (const ArchiveSearch& s : searches) {
        SCOPED_TRACE(s.name + "|" + s.group + "|" + s.date + "|" + s.mark + "|" + s.comment);
        file.SetFilter(BuildSearchFilter(s));
        server.SetFilter(BuildSearchFilter(s));
        EXPECT_EQ(file.Count(), server.Count()) << server.LastError();
        const std::vector<ArchiveCells> listed = ListArchive(server, 20);
        EXPECT_EQ(ListArchive(file, 20), listed);
        EXPECT_FALSE(listed.empty() && s.name != "Иван") << "a search that finds nothing proves nothing";
        // The cursor walk gives the same codes as the listing.
        std::vector<int64_t> fileCodes, serverCodes;
        for (file.First(); !file.End(); file.Next()) fileCodes.push_back(file.Code());
        for (server.First(); !server.End(); server.Next()) serverCodes.push_back(server.Code());
        EXPECT_EQ(fileCodes, serverCodes);
    }
    for (int64_t code : {1, 17, 30}) {
        file.SetFilter(ArchiveFilter::ByCode(code));
        server.SetFilter(ArchiveFilter::ByCode(code));
        ASSERT_EQ(file.Fetch(), 0);
        ASSERT_EQ(server.Fetch(), 0) << server.LastError();
        const ArchiveRow &a = file.Row(), &b = server.Row();
        EXPECT_EQ(std::tie(a.Code, a.Name1, a.Group1, a.Comment, a.DateTime, a.Execise, a.Shoots, a.Mark),
                  std::tie(b.Code, b.Name1, b.Group1, b.Comment, b.DateTime, b.Execise, b.Shoots, b.Mark));
    }
    server.SetFilter({});
    server.SetCode(31);
    EXPECT_EQ(server.Fetch(), ArchiveDatabase::kStepFailed) << "no such row";
    EXPECT_TRUE(server.End());

    ASSERT_TRUE(ExportArchive(file, home_.File("file.xls")).ok);
    const ExportOutcome out = ExportArchive(server, home_.File("server.xls"));
    ASSERT_TRUE(out.ok) << out.error;
    EXPECT_EQ(out.rows, 30);
    EXPECT_EQ(ReadFile(home_.File("file.xls")), ReadFile(home_.File("server.xls")));
}

// Rows of an older file carry Windows-1251; the server keeps UTF-8 only. Stored either way
// (a plain insert, or once by origin as the outbox and a push do) the text arrives as Russian,
// never as NULL, and a search by the name finds it.
TEST_F(ServerArchive, TextThatIsNotUtf8IsStoredAsWindows1251) {
    const std::string cp1251 = "\xCF\xE5\xF2\xF0\xEE\xE2", utf8 = "Петров";  // the same name
    ArchiveRow row = EncodeRow(MakeResult(2, cp1251, "\xE2\xE7\xE2\xEE\xE4 1", "\xE2\xE5\xF2\xE5\xF0"), MakeExercise());
    CPostgresDatabase db(server_);
    ASSERT_EQ(db.InsertRow(row), 0) << db.LastError();
    ASSERT_EQ(db.InsertOnce(row, "push:1:test"), 0) << db.LastError();
    std::vector<ArchiveRow> back;
    ASSERT_EQ(db.ForEachRow([&](const ArchiveRow& r) { return back.push_back(r), true; }), 0) << db.LastError();
    ASSERT_EQ(back.size(), 2u);
    for (const ArchiveRow& r : back)
        EXPECT_EQ(std::tie(r.Name1, r.Group1, r.Comment),
                  (std::tuple<std::string, std::string, std::string>{utf8, "взвод 1", "ветер"}))
            << r.Code;
    db.SetFilter(ArchiveFilter::ByName(utf8));
    EXPECT_EQ(db.Count(), 2) << db.LastError();
}

TEST_F(ServerArchive, RejectedQueriesAndRowsAreReported) {
    { CPostgresDatabase creates(server_); }
    // A table another version laid out with a column it insists on: the insert cannot succeed.
    ASSERT_TRUE(PgServer::Shared().Exec(server_, "ALTER TABLE \"Shooters\" ADD COLUMN \"Weapon\" text NOT NULL"));
    CPostgresDatabase db(server_);
    EXPECT_NE(db.Insert(MakeResult(1, "Потерян"), MakeExercise()), 0);
    EXPECT_NE(db.LastError().find("Weapon"), std::string::npos) << db.LastError();
    EXPECT_FALSE(db.Lost());
    EXPECT_EQ(db.Count(), 0);
    db.SetFilter({"no_such_column = ?", {std::string("x")}});
    EXPECT_EQ(db.Count(), 0);
    EXPECT_EQ(db.First(), ArchiveDatabase::kPrepareFailed);
    EXPECT_TRUE(db.End());
    EXPECT_EQ(db.Next(), ArchiveDatabase::kPrepareFailed);
    EXPECT_EQ(db.Fetch(), ArchiveDatabase::kPrepareFailed);
    EXPECT_NE(db.LastError().find("no_such_column"), std::string::npos) << db.LastError();
}

// A query that fails part way (here on the row with Code 3) is an error after the rows before
// it, never a short list that looks whole.
TEST_F(ServerArchive, AListingThatFailsPartWayIsAnErrorNotAShortList) {
    CPostgresDatabase db(server_);
    for (int i = 1; i <= 5; ++i) ASSERT_EQ(db.Insert(MakeResult(1, "Стрелок " + std::to_string(i)), MakeExercise()), 0);
    db.SetFilter({"(10 / (\"Code\" - ?)) <> 0", {int64_t(3)}});
    std::string error;
    const std::vector<ArchiveCells> rows = ListArchive(db, 100, &error);
    EXPECT_NE(error.find("division by zero"), std::string::npos) << error;
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1][1], "Стрелок 4");
    EXPECT_FALSE(db.Lost()) << "the query failed, not the connection";
    db.SetFilter({});
    EXPECT_EQ(db.Count(), 5) << db.LastError();
}

// Two consoles storing at the same moment: every result kept, every code its own.
TEST_F(ServerArchive, TwoProcessesStoring200EachGive400DistinctCodes) {
    pid_t children[2];
    for (pid_t& child : children) {
        child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            int failed = 0;
            try {
                const std::unique_ptr<ArchiveDatabase> db = OpenArchive(server_);
                for (int i = 0; i < 200; ++i) failed += db->Insert(MakeResult(3, "Стрелок " + std::to_string(i)), MakeExercise()) != 0;
            } catch (const ArchiveDatabase::Err&) {
                failed = 1;
            }
            ::_exit(failed ? 1 : 0);
        }
    }
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a process could not store all its results";
    }
    CPostgresDatabase db(server_);
    std::set<int64_t> codes;
    ASSERT_EQ(db.ForEachRow([&](const ArchiveRow& row) { return codes.insert(row.Code).second; }), 0);
    EXPECT_EQ(db.Count(), 400);
    EXPECT_EQ(codes.size(), 400u);
}

TEST_F(ServerArchive, ARowOfTheSameOriginIsStoredOnce) {
    CPostgresDatabase db(server_);
    const ArchiveRow row{0, "Иванов", "г", "", "05.09.24   14:07:33", "7 30 120 1 5.0 5.0 9.0", "1:1.00 2.00 9.0", "4"};
    bool stored = false;
    ASSERT_EQ(db.InsertOnce(row, "outbox:a", &stored), 0) << db.LastError();
    EXPECT_TRUE(stored);
    ASSERT_EQ(db.InsertOnce(row, "outbox:a", &stored), 0) << db.LastError();
    EXPECT_FALSE(stored) << "sent again after a lost acknowledgement";
    CPostgresDatabase other(server_);
    ASSERT_EQ(other.InsertOnce(row, "outbox:b", &stored), 0) << other.LastError();
    EXPECT_TRUE(stored);
    EXPECT_EQ(Rows(), 2);
}

// The server stops mid-session: the next call fails as a lost connection, a new opening says the
// server cannot be reached, and once it is back the archive is whole.
TEST_F(ServerArchive, AServerThatGoesAwayIsReportedAsAway) {
    CPostgresDatabase db(server_);
    ASSERT_EQ(db.Insert(MakeResult(1, "До"), MakeExercise()), 0);
    ASSERT_TRUE(PgServer::Shared().Stop());
    EXPECT_NE(db.Insert(MakeResult(1, "Во время"), MakeExercise()), 0);
    EXPECT_TRUE(db.Lost()) << db.LastError();
    try {
        CPostgresDatabase again(server_);
        ADD_FAILURE() << "opened a stopped server";
    } catch (const ArchiveDatabase::Err& e) {
        EXPECT_NE(std::string(e.what()).find("Сервер архива недоступен"), std::string::npos) << e.what();
    }
    ASSERT_TRUE(PgServer::Shared().Start());
    EXPECT_EQ(Rows(), 1);
}

// Results stored while the server is away wait in Qorw.db and reach the server once each, in
// the order they were stored, even when the server took one of them but its answer was lost.
TEST_F(ServerArchive, ResultsKeptWhileTheServerIsAwayAreSentOnce) {
    ASSERT_EQ(StoreInArchive(MakeResult(1, "Первый"), MakeExercise(), server_).kind, StoreOutcome::Stored);
    ASSERT_TRUE(PgServer::Shared().Stop());
    for (const char* name : {"Второй", "Третий"}) {
        const StoreOutcome kept = StoreInArchive(MakeResult(2, name), MakeExercise(), server_);
        ASSERT_EQ(kept.kind, StoreOutcome::Queued) << kept.error;
        EXPECT_NE(kept.error.find("Сервер архива недоступен"), std::string::npos) << kept.error;
    }
    SyncOutcome away = SyncOutbox(server_);
    EXPECT_EQ(away.sent, 0);
    EXPECT_EQ(away.waiting, 2);
    EXPECT_FALSE(away.error.empty());
    ASSERT_TRUE(PgServer::Shared().Start());

    // The server got "Второй" but the console never heard it: the row is still waiting.
    std::string origin;
    {
        sqlite3* file = nullptr;
        ASSERT_EQ(sqlite3_open(ArchivePath().c_str(), &file), SQLITE_OK);
        sqlite3_stmt* first = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(file, "SELECT Origin FROM Outbox ORDER BY Id LIMIT 1;", -1, &first, nullptr), SQLITE_OK);
        ASSERT_EQ(sqlite3_step(first), SQLITE_ROW);
        origin = reinterpret_cast<const char*>(sqlite3_column_text(first, 0));
        sqlite3_finalize(first);
        sqlite3_close(file);
    }
    {
        CPostgresDatabase db(server_);
        bool stored = false;
        ASSERT_EQ(db.InsertOnce(EncodeRow(MakeResult(2, "Второй"), MakeExercise()), origin, &stored), 0) << db.LastError();
        ASSERT_TRUE(stored);
    }

    // The next store sends what waits first, then itself.
    ASSERT_EQ(StoreInArchive(MakeResult(1, "Четвертый"), MakeExercise(), server_).kind, StoreOutcome::Stored);
    CPostgresDatabase db(server_);
    std::vector<std::string> names;
    ASSERT_EQ(db.ForEachRow([&](const ArchiveRow& row) { return names.push_back(row.Name1), true; }), 0);
    EXPECT_EQ(names, (std::vector<std::string>{"Четвертый", "Третий", "Второй", "Первый"}));
    const SyncOutcome after = SyncOutbox(server_);
    EXPECT_EQ(after.sent + after.waiting, 0) << "nothing left to send";
    EXPECT_TRUE(after.error.empty()) << after.error;
    CSQLiteDatabase file(ArchivePath());
    EXPECT_EQ(file.Count(), 0) << "waiting rows are not the file's archive";
}
