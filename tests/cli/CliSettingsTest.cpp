/*
 * Checks the settings command, which prints every setting as "Key = value" and writes qorw.cfg
 * only when given assignments. Also checks the counter command, which reads and sets the count
 * kept in Qor.tsh, and the archive server setting, which is stored without its password.
 */
#include <gtest/gtest.h>

#include "CliRun.h"
#include "support/TempHome.h"

using namespace qorw::test;

TEST(CliSettings, PrintsDefaultsChangesAndRefusesBadInput) {
    TempHome home;
    const std::string h = " --home '" + home.Path() + "'";
    CliResult r = RunCli("settings" + h);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out,
              "SerialPort = 1\nRedrawInterval = 1\nAutoLoadExercise = 0\nLastExerciseName = \nRoundGun = 2\n"
              "PostShootTime = 100\nTraceLenght = 1000\nTraceLineWidth = 0\nFlagDefaultPrinter = 0\n"
              "FlagAutoFindPort = 0\n");
    // Printing alone leaves qorw.cfg absent or empty.
    EXPECT_EQ(home.Read("qorw.cfg"), "") << "nothing written without an assignment";

    // Inside single quotes, a value with a space stays one argument.
    r = RunCli("settings SerialPort=3 'LastExerciseName=/ex/Два стрелка.exc' RoundGun=5" + h);
    EXPECT_EQ(r.status, 0) << r.err;
    // What is printed is exactly the written file.
    EXPECT_EQ(home.Read("qorw.cfg"), r.out);
    EXPECT_NE(r.out.find("SerialPort = 3\n"), std::string::npos);
    EXPECT_NE(r.out.find("LastExerciseName = /ex/Два стрелка.exc\n"), std::string::npos);
    EXPECT_NE(r.out.find("RoundGun = 5\n"), std::string::npos);

    const std::string before = home.Read("qorw.cfg");
    // An unknown key, a non-number, a negative number, an empty value, no '=', and a number beyond
    // the 32-bit range. Each gives status 2 and leaves the file as it was.
    for (const char* bad : {"Nope=1", "RoundGun=abc", "RoundGun=-1", "TraceLenght=", "SerialPort", "RoundGun=99999999999"}) {
        r = RunCli(std::string("settings ") + bad + h);
        EXPECT_EQ(r.status, 2) << bad;
        EXPECT_FALSE(r.err.empty()) << bad;
        EXPECT_EQ(home.Read("qorw.cfg"), before) << bad << " must change nothing";
    }
    r = RunCli("frobnicate" + h);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("неизвестная команда"), std::string::npos);
}

TEST(CliCounter, ReadsZeroWhenMissingAndSetsTheFile) {
    TempHome home;
    // The path is not quoted here, so the home path must hold no spaces.
    const std::string h = " --home " + home.Path();
    // A missing Qor.tsh reads as 0.
    EXPECT_EQ(RunCli("counter" + h).out, "0\n");
    CliResult r = RunCli("counter --set 1234" + h);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "1234\n");
    EXPECT_EQ(home.Read("Qor.tsh").size(), 25u);
    EXPECT_EQ(RunCli("counter" + h).out, "1234\n");
    EXPECT_EQ(RunCli("counter --set x" + h).status, 2);
}

// The archive server is set and cleared like any other setting; its password never reaches the file.
TEST(CliSettings, ArchiveServerIsSetWithoutItsPasswordAndClearedByAnEmptyValue) {
    TempHome home;
    const std::string h = " --home '" + home.Path() + "'";
    CliResult r = RunCli("settings SerialPort=3" + h);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string withoutServer = home.Read("qorw.cfg");
    r = RunCli("settings 'ArchiveServer=postgresql://qorw:pw@db.local/qorw'" + h);
    ASSERT_EQ(r.status, 0) << r.err;
    // The URL is stored as user, dbname and host pairs after the lines already there, and the
    // password is dropped.
    EXPECT_EQ(home.Read("qorw.cfg"), withoutServer + "ArchiveServer = user='qorw' dbname='qorw' host='db.local'\n");
    EXPECT_EQ(r.out, home.Read("qorw.cfg"));
    // An empty value removes the line, which gives back the earlier file.
    r = RunCli("settings ArchiveServer=" + h);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(home.Read("qorw.cfg"), withoutServer);
}
