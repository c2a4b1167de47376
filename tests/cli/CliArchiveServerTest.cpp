// qorw-cli against an archive server the test starts: what a console stores is listed at once,
// an existing Qorw.db moves to the server once however often it is pushed, and results kept
// while the server was away are sent by "archive sync".
#include <gtest/gtest.h>

#include <fstream>

#include "CliRun.h"
#include "archive/ArchiveFixture.h"
#include "archive/ArchiveOutbox.h"
#include "archive/CPostgresDatabase.h"
#include "archive/CSQLiteDatabase.h"
#include "config/TextFile.h"
#include "support/PgServer.h"
#include "support/TempHome.h"

using namespace qorw;
using namespace qorw::test;

namespace {
// Gives each test its own new database on the shared server and its own temporary home, and passes
// both to qorw-cli through args_. The test is skipped when no server can be had.
class CliArchiveServer : public testing::Test {
protected:
    void SetUp() override {
        if (!PgServer::Shared().Available()) GTEST_SKIP() << PgServer::Shared().WhyNot();
        server_ = PgServer::Shared().NewDatabase();
        args_ = " --home '" + home_.Path() + "' --archive '" + server_ + "'";
    }
    // The sync test stops the shared server; starting it again here keeps it up for the tests that
    // follow.
    void TearDown() override {
        if (!PgServer::Shared().Available()) PgServer::Shared().Start();
    }
    TempHome home_;
    std::string server_;
    std::string args_;
};
}  // namespace

TEST_F(CliArchiveServer, AResultStoredByOneConsoleIsListedByAnotherAtOnce) {
    // The name holds a quote and an SQL comment marker, so the listing below must return it
    // character for character.
    ASSERT_EQ(StoreInArchive(MakeResult(3, "Сидоров'; --"), MakeExercise(), server_).kind, StoreOutcome::Stored);
    CliResult r = RunCli("archive list" + args_);
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> lines = SplitLines(r.out);
    ASSERT_EQ(lines.size(), 2u);
    // The search for a tab starts at index 2, past the tab after the one-digit code. The cut
    // therefore falls at the second tab, leaving "1\tСидоров'; --".
    EXPECT_EQ(lines[1].substr(0, lines[1].find('\t', 2)), "1\tСидоров'; --");
    r = RunCli("archive show 1" + args_);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("Фамилия И.О.: Сидоров'; --"), std::string::npos) << r.out;
    // Also shows that the result reached the server directly and not a local Qorw.db.
    EXPECT_FALSE(std::ifstream(home_.File("Qorw.db")).good()) << "a console on a server makes no archive file";

    // The address can come from qorw.cfg too.
    home_.Write("qorw.cfg", "ArchiveServer = " + server_ + "\n");
    // Without --archive here, the server address can only come from qorw.cfg.
    r = RunCli("archive list --home '" + home_.Path() + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(SplitLines(r.out).size(), 2u);
}

TEST_F(CliArchiveServer, PushOf10000RowsTwiceLeaves10000Rows) {
    {
        CSQLiteDatabase file(ArchivePath());
        ASSERT_EQ(file.BeginBatch(), 0);
        // Rows get 0 to 11 shots, which varies the stored Shoots text; the names are numbered 1 to
        // 10000.
        for (int i = 1; i <= 10000; ++i) ASSERT_EQ(file.Insert(MakeResult(i % 12, "Стрелок " + std::to_string(i)), MakeExercise()), 0);
        ASSERT_EQ(file.EndBatch(), 0);
    }
    // The file's bytes are kept so that it can be shown unchanged after both pushes.
    const std::string before = home_.Read("Qorw.db");
    CliResult r = RunCli("archive push" + args_);
    ASSERT_EQ(r.status, 0) << r.err;
    // 1000 rows per batch, so 10000 rows give ten progress lines; the first and last are checked.
    EXPECT_NE(r.out.find("перенесено: 1000 из 10000\n"), std::string::npos) << "a progress line per batch";
    EXPECT_NE(r.out.find("перенесено: 10000 из 10000\n"), std::string::npos);
    EXPECT_NE(r.out.find("скопировано: 10000, уже были на сервере: 0"), std::string::npos) << r.out;
    r = RunCli("archive push" + args_);
    ASSERT_EQ(r.status, 0) << r.err;
    // The second push finds every row already on the server and copies none, so the count stays at
    // 10000.
    EXPECT_NE(r.out.find("скопировано: 0, уже были на сервере: 10000"), std::string::npos) << r.out;
    EXPECT_EQ(home_.Read("Qorw.db"), before) << "the local file is left as it was";

    CPostgresDatabase db(server_);
    EXPECT_EQ(db.Count(), 10000);
    ASSERT_EQ(db.First(), 0);
    CSQLiteDatabase file(ArchivePath());
    ASSERT_EQ(file.First(), 0);
    // The last row inserted comes first on both sides, so the order of the rows survives the push.
    EXPECT_EQ(db.Row().Name1, "Стрелок 10000") << "the newest stays the newest";
    // Comparing the fields as tuples shows the server row matches the file row in every stored
    // field checked.
    EXPECT_EQ(std::tie(db.Row().Group1, db.Row().DateTime, db.Row().Execise, db.Row().Shoots, db.Row().Mark),
              std::tie(file.Row().Group1, file.Row().DateTime, file.Row().Execise, file.Row().Shoots, file.Row().Mark));
}

TEST_F(CliArchiveServer, SyncSendsWhatWaitedWhileTheServerWasAway) {
    ASSERT_TRUE(PgServer::Shared().Stop());
    // With the server stopped, the result is queued locally instead of being refused.
    const StoreOutcome kept = StoreInArchive(MakeResult(2, "Ждущий"), MakeExercise(), server_);
    ASSERT_EQ(kept.kind, StoreOutcome::Queued) << kept.error;
    CliResult r = RunCli("archive sync" + args_);
    EXPECT_EQ(r.status, 1);
    // The queued result stays waiting, and sync reports it with status 1.
    EXPECT_EQ(r.out, "отправлено: 0, ждут отправки: 1\n");
    EXPECT_NE(r.err.find("Сервер архива недоступен"), std::string::npos) << r.err;
    ASSERT_TRUE(PgServer::Shared().Start());
    r = RunCli("archive sync" + args_);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "отправлено: 1, ждут отправки: 0\n");
    r = RunCli("archive list" + args_);
    ASSERT_EQ(r.status, 0) << r.err;
    // Once the server is back, one sync sends the queued row, and the list shows it beside its
    // heading line.
    ASSERT_EQ(SplitLines(r.out).size(), 2u);
    EXPECT_NE(r.out.find("Ждущий"), std::string::npos);
}
