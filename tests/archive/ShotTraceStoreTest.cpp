// The traces beside the archive's rows, on real SQLite files: stored and read back by a new
// connection, the table Shooters the same with traces or without, older files left as they are.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "ArchiveFixture.h"
#include "analysis/ShotMetrics.h"
#include "analysis/SyntheticTraceForArchive.h"
#include "archive/CSQLiteDatabase.h"
#include "archive/ShotTraceStore.h"
#include "support/TempHome.h"

namespace qorw {
namespace {

using test::MakeExercise;
using test::MakeResult;
using test::RawExec;
using test::TempHome;

// Every row of a table as text, and the statement that made it: what another tool would see.
std::string Dump(const std::string& file, const std::string& table) {
    sqlite3* db = nullptr;
    std::string out;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        const std::string schema = "SELECT sql FROM sqlite_master WHERE name = '" + table + "';";
        const std::string rows = "SELECT * FROM " + table + " ORDER BY 1;";
        for (const std::string& sql : {schema, rows}) {
            if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) != SQLITE_OK) {
                out += "<no " + table + ">";
                break;
            }
            while (sqlite3_step(s) == SQLITE_ROW) {
                for (int c = 0; c < sqlite3_column_count(s); ++c) {
                    const unsigned char* v = sqlite3_column_text(s, c);
                    out += std::to_string(sqlite3_column_type(s, c)) + ":" + (v ? reinterpret_cast<const char*>(v) : "") + "|";
                }
                out += "\n";
            }
            sqlite3_finalize(s);
        }
    }
    sqlite3_close(db);
    return out;
}

