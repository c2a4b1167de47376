// qorw --autopilot as an installation runs it: a program folder with its exercise and settings,
// the simulated trainer on Ports/COM1, the console as its own process.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <QImage>
#include <algorithm>
#include <chrono>
#include <future>
#include <memory>
#include <regex>

#include "app/Autopilot.h"
#include "archive/CSQLiteDatabase.h"
#include "archive/RowCodec.h"
#include "cli/CliRun.h"
#include "config/ProgramFolder.h"
#include "sim/TrainerSim.h"
#include "support/TempHome.h"

using namespace qorw;
using qorw::test::CliResult;
using qorw::test::RunProgram;

namespace {

CliResult RunConsole(const std::string& home, const std::string& args) {
    return RunProgram("qorw", "--home '" + home + "' " + args);
}

void WriteInstallation(const qorw::test::TempHome& home) {
    // Positions 1 and 3, two seconds: the series ends by its time limit.
    home.Write("Exercises/Проверка.exc", "TargetTypes = 1 0 2\nTime = 2\nNumShoots = 10\n");
    home.Write("qorw.cfg", "SerialPort = 1\nAutoLoadExercise = 1\nLastExerciseName = " +
                               home.File("Exercises/Проверка.exc") + "\n");
}

// The installation's simulated trainer on Ports/COM1 (five targets, synthetic shooters) for the
// length of one unattended run of the console.
CliResult AutopilotAgainstTheSimulator(const qorw::test::TempHome& home) {
    home.Write("Ports/.keep", "");
    sim::SimConfig config;
    sim::TrainerSim trainer(config, std::make_unique<sim::SyntheticShooters>(config.kind, config.targets));
    std::string error;
    if (!trainer.StartOnPty(home.File("Ports/COM1"), &error)) {
        ADD_FAILURE() << error;
        return CliResult{-1, "", error};
    }
    CliResult run = RunConsole(home.Path(), "--autopilot");
    trainer.Stop();
    return run;
}

}  // namespace

TEST(Autopilot, ShootsOneSeriesStoresEveryResultAndSavesThePicture) {
    qorw::test::TempHome home;
    WriteInstallation(home);
    const CliResult run = AutopilotAgainstTheSimulator(home);
    EXPECT_EQ(run.status, 0) << run.out;
    const std::regex lines("Мишень 1: \\d+ выстр\\., сумма \\d+\\.\\d\nМишень 3: \\d+ выстр\\., сумма \\d+\\.\\d\n");
    EXPECT_TRUE(std::regex_match(run.out, lines)) << run.out;

    CSQLiteDatabase archive(home.File("Qorw.db"));
    EXPECT_EQ(archive.Count(), 2);
    ASSERT_EQ(archive.First(), 0);
    EXPECT_EQ(archive.Row().Name1, "Стрелок 3");  // newest first
    // The series ran to its two-second limit, and the stored result keeps that time.
    EXPECT_GE(DecodeExecise(archive.Row().Execise).elapsed, 2.0) << archive.Row().Execise;
    const QImage picture(QString::fromStdString(home.File("autopilot.png")));
    EXPECT_GT(picture.width(), 600);
    // The run wrote the settings and the counter on its way out.
    EXPECT_NE(home.Read("qorw.cfg").find("AutoLoadExercise = 1"), std::string::npos);
    EXPECT_EQ(home.Read("Qor.tsh").size(), 25u);
}

TEST(Autopilot, WithoutALiveTargetItFails) {
    qorw::test::TempHome home;
    WriteInstallation(home);
    home.Write("Ports/COM1", "/nonexistent/tty\n");
    const CliResult run = RunConsole(home.Path(), "--autopilot");
    EXPECT_EQ(run.status, 1);
}

