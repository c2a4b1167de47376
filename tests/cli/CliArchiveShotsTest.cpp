// qorw-cli archive shots | trace | print --analysis on an archive holding scripted traces whose
// figures are worked out by hand.
#include <gtest/gtest.h>

#include "CliRun.h"
#include "analysis/SyntheticTrace.h"
#include "archive/ArchiveFixture.h"
#include "archive/CSQLiteDatabase.h"
#include "archive/ShotTraceStore.h"
#include "config/TextFile.h"
#include "support/PdfPages.h"
#include "support/TempHome.h"

using namespace qorw;
using namespace qorw::test;

namespace {

// Three shots on the sport face: a still aim at the centre for 4 s; a step from the centre to
// (9, 12) 0.1 s before the shot, 1.5 s after the aim began; a shot without trace.
int64_t StoreScriptedSeries(bool withTraces) {
    ShooterResult r;
    r.shots = 3;
    r.shotList[0] = {0, 0, 10, 0};
    r.shotList[1] = {9, 12, 9, 0};
    r.shotList[2] = {3, -2, 10, 0};
    r.totalScore = 29;
    r.shooterName = "Петров";
    r.startText = "05.09.24   14:07:33";
    if (withTraces) {
        // From its time-stamped output, this trace is sampled every 10 ms between the two times;
        // it stays at the centre for the whole 4 s of aim, giving hold_s and aim_s of 4.000.
        r.shotTraces.push_back(SyntheticTrace(-4000, 1000, 10, Still(0, 0)));
        // The shot times 1000 and 4000 ms give time_s 1.000 and 4.000, and 3.00 s between shots.
        r.shotTraces[0].shotTimeMs = 1000;
        // The aim sits at the centre until t = -100 ms, then at (9, 12), a step of sqrt(81 + 144)
        // = 15. This gives length_1s 15.000, hold_s 0.100 and in10_1s 0.900, the 0.9 s of the last
        // second spent at the centre.
        r.shotTraces.push_back(SyntheticTrace(-1500, 500, 10, [](int32_t t) {
            return std::optional(t < -100 ? std::pair(0.0, 0.0) : std::pair(9.0, 12.0));
        }));
        r.shotTraces[1].shotTimeMs = 4000;
    }
    ExerciseDescription e;
    e.TargetTypes[0] = kTargetSport;
    e.NumShoots = 3;
    CSQLiteDatabase db(ArchivePath());
    EXPECT_EQ(db.Insert(r, e), 0) << db.LastError();
    // Traces are stored for shooter 1 only; with withTraces false the list is empty, and the test
    // still expects an empty error string.
    EXPECT_EQ(StoreShotTraces(ArchivePath(), db.LastInsertedCode(), 1, r, kTargetSport), "");
    return db.LastInsertedCode();
}

TEST(CliArchiveShots, FiguresOfScriptedTracesAsWorkedOutByHand) {
    TempHome home;
    const std::string h = " --home '" + home.Path() + "'";
    const int64_t code = StoreScriptedSeries(true);
    const std::string c = std::to_string(code);

    CliResult r = RunCli("archive shots " + c + " --csv" + h);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(SplitLines(r.out), std::vector<std::string>({
                                     "shot,score,x,y,time_s,length_1s,length_02s,in10_1s,in_score_1s,hold_s,aim_s,shift,"
                                     "shift_clock,follow_02s",
                                     "1,10,0.00,0.00,1.000,0.000,0.000,1.000,1.000,4.000,4.000,0.000,,0.000",
                                     "2,9,9.00,12.00,4.000,15.000,15.000,0.900,1.000,0.100,1.500,7.500,5,0.000",
                                     "3,10,3.00,-2.00,,,,,,,,,,",
                                 }));
    // Without --csv: the same shots and the series' figures in Russian.
    r = RunCli("archive shots " + c + h);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("Время между выстрелами: 3.00 с"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Наибольшее рассеивание: "), std::string::npos) << r.out;

    r = RunCli("archive trace " + c + " 2 --csv" + h);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> lines = SplitLines(r.out);
    // (500 - (-1500)) / 10 + 1 = 201 samples, plus the header line.
    ASSERT_EQ(lines.size(), 1u + 201u);
    EXPECT_EQ(lines[0], "t_ms,x,y");
    EXPECT_EQ(lines[1], "-1500,0.00,0.00");
    EXPECT_EQ(lines[141], "-100,9.00,12.00");
    EXPECT_EQ(lines.back(), "500,9.00,12.00");

    const struct {
        std::string args;
        int status;
    } refused[] = {
        {"archive trace " + c + " 2 --shooter 2 --csv", 1},  // stored for shooter 1 only
        {"archive trace " + c + " 4 --csv", 1},
        {"archive trace " + c + " 0 --csv", 2},
        {"archive shots " + c + " --shooter 3", 2},
        {"archive trace 999 1 --csv", 1},
    };
    for (const auto& x : refused) EXPECT_EQ(RunCli(x.args + h).status, x.status) << x.args;
}

TEST(CliArchiveShots, ARowWithoutTracesListsItsShotsAsStored) {
    TempHome home;
    const std::string h = " --home '" + home.Path() + "'";
    const int64_t code = StoreScriptedSeries(false);
    CliResult r = RunCli("archive shots " + std::to_string(code) + " --csv" + h);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> lines = SplitLines(r.out);
    ASSERT_EQ(lines.size(), 4u);
    // A row stored without traces still lists each shot's score and position, with the figures
    // left empty.
    EXPECT_EQ(lines[2], "2,9,9.00,12.00,,,,,,,,,,");
}

TEST(CliArchiveShots, DamagedTracesAreAnErrorInRussian) {
    TempHome home;
    const std::string h = " --home '" + home.Path() + "'";
    const std::string c = std::to_string(StoreScriptedSeries(true));
    // Every stored trace blob is overwritten with bytes that do not decode, so both commands must
    // fail with status 1 and name the row.
    ASSERT_TRUE(RawExec(ArchivePath(), "UPDATE ShotTraces SET Traces = x'51545231ff';"));
    for (const std::string& args : {"archive shots " + c, "archive trace " + c + " 1 --csv"}) {
        const CliResult r = RunCli(args + h);
        EXPECT_EQ(r.status, 1) << args;
        EXPECT_NE(r.err.find("трассы выстрелов записи " + c + " повреждены"), std::string::npos) << args << ": " << r.err;
    }
}

TEST(CliArchiveShots, PrintWithAnalysisAddsTheSecondPage) {
    TempHome home;
    const std::string h = " --home '" + home.Path() + "'";
    const int64_t code = StoreScriptedSeries(true);
    const std::string pdf = home.File("analysis.pdf");
    CliResult r = RunCli("archive print " + std::to_string(code) + " --pdf '" + pdf + "' --analysis" + h);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<PdfPage> pages = ReadPdfPages(pdf);
    ASSERT_EQ(pages.size(), 2u);
    const std::string text = pages[1].Text();
    EXPECT_NE(text.find("Анализ выстрелов"), std::string::npos) << text;
    EXPECT_NE(text.find("Средний радиус"), std::string::npos) << text;
    // 15.0 is the length of the scripted step from the centre to (9, 12).
    EXPECT_NE(text.find("15.0"), std::string::npos) << "the step's trace length: " << text;
    PdfPageToPng(pdf, home.File("analysis"), 60);
    // Without the flag the page is alone, as before.
    r = RunCli("archive print " + std::to_string(code) + " --pdf '" + pdf + "'" + h);
    ASSERT_EQ(r.status, 0) << r.err;
    // Without --analysis the PDF has only the row's page.
    EXPECT_EQ(ReadPdfPages(pdf).size(), 1u);
}

}  // namespace