std::string Bytes(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A result whose shots have traces (one without), at target position 2 as MakeResult puts it.
ShooterResult TracedResult() {
    ShooterResult r = MakeResult(10, "Петров");
    for (int k = 0; k < 10; ++k) r.shotTraces.push_back(test::ArchiveTrace(r.shotList[k].x, r.shotList[k].y, 4000 * k));
    r.shotTraces[4] = ShotTrace{};
    return r;
}

int64_t Store(const std::string& file, const ShooterResult& r, int shooter) {
    CSQLiteDatabase db(file);
    EXPECT_EQ(db.Insert(r, MakeExercise()), 0);
    EXPECT_EQ(StoreShotTraces(file, db.LastInsertedCode(), shooter, r, MakeExercise().TargetTypes[1]), "");
    return db.LastInsertedCode();
}

TEST(ShotTraceStore, TracesAndFiguresComeBackFromAnotherConnection) {
    TempHome home;
    const std::string file = home.File("Qorw.db");
    const ShooterResult r = TracedResult();
    Store(file, MakeResult(3, "Иванов"), 1);  // a row without traces before it
    const int64_t code = Store(file, r, 2);

    int shooter = 0;
    std::vector<StoredShotTrace> back;
    ASSERT_EQ(LoadShotTraces(file, code, shooter, back), TraceLoad::found);
    EXPECT_EQ(shooter, 2) << "the only shooter stored under the code";
    ASSERT_EQ(back.size(), 10u);
    const std::vector<ShotMetrics> figures = MeasureShots(r, FaceRingsOf(MakeExercise().TargetTypes[1]));
    for (size_t k = 0; k < back.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(back[k].trace.points.size(), r.shotTraces[k].points.size());
        EXPECT_EQ(back[k].trace.shotTimeMs, r.shotTraces[k].shotTimeMs);
        if (k == 4) continue;
        EXPECT_NEAR(back[k].trace.points.back().x, r.shotTraces[k].points.back().x, 0.005);
        EXPECT_NEAR(back[k].metrics.length1s, figures[k].length1s, 1e-4);
        EXPECT_NEAR(back[k].metrics.shift, figures[k].shift, 1e-4);
        EXPECT_EQ(back[k].metrics.shiftClock, figures[k].shiftClock);
    }
    EXPECT_TRUE(back[4].trace.Empty());

    // Asked for the other shooter, or for the row without traces: nothing.
    int first = 1;
    EXPECT_EQ(LoadShotTraces(file, code, first, back), TraceLoad::none);
    int any = 0;
    EXPECT_EQ(LoadShotTraces(file, code - 1, any, back), TraceLoad::none);

    ShooterResult shown = MakeResult(10, "Петров");
    ASSERT_EQ(LoadShotTraces(file, code, shooter, back), TraceLoad::found);
    AttachShotTraces(shown, back);
    EXPECT_EQ(shown.shotTraces.size(), 10u);
}

// Another program deletes the newest row; SQLite gives its Code to the next row stored. The
// deleted row's traces must not show as the new row's, whether it is stored alone or in a batch.
TEST(ShotTraceStore, ARowGivenAFreedCodeCarriesNoTracesOfTheRowBefore) {
    for (const bool batch : {false, true}) {
        SCOPED_TRACE(batch ? "in a batch" : "alone");
        TempHome home;
        const std::string file = home.File("Qorw.db");
        const int64_t kept = Store(file, TracedResult(), 1);
        const int64_t deleted = Store(file, TracedResult(), 1);
        ASSERT_TRUE(RawExec(file, "DELETE FROM Shooters WHERE Code = " + std::to_string(deleted) + ";"));
        CSQLiteDatabase db(file);
        if (batch) {
            ASSERT_EQ(db.BeginBatch(), 0);
        }
        ASSERT_EQ(db.Insert(MakeResult(3, "Сидоров"), MakeExercise()), 0) << db.LastError();
        if (batch) {
            ASSERT_EQ(db.EndBatch(), 0);
        }
        ASSERT_EQ(db.LastInsertedCode(), deleted) << "the freed Code is handed out again";
        int shooter = 0;
        std::vector<StoredShotTrace> back;
        EXPECT_EQ(LoadShotTraces(file, deleted, shooter, back), TraceLoad::none);
        shooter = 0;
        EXPECT_EQ(LoadShotTraces(file, kept, shooter, back), TraceLoad::found) << "other rows keep theirs";
    }
}

// Stale traces that cannot be removed (here a trigger of another program refuses for one name)
// keep the row out of the archive: alone, and inside a batch, whose other rows are stored.
TEST(ShotTraceStore, ARowWhoseStaleTracesCannotGoIsNotStored) {
    for (const bool batch : {false, true}) {
        SCOPED_TRACE(batch ? "in a batch" : "alone");
        TempHome home;
        const std::string file = home.File("Qorw.db");
        Store(file, TracedResult(), 1);
        ASSERT_TRUE(RawExec(file, "INSERT INTO ShotTraces SELECT 2, Shooter, Traces FROM ShotTraces WHERE Code = 1;"
                                  "CREATE TRIGGER keep BEFORE DELETE ON ShotTraces WHEN (SELECT Name1 FROM Shooters WHERE "
                                  "Code = OLD.Code) = 'Сидоров' BEGIN SELECT RAISE(ABORT, 'kept'); END;"));
        CSQLiteDatabase db(file);
        if (batch) {
            ASSERT_EQ(db.BeginBatch(), 0);
        }
        EXPECT_NE(db.Insert(MakeResult(3, "Сидоров"), MakeExercise()), 0);
        EXPECT_NE(db.LastError().find("kept"), std::string::npos) << db.LastError();
        if (batch) {
            ASSERT_EQ(db.Insert(MakeResult(3, "Иванов"), MakeExercise()), 0) << db.LastError();
            EXPECT_EQ(db.LastInsertedCode(), 2);
            ASSERT_EQ(db.EndBatch(), 0) << db.LastError();
        }
        std::vector<std::string> names;
        ASSERT_EQ(db.ForEachRow([&](const ArchiveRow& r) { return names.push_back(r.Name1), true; }), 0);
        const std::vector<std::string> stored = batch ? std::vector<std::string>{"Иванов", "Петров"}
                                                      : std::vector<std::string>{"Петров"};
        EXPECT_EQ(names, stored);
    }
}

TEST(ShotTraceStore, TheRowsTableIsTheSameWithTracesOrWithout) {
    TempHome home;
    const std::string on = home.File("on.db"), off = home.File("off.db");
    ShooterResult untraced = TracedResult();
    untraced.shotTraces.clear();  // the feature off
    Store(on, TracedResult(), 1);
    Store(off, untraced, 1);
    EXPECT_EQ(Dump(on, "Shooters"), Dump(off, "Shooters"));
    EXPECT_NE(Dump(on, "ShotTraces").find("CREATE TABLE ShotTraces"), std::string::npos);
    EXPECT_EQ(Dump(off, "ShotTraces"), "<no ShotTraces>") << "a result without traces creates nothing";
    // The stored form of a 10-shot series, for the record.
    std::printf("%s: %zu bytes\n", on.c_str(), Bytes(on).size());
}

TEST(ShotTraceStore, AnOlderArchiveReadsAsBeforeAndIsNotChangedByReading) {
    TempHome home;
    const std::string file = home.File("Qorw.db");
    ASSERT_TRUE(RawExec(file,
                        "CREATE TABLE Shooters (Code INTEGER PRIMARY KEY, Name1 TEXT, Group1 TEXT, Comment TEXT, "
                        "Execise TEXT, Shoots TEXT, Mark TEXT, DateTime TEXT);"
                        "INSERT INTO Shooters VALUES (7, 'Сидоров', '', '', '2 10 0 1 5.0 1.0 9.0', '1:1.00 2.00 9.0', '4', "
                        "'01.02.24   10:00:00');"));
    const std::string before = Bytes(file);
    int shooter = 0;
    std::vector<StoredShotTrace> out;
    EXPECT_EQ(LoadShotTraces(file, 7, shooter, out), TraceLoad::none);
    EXPECT_EQ(Bytes(file), before);

    // Damaged stored bytes are an error, never a short trace.
    ASSERT_TRUE(RawExec(file,
                        "CREATE TABLE ShotTraces (Code INTEGER NOT NULL, Shooter INTEGER NOT NULL, Traces BLOB NOT NULL, "
                        "PRIMARY KEY (Code, Shooter)); INSERT INTO ShotTraces VALUES (7, 1, x'51545231ff');"));
    std::string error;
    EXPECT_EQ(LoadShotTraces(file, 7, shooter, out, &error), TraceLoad::failed);
    EXPECT_NE(error.find("7"), std::string::npos) << error;
    EXPECT_TRUE(out.empty());
}

// What goes wrong is told in the user's words: the CLI and the windows show these messages.
TEST(ShotTraceStore, FailuresAreToldInRussian) {
    TempHome home;
    const std::string file = home.File("Qorw.db"), missing = home.File("нет.db");
    ASSERT_TRUE(RawExec(file,
                        "CREATE TABLE ShotTraces (Code INTEGER NOT NULL, Shooter INTEGER NOT NULL, Traces BLOB NOT NULL, "
                        "PRIMARY KEY (Code, Shooter)); INSERT INTO ShotTraces VALUES (7, 1, x'51545231ff');"));
    const struct {
        std::string file;
        std::string message;
    } cases[] = {{file, "трассы выстрелов записи 7 повреждены"}, {missing, "не удается открыть " + missing + ": "}};
    for (const auto& c : cases) {
        int shooter = 0;
        std::vector<StoredShotTrace> out;
        std::string error;
        EXPECT_EQ(LoadShotTraces(c.file, 7, shooter, out, &error), TraceLoad::failed) << c.file;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
    EXPECT_NE(StoreShotTraces(missing, 7, 1, TracedResult(), kTargetSport).find("не удается открыть " + missing + ": "),
              std::string::npos);
}

}  // namespace
}  // namespace qorw