// Results that cannot be stored are a lost series: the caller must not be told it worked.
TEST(Autopilot, ResultsThatCannotBeStoredFailTheRun) {
    using Db = std::unique_ptr<sqlite3, decltype(&sqlite3_close)>;
    auto open = [](const std::string& path, const char* sql) {
        sqlite3* db = nullptr;
        sqlite3_open(path.c_str(), &db);
        Db held(db, &sqlite3_close);
        EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
        return held;
    };
    const struct Case {
        const char* what;
        const char* sql;  // run on the archive beforehand (nullptr: the file is not a database)
        bool keepOpen;    // the other program keeps its connection through the run
    } cases[] = {
        {"not a database", nullptr, false},
        {"a table without the columns", "CREATE TABLE Shooters (Code INTEGER PRIMARY KEY, Name1 TEXT)", false},
        {"locked by another program", "BEGIN EXCLUSIVE", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        qorw::test::TempHome home;
        WriteInstallation(home);
        Db other(nullptr, &sqlite3_close);
        if (!c.sql) home.Write("Qorw.db", std::string(8192, 'j'));
        else other = open(home.File("Qorw.db"), c.sql);
        if (!c.keepOpen) other.reset();
        const CliResult run = AutopilotAgainstTheSimulator(home);
        EXPECT_EQ(run.status, 3) << run.err;
        EXPECT_NE(run.err.find("не сохранен"), std::string::npos) << run.err;
    }
}

// The trainer goes away. In the middle of the series the run says so and fails, and the shots
// taken before are stored. Between its detection and the series the run fails too, at once, and
// stores nothing: no target answered, so there is no result to store.
TEST(Autopilot, ALostLinkFailsTheRunAndStoresOnlyWhatWasShot) {
    const struct Case {
        const char* what;
        bool shotFirst;   // a shot once the series polls, then the unit goes; else it goes first
        const char* out;  // the stored results the run prints
        int rows;
        const char* told;  // what the run says of the loss
    } cases[] = {
        {"unit lost in the series", true, "Мишень 1: 1 выстр., сумма 10.0\n", 1, "потеряна во время серии"},
        {"unit lost before the series", false, "", 0, "потеряна до начала серии"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        qorw::test::TempHome home;
        home.Write("Exercises/Проверка.exc", "TargetTypes = 1\nTime = 4\nNumShoots = 10\n");
        home.Write("qorw.cfg", "SerialPort = 1\nAutoLoadExercise = 1\nLastExerciseName = " +
                                   home.File("Exercises/Проверка.exc") + "\n");
        // COM1 names the unit's own link, as a stable by-id name would: once the unit is gone
        // the name leads nowhere (no fallback to a device of this machine).
        home.Write("Ports/COM1", home.File("unit") + "\n");
        sim::SimConfig config;
        config.targets = {true, false, false, false, false};
        auto script = std::make_unique<sim::ScriptSource>();
        std::string error;
        ASSERT_TRUE(script->Parse("0 1 1 0 0 3000\n", &error)) << error;
        sim::TrainerSim trainer(config, std::move(script));
        ASSERT_TRUE(trainer.StartOnPty(home.File("unit"), &error)) << error;
        auto run = std::async(std::launch::async, [&] { return RunConsole(home.Path(), "--autopilot"); });
        const auto running = [&] { return run.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready; };
        if (c.shotFirst) {
            const uint64_t before = trainer.Replies();
            while (trainer.Replies() < before + 200 && running()) {
            }
            trainer.WithUnit([](sim::TrainerUnit& u) { u.RaiseShot(1, 1); });
            while (trainer.WithUnit([](sim::TrainerUnit& u) { return u.Acks(1, 1); }) == 0 && running()) {
            }
        } else {
            // The detection's last cycle asks address 5 for the tenth time; the console then
            // builds its windows before the series checks the link.
            const auto lastCycle = [&] {
                const std::vector<uint8_t> wire = trainer.Received();
                return std::count(wire.begin(), wire.end(), uint8_t(0xF5)) >= 10;
            };
            while (!lastCycle() && running()) {
            }
        }
        trainer.Stop();
        const CliResult result = run.get();
        EXPECT_EQ(result.status, 1) << result.err;
        EXPECT_NE(result.err.find(std::string("Связь с тренажером ") + c.told), std::string::npos) << result.err;
        EXPECT_EQ(result.out, c.out) << result.err;
        CSQLiteDatabase archive(home.File("Qorw.db"));
        EXPECT_EQ(archive.Count(), c.rows);
    }
}

TEST(Autopilot, TheWatchdogWaitsPastTheTimeLimitHoweverLongItIs) {
    EXPECT_EQ(AutopilotWatchdogMs(2), 3000);
    EXPECT_EQ(AutopilotWatchdogMs(0), kAutopilotLimitS * 1000);
    EXPECT_EQ(AutopilotWatchdogMs(2147483647), 2147483647) << "as long as a timer can wait";
}
