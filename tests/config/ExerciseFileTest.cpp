/*
 * Tests for exercise descriptions and their `.exc` text files. The tests cover resetting a
 * description, writing the file and reading it back, how each line is parsed, the category folders
 * and their listing, the readable description text, and the exercise files shipped in the source
 * tree. Each test works inside a `TempHome`, so relative names such as `"x.exc"` resolve under a
 * temporary folder. Reading and writing also touch the globals `g_settings` (the last exercise
 * path) and `g_zeroingTable`, so the tests that check them reset those globals first.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "config/ExerciseDescriptionText.h"
#include "config/ExerciseFile.h"
#include "config/ExerciseFolders.h"
#include "config/Settings.h"
#include "support/TempHome.h"
#include "zeroing/Zeroing.h"

using namespace qorw;
using qorw::test::TempHome;

namespace {

// The exact bytes the writer gives for a description reset with defaults: twenty `key = value`
// lines in a fixed order. Read back, they also give the expected defaults, as the first test
// shows.
const char kDefaultFile[] =
    "TargetTypes = 1 0 0 0 0\n"
    "Time = 0\n"
    "NumShoots = 8\n"
    "FlagRepeat = 0\n"
    "RepeatTime = 10\n"
    "FlagShowTrace = 1\n"
    "FlagShowPostGun = 1\n"
    "FlagGunEnable = 1\n"
    "FlagChangeTargets = 0\n"
    "SoundStart = Три_сигнала.WAV\n"
    "SoundShoot = Выстрел_ПМ.WAV\n"
    "SoundEnd = Стрельба_закончена.WAV\n"
    "WeaponType = 0\n"
    "Qor_mode = 0\n"
    "NumPreShoots = 3\n"
    "AutoPrint = 0\n"
    "CalibrationFile = Qorw\n"
    "FlagSmartTarget = 0\n"
    "SmartTargetFileName = \n"
    "FlagBothShooters = 0\n";

// A description reset with defaults. The first test shows this equals what reading `kDefaultFile`
// gives, apart from the kept rectangles.
ExerciseDescription Defaults() {
    ExerciseDescription d;
    ResetExerciseDescription(d, true);
    return d;
}

// Every field away from its default.
ExerciseDescription Unusual() {
    ExerciseDescription d;
    // A negative target type, a text value with two blanks in a row, an empty `SoundEnd` and a
    // calibration name containing a blank all check that values are written and read exactly as
    // they stand.
    const int32_t types[] = {2, 0, 4, 6, -1};
    std::copy(std::begin(types), std::end(types), d.TargetTypes);
    d.Time = 90;
    d.NumShoots = 100;
    d.FlagChangeTargets = 1;
    d.FlagRepeat = 1;
    d.RepeatTime = 25;
    d.FlagGunEnable = 0;
    d.FlagShowTrace = 0;
    d.FlagShowPostGun = 0;
    d.FlagBothShooters = 1;
    d.SoundStart = "Старт  два пробела.wav";
    d.SoundShoot = "выстрел.wav";
    d.SoundEnd = "";
    d.WeaponType = 7;
    d.Qor_mode = 1;
    d.NumPreShoots = 10;
    d.CalibrationFile = "Тир 2";
    d.FlagSmartTarget = 1;
    d.SmartTargetFileName = "Бегущие.act";
    d.AutoPrint = 2;
    return d;
}

// Writes `text` to a fresh temporary `x.exc` and reads it over a copy of `before`, expecting 0.
// The default `{}` is a value-initialised description, not `Defaults()`. The returned path is
// dropped.
ExerciseDescription Read(const std::string& text, const ExerciseDescription& before = {}) {
    TempHome home;
    home.Write("x.exc", text);
    ExerciseDescription d = before;
    std::string path;
    EXPECT_EQ(ReadExerciseFile(home.File("x.exc"), d, path), 0);
    return d;
}

}  // namespace

// A reset with defaults equals the read defaults and a reset without them equals a
// default-constructed description. Both keep `TargetRect` and `StatisticRect` yet clear
// `WindowStored`, so a kept rectangle is not marked as stored.
TEST(ExerciseDescription, ResetWithAndWithoutDefaultsKeepsTheRectangles) {
    ExerciseDescription d = Unusual();
    d.WindowStored[3] = 1;
    d.TargetRect[3] = {1, 2, 3, 4};
    d.StatisticRect[0] = {5, 6, 7, 8};
    ResetExerciseDescription(d, true);
    ExerciseDescription want = Read(kDefaultFile);
    want.TargetRect[3] = {1, 2, 3, 4};
    want.StatisticRect[0] = {5, 6, 7, 8};
    EXPECT_EQ(d, want);
    EXPECT_EQ(d.WindowStored[3], 0);

    ResetExerciseDescription(d, false);
    ExerciseDescription empty;
    empty.TargetRect[3] = {1, 2, 3, 4};
    empty.StatisticRect[0] = {5, 6, 7, 8};
    EXPECT_EQ(d, empty);
}

TEST(ExerciseFile, WritesTwentyLinesThenWindowLinesAndReadsThemBack) {
    TempHome home;
    // Cleared so the check on `LastExerciseName` below sees the path set by this write, not one
    // left by an earlier test.
    g_settings = ProgramSettings{};
    std::string recorded;
    // With no open windows (`{}`) the file holds only the twenty key lines. `recorded` receives
    // the path written to.
    EXPECT_EQ(WriteExerciseFile(home.File("d.exc"), Defaults(), {}, recorded), 0);
    EXPECT_EQ(home.Read("d.exc"), kDefaultFile);
    EXPECT_EQ(recorded, home.File("d.exc"));
    EXPECT_EQ(g_settings.LastExerciseName, home.File("d.exc"));

    ExerciseDescription d = Unusual();
    // Positions 1, 3, 4 and 5 are flagged; position 2 (index 1) is not, although both of its
    // windows are open below.
    d.WindowStored[0] = d.WindowStored[2] = d.WindowStored[3] = d.WindowStored[4] = 1;
    ExerciseWindows w;
    for (int i = 0; i < kTargetPositions; ++i) {
        w.targetWindow[i] = w.statisticWindow[i] = true;
        w.targetRect[i] = {10 * i, -20 * i, 300 + i, 400 + i};
        // The statistic rectangle uses the 32-bit extremes to show the writer prints them
        // unchanged.
        w.statisticRect[i] = {-1, -2, 2147483647, -2147483647 - 1};
    }
    w.statisticWindow[3] = false;  // closed: position 4 gets no line
    EXPECT_EQ(WriteExerciseFile(home.File("u.exc"), d, w, recorded), 0);
    const std::string text = home.Read("u.exc");
    // The part before the first `Window` line: every field in the fixed key order, including the
    // empty `SoundEnd` written as `"SoundEnd = "` and the doubled blank kept.
    EXPECT_EQ(text.substr(0, text.find("Window")),
              "TargetTypes = 2 0 4 6 -1\nTime = 90\nNumShoots = 100\nFlagRepeat = 1\nRepeatTime = 25\n"
              "FlagShowTrace = 0\nFlagShowPostGun = 0\nFlagGunEnable = 0\nFlagChangeTargets = 1\n"
              "SoundStart = Старт  два пробела.wav\nSoundShoot = выстрел.wav\nSoundEnd = \nWeaponType = 7\n"
              "Qor_mode = 1\nNumPreShoots = 10\nAutoPrint = 2\nCalibrationFile = Тир 2\nFlagSmartTarget = 1\n"
              "SmartTargetFileName = Бегущие.act\nFlagBothShooters = 1\n");
    // One line per position whose description flag is set and whose two windows are both open.
    // Index 1 lacks the flag and index 3 lacks the statistic window, which leaves positions 1, 3
    // and 5. The target numbers come from `{10*i, -20*i, 300+i, 400+i}`; for i = 2 that gives `20
    // -40 302 402`.
    EXPECT_EQ(text.substr(text.find("Window")),
              "Window 1 0 0 300 400 -1 -2 2147483647 -2147483648\n"
              "Window 3 20 -40 302 402 -1 -2 2147483647 -2147483648\n"
              "Window 5 40 -80 304 404 -1 -2 2147483647 -2147483648\n");

    // Read over a description reset without defaults, so any field that matches `Unusual()` must
    // have come from the file.
    ExerciseDescription back;
    ResetExerciseDescription(back, false);
    EXPECT_EQ(ReadExerciseFile(home.File("u.exc"), back, recorded), 0);
    ExerciseDescription want = Unusual();
    for (int i : {0, 2, 4}) {
        want.WindowStored[i] = 1;
        want.TargetRect[i] = w.targetRect[i];
        // The 32-bit extremes come back as `{-1, -2, 8191, -8192}`: the last two edges are brought
        // into the reader's range, while -1 and -2 stay as written.
        want.StatisticRect[i] = {-1, -2, 8191, -8192};  // written as they stand, read within reach
    }
    // `WindowStored[3]`, set in `d` before writing, is 0 here because position 4 got no line.
    EXPECT_EQ(back, want) << "rectangles come back only where the flag was set and both windows existed";
}

TEST(ExerciseFile, LinesAreReadOneByOneOverTheDefaults) {
    struct Case {
        const char* what;
        std::string file;
        std::function<bool(const ExerciseDescription&)> holds;
    };
    // Rules the cases pin down: a target list stops at the first token that does not scan and the
    // rest stay 0. Exactly one blank after the separator is dropped, whatever the separator
    // character is. Keys are case-sensitive and a later line wins. A number that does not scan
    // keeps the default. CR LF and a lone CR both end a line, embedded NULs and stray bytes are
    // skipped, and only the first 1001 lines count. `NumPreShoots` is held between 0 and
    // `kMaxSightingShots`.
    const std::vector<Case> cases = {
        {"only NumShoots: everything else default", "NumShoots = 5\n",
         [](auto& d) {
             // Although `Read` starts from `Unusual()`, everything not named in the file comes
             // back as the default, so a successful read resets the description before applying
             // lines.
             ExerciseDescription want = Defaults();
             want.NumShoots = 5;
             return d == want;
         }},
        {"three target types", "TargetTypes = 2 3 4\n",
         [](auto& d) { return d.TargetTypes[0] == 2 && d.TargetTypes[2] == 4 && d.TargetTypes[3] == 0; }},
        {"a bad target type ends the list", "TargetTypes = 2 x 4 4 4\n",
         [](auto& d) { return d.TargetTypes[0] == 2 && d.TargetTypes[1] == 0 && d.TargetTypes[2] == 0; }},
        {"blanks inside a text value stay, one after the separator goes", "SoundStart =  Два  слова.wav  \n",
         [](auto& d) { return d.SoundStart == " Два  слова.wav  "; }},
        {"the separator is not checked", "Time : 30\n", [](auto& d) { return d.Time == 30; }},
        {"a later line wins", "Time = 30\nTime = 40\n", [](auto& d) { return d.Time == 40; }},
        {"keys are case-sensitive", "time = 30\nNUMSHOOTS = 1\n",
         [](auto& d) { return d.Time == 0 && d.NumShoots == 8; }},
        {"a value that does not scan keeps the default", "NumShoots = много\nRepeatTime =\n",
         [](auto& d) { return d.NumShoots == 8 && d.RepeatTime == 10; }},
        {"window line of position 2 sets only its flag", "Window 2 1 2 3 4 5 6 7 8\n",
         [](auto& d) {
             // `Window 2` fills index 1: the first four numbers become `TargetRect`, the last four
             // `StatisticRect`. Position numbers run 1 to 5; 0 and 6 are ignored, and a line needs
             // all eight numbers, each within 32 bits.
             return d.WindowStored[1] == 1 && d.WindowStored[0] == 0 && d.TargetRect[1] == WindowRect{1, 2, 3, 4} &&
                    d.StatisticRect[1] == WindowRect{5, 6, 7, 8};
         }},
        {"window position 6 and 0 ignored", "Window 6 1 2 3 4 5 6 7 8\nWindow 0 1 2 3 4 5 6 7 8\n",
         [](auto& d) { return d.WindowStored[0] + d.WindowStored[4] == 0 && d.TargetRect[4] == WindowRect{}; }},
        {"a window line cut short places nothing", "Window 2 1 2 3 4 5 6 7\n",
         [](auto& d) { return d.WindowStored[1] == 0 && d.TargetRect[1] == WindowRect{}; }},
        {"a window edge beyond 32 bits places nothing", "Window 2 1 2 3 4 5 6 7 99999999999\n",
         [](auto& d) { return d.WindowStored[1] == 0; }},
        {"CR LF", "Time = 30\r\nSoundEnd = конец.wav\r\n",
         [](auto& d) { return d.Time == 30 && d.SoundEnd == "конец.wav"; }},
        {"CR alone, as old Macs wrote", "Time = 30\rSoundEnd = конец.wav\rNumShoots = 4\r",
         [](auto& d) { return d.Time == 30 && d.SoundEnd == "конец.wav" && d.NumShoots == 4; }},
        {"a window far off every screen is brought within reach",
         "Window 1 -2000000000 5 2147483647 2000000000 10 20 30 40\n",
         [](auto& d) {
             // `{-2000000000, 5, 2147483647, 2000000000}` comes back as `{-8192, 5, 0, 8192}`,
             // while the statistic rectangle, already within range, is kept as written.
             return d.WindowStored[0] == 1 && d.TargetRect[0] == WindowRect{-8192, 5, 0, 8192} &&
                    d.StatisticRect[0] == WindowRect{10, 20, 30, 40};
         }},
        {"Windows-1251 text", "SoundEnd = \xea\xee\xed\xe5\xf6.wav\n",
         [](auto& d) { return d.SoundEnd == "конец.wav"; }},
        {"garbage lines", std::string("\0\0\n\xff\xfe\n=\n Time = 3\n", 18), [](auto& d) { return d.Time == 3; }},
        {"line 1002 is never read", std::string(1001, '\n') + "Time = 30\n", [](auto& d) { return d.Time == 0; }},
        {"line 1001 is", std::string(1000, '\n') + "Time = 30\n", [](auto& d) { return d.Time == 30; }},
        {"more sighting shots than a series keeps", "Qor_mode = 1\nNumPreShoots = 2147483647\n",
         [](auto& d) { return d.NumPreShoots == kMaxSightingShots; }},
        {"a negative count of sighting shots", "NumPreShoots = -2147483648\n", [](auto& d) { return d.NumPreShoots == 0; }},
        {"ten sighting shots stay", "NumPreShoots = 10\n", [](auto& d) { return d.NumPreShoots == 10; }},
        {"a long value is kept whole", "SmartTargetFileName = " + std::string(400, 'a') + "\n",
         [](auto& d) { return d.SmartTargetFileName == std::string(400, 'a'); }},
    };
    // Each case is read over `Unusual()`, so a default value in the result shows the reader
    // replaced the field rather than leaving it untouched.
    for (const Case& c : cases) EXPECT_TRUE(c.holds(Read(c.file, Unusual()))) << c.what;
}

// A failed read returns 1 and leaves the description untouched, yet it still records the path in
// `recorded` and in `g_settings.LastExerciseName`.
TEST(ExerciseFile, MissingFileKeepsTheDescriptionButRecordsThePath) {
    TempHome home;
    ExerciseDescription d = Unusual();
    std::string recorded = "old";
    EXPECT_EQ(ReadExerciseFile(home.File("нет.exc"), d, recorded), 1);
    EXPECT_EQ(d, Unusual());
    EXPECT_EQ(recorded, home.File("нет.exc"));
    EXPECT_EQ(g_settings.LastExerciseName, home.File("нет.exc"));
    // The writer does not create missing folders: writing under a nonexistent folder returns 1.
    EXPECT_EQ(WriteExerciseFile(home.File("нет/папки/x.exc"), d, {}, recorded), 1);
    // Writing a file inside `папка.exc` makes that name a folder; opening it must fail like a
    // missing file.
    home.Write("папка.exc/x", "");
    EXPECT_EQ(ReadExerciseFile(home.File("папка.exc"), d, recorded), 1) << "a folder is no file";
    EXPECT_EQ(d, Unusual());
}

// Reading a `CalibrationFile` line loads `<name>.pr` from the home folder into `g_zeroingTable` at
// that point, once per line, whether or not a later line names another file.
TEST(ExerciseFile, CalibrationFileLoadsItsZeroingAtOnce) {
    TempHome home;
    // Resets the table, so the entries the `.pr` file does not set can be compared with
    // `ZeroingCoeffs{}` below.
    InitZeroingTable();
    home.Write("Тир 2.pr", ":1 7.5\n:55 1 2\n");
    home.Write("Папка/Тир 3.pr", ":1 99\n");  // never read: the name must not reach into folders
    // Three lines: the last one decides the stored name, the second is not looked up because it
    // contains a folder, and the third names no file. Only the first load changes the table.
    home.Write("x.exc", "CalibrationFile = Тир 2\nCalibrationFile = Папка/Тир 3\nCalibrationFile = Нет такого\n");
    ExerciseDescription d;
    std::string path;
    ASSERT_EQ(ReadExerciseFile(home.File("x.exc"), d, path), 0);
    EXPECT_EQ(d.CalibrationFile, "Нет такого");
    EXPECT_EQ(g_zeroingTable[0][0].offsetX, 7.5) << "a missing file, or one in a folder, leaves what the first one loaded";
    EXPECT_EQ(g_zeroingTable[4][1].offsetY, 2);
    EXPECT_EQ(g_zeroingTable[1][0], ZeroingCoeffs{});

    // Nothing after the separator: the name stays the default and its file is loaded all the same.
    home.Write("Qorw.pr", ":1 -3.25\n");
    // With nothing after the separator the name keeps its default, and that default's `.pr` file
    // is loaded, replacing `offsetX` 7.5 with -3.25.
    home.Write("empty.exc", "CalibrationFile =\n");
    ASSERT_EQ(ReadExerciseFile(home.File("empty.exc"), d, path), 0);
    EXPECT_EQ(d.CalibrationFile, "Qorw");
    EXPECT_EQ(g_zeroingTable[0][0].offsetX, -3.25);
}

// A text value containing a line break must not add a key line: only the text before the break
// comes back, and `Time` keeps its default 0.
TEST(ExerciseFile, TextWithALineBreakCannotAddLines) {
    ExerciseDescription d = Defaults();
    d.SoundEnd = "конец.wav\nTime = 99";
    const ExerciseDescription back = Read(FormatExerciseFile(d, {}));
    EXPECT_EQ(back.SoundEnd, "конец.wav");
    EXPECT_EQ(back.Time, 0);
}

// Category 0 is the `Exercises` folder itself and category 1 its subfolder. Listing accepts `.exc`
// in any letter case, drops the extension, and skips `Comment.txt` and the subfolder. `"Б"`
// precedes `"а"` because its UTF-8 bytes sort lower.
TEST(ExerciseFolders, CategoriesNamesAndListing) {
    TempHome home;
    ASSERT_EQ(ExerciseCategories().size(), 2u);
    EXPECT_EQ(ExerciseCategories()[0], "Упражнения пользователя");
    EXPECT_EQ(ExerciseCategories()[1], "Упражнения для экзаменов в DUZ");
    home.Write("Exercises/Б.exc", "");
    home.Write("Exercises/а.EXC", "");
    home.Write("Exercises/Comment.txt", "");
    home.Write("Exercises/Упражнения для экзаменов в DUZ/Зачёт.exc", "");
    EXPECT_EQ(ListExercises(0), (std::vector<std::string>{"Б", "а"}));
    EXPECT_EQ(ListExercises(1), std::vector<std::string>{"Зачёт"});
    // An existing file's path keeps the extension case found on disk; a new name gets `.exc` in
    // the category's folder.
    EXPECT_EQ(ExerciseFilePath(0, "а"), home.File("Exercises/а.EXC"));
    EXPECT_EQ(ExerciseFilePath(1, "Новое"), home.File("Exercises/Упражнения для экзаменов в DUZ/Новое.exc"));
    EXPECT_EQ(ExerciseCommentPath(1), home.File("Exercises/Упражнения для экзаменов в DUZ/Comment.txt"));
    // Together with the two files already there this makes 1012 exercises, yet the listing stops
    // at 1001.
    for (int i = 0; i < 1010; ++i) home.Write("Exercises/n" + std::to_string(1000 + i) + ".exc", "");
    EXPECT_EQ(ListExercises(0).size(), 1001u);
}

// Numbers and target types are printed as they stand. Flags read 1 as `да` and 0 as `нет`; any
// other value, as with `FlagShowPostGun` and `AutoPrint` set to 2, leaves the value empty.
TEST(ExerciseDescriptionText, LabelsValuesAndYesNo) {
    ExerciseDescription d = Unusual();
    d.FlagShowPostGun = 2;  // neither yes nor no
    const std::string text = ExerciseDescriptionText("Проба", d);
    EXPECT_EQ(text,
              "Название: Проба\nТипы мишеней: 2 0 4 6 -1\nВремя стрельбы: 90 сек.\nЧисло выстрелов: 100\n"
              "Повторять серию: да\nВремя повторения: 25\nСлед отметки прицеливания: нет\nСрыв курка: \n"
              "Отметка прицеливания: нет\nПеренос огня: да\nЗвук начала стрельбы: Старт  два пробела.wav\n"
              "Звук выстрела: выстрел.wav\nЗвук конца стрельбы: \nТип оружия: 7\nРежим тира: да\n"
              "Пристрелочные выстрелы: 10\nАвтоматическая печать: \nФайл пристрелки: Тир 2\n"
              "Активная мишень: да\nФайл активных мишеней: Бегущие.act\nДва стрелка по одной мишени: да\n");
    // A time of 0 is shown as `не ограничено` rather than `0 сек.`.
    d.Time = 0;
    EXPECT_NE(ExerciseDescriptionText("x", d).find("Время стрельбы: не ограничено\n"), std::string::npos);
}

// Copies the source tree's `data/Exercises` (found through the `QORW_SOURCE_DIR` environment
// variable) into the temporary home. Every shipped file must read back without error and format,
// with no windows, to exactly its own bytes. So each file holds the twenty key lines in writer
// order and no `Window` lines.
TEST(ShippedExercises, ReadBackToTheirOwnBytesAndCoverTheFeatures) {
    TempHome home;
    std::filesystem::copy(std::string(std::getenv("QORW_SOURCE_DIR")) + "/data/Exercises", home.File("Exercises"),
                          std::filesystem::copy_options::recursive);
    int timed = 0, competition = 0, twoShooters = 0, faces[5] = {};
    for (int category = 0; category < int(ExerciseCategories().size()); ++category) {
        // `ExerciseCommentPath` returns a full path, while `home.Read` takes one relative to the
        // home, so the home prefix is cut off.
        EXPECT_FALSE(home.Read(ExerciseCommentPath(category).substr(home.Path().size())).empty()) << category;
        const std::vector<std::string> names = ListExercises(category);
        EXPECT_FALSE(names.empty()) << category;
        for (const std::string& name : names) {
            ExerciseDescription d;
            std::string path;
            ASSERT_EQ(ReadExerciseFile(ExerciseFilePath(category, name), d, path), 0) << name;
            EXPECT_EQ(FormatExerciseFile(d, {}), home.Read(path.substr(home.Path().size()))) << name;
            timed += d.Time > 0;
            competition += d.Qor_mode == 1;
            twoShooters += d.FlagBothShooters == 1;
            // Target types 1 to 4 are noted; every one of them must occur in some shipped
            // exercise.
            for (int32_t t : d.TargetTypes)
                if (t >= 1 && t <= 4) faces[t] = 1;
        }
    }
    EXPECT_GT(timed, 0);
    EXPECT_GT(competition, 0);
    EXPECT_GT(twoShooters, 0);
    EXPECT_EQ(faces[1] + faces[2] + faces[3] + faces[4], 4) << "every built-in face";
    // The exercise `Пять стрелков` in category 0 must use all five target positions.
    ExerciseDescription five;
    std::string path;
    ASSERT_EQ(ReadExerciseFile(ExerciseFilePath(0, "Пять стрелков"), five, path), 0);
    for (int32_t t : five.TargetTypes) EXPECT_GT(t, 0);
}
