/*
 * Runs the exercise show command on every .exc file under data/Exercises of QORW_SOURCE_DIR, and
 * on one file written in a temporary home. Each run is checked for the fixed shape of the printed
 * description, and bad arguments for their refusals.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "CliRun.h"
#include "support/TempHome.h"

using namespace qorw::test;
namespace fs = std::filesystem;

TEST(CliExercise, ShowDescribesEveryShippedExercise) {
    TempHome home;
    const std::string h = " --home '" + home.Path() + "'";
    int shown = 0;
    for (const auto& entry : fs::recursive_directory_iterator(std::string(std::getenv("QORW_SOURCE_DIR")) + "/data/Exercises")) {
        if (entry.path().extension() != ".exc") continue;
        const CliResult r = RunCli("exercise show '" + entry.path().string() + "'" + h);
        EXPECT_EQ(r.status, 0) << entry.path() << r.err;
        // rfind at position 0 tests that the output starts with the name, which is the file name
        // without its extension.
        EXPECT_EQ(r.out.rfind("Название: " + entry.path().stem().string() + "\nТипы мишеней: ", 0), 0u) << r.out;
        EXPECT_NE(r.out.find("\nДва стрелка по одной мишени: "), std::string::npos) << r.out;
        // Every description has 21 lines.
        EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 21) << r.out;
        ++shown;
    }
    // At least eight files must be shown, so a moved or empty folder fails the test.
    EXPECT_GE(shown, 8);
}

TEST(CliExercise, ShowFromAFileOfOurOwnAndRefusals) {
    TempHome home;
    const std::string h = " --home '" + home.Path() + "'";
    // The extension is upper-case. Keys not in the file keep their defaults, such as target types
    // 1 0 0 0 0.
    home.Write("Проба.EXC", "NumShoots = 4\nTime = 15\nFlagRepeat = 3\nQor_mode = 1\n");
    CliResult r = RunCli("exercise show '" + home.File("Проба.EXC") + "'" + h);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.substr(0, r.out.find("Время повторения")),
              "Название: Проба\nТипы мишеней: 1 0 0 0 0\nВремя стрельбы: 15 сек.\nЧисло выстрелов: 4\n"
              "Повторять серию: \n");
    EXPECT_NE(r.out.find("\nРежим тира: да\n"), std::string::npos);

    r = RunCli("exercise show '" + home.File("нет.exc") + "'" + h);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("не удается прочитать файл упражнения"), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.empty());
    // Status 2 both for no path and for two paths.
    EXPECT_EQ(RunCli("exercise show" + h).status, 2);
    EXPECT_EQ(RunCli("exercise show a.exc b.exc" + h).status, 2);
}
