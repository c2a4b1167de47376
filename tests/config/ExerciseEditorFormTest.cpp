/*
 * Tests the editor's form layer without widgets. FillExerciseForm turns an ExerciseDescription,
 * plus the lists of choices in ExerciseEditorSources, into an ExerciseForm of item lists, selected
 * indexes, texts and enabled flags. TakeExerciseForm writes a form back into a description.
 * Untouched runs both in turn, so an unchanged form can be checked against the description it came
 * from. ReadEditorSources finds the zeroing (.pr) and programme (.act) files in the home folder,
 * and taking a zeroing choice also loads that file's coefficients into g_zeroingTable.
 */
#include <gtest/gtest.h>

#include "config/ExerciseEditorForm.h"
#include "config/ExerciseFile.h"
#include "support/TempHome.h"
#include "zeroing/Zeroing.h"

using namespace qorw;
using qorw::test::TempHome;

namespace {

// Five type list entries: 0 unused, 1..4.
ExerciseEditorSources Sources() {
    ExerciseEditorSources s;
    s.targetTypes = {"eTargetUnused", "Грудная", "Спортивная", "№ 8 крупно", "№ 8"};
    s.zeroingFiles = {"Qorw", "Тир"};
    s.programmes = {"Бегущие", "Пример"};
    s.sounds = {"Выстрел_ПМ", "Стрельба_закончена", "Три_сигнала"};
    return s;
}

ExerciseDescription Defaults() {
    ExerciseDescription d;
    ResetExerciseDescription(d, true);
    return d;
}

// What the editor gives back when the user changes nothing.
ExerciseDescription Untouched(const ExerciseDescription& d, const ExerciseEditorSources& s = Sources()) {
    // Copying first keeps fields that have no control, such as WeaponType.
    ExerciseDescription back = d;
    TakeExerciseForm(FillExerciseForm(d, s), back);
    return back;
}

}  // namespace

TEST(ExerciseEditorForm, ShotsAndTimeSelectTheirItemAndEnableTheEditOnlyForOtherNumbers) {
    struct Case {
        int32_t value;
        int item;
        bool editEnabled;
    };
    // Counts 3, 8 and 10 are items 0 to 2. Any other count, 0 included, selects item 3, the one
    // with the edit, and shotsText always holds the number.
    const Case shots[] = {{3, 0, false}, {8, 1, false}, {10, 2, false}, {7, 3, true}, {0, 3, true}};
    for (const Case& c : shots) {
        ExerciseDescription d = Defaults();
        d.NumShoots = c.value;
        const ExerciseForm f = FillExerciseForm(d, Sources());
        EXPECT_EQ(f.shots.selected, c.item) << c.value;
        EXPECT_EQ(f.shots.selected == kShotsOther, c.editEnabled) << c.value;
        EXPECT_EQ(f.shotsText, std::to_string(c.value));
        EXPECT_EQ(Untouched(d).NumShoots, c.value);
    }
    // For time, 3 and 10 seconds are items 0 and 1. Any other nonzero value selects item 2, which
    // has the edit. 0 selects item 3, no time limit, with the edit disabled.
    const Case times[] = {{0, 3, false}, {3, 0, false}, {10, 1, false}, {25, 2, true}};
    for (const Case& c : times) {
        ExerciseDescription d = Defaults();
        d.Time = c.value;
        const ExerciseForm f = FillExerciseForm(d, Sources());
        EXPECT_EQ(f.time.selected, c.item) << c.value;
        EXPECT_EQ(f.time.selected == kTimeOther, c.editEnabled) << c.value;
        EXPECT_EQ(Untouched(d).Time, c.value);
    }
    EXPECT_EQ(FillExerciseForm(Defaults(), Sources()).time.Text(), "время стрельбы не ограничено");

    // Choosing "10 секунд" for an unlimited exercise stores 10; a typed number counts by its
    // first nine characters, and text that is no number gives 0.
    ExerciseDescription d = Defaults();
    ExerciseForm f = FillExerciseForm(d, Sources());
    f.time.selected = 1;
    f.shots.selected = kShotsOther;
    // Of ten digits, only the first nine count, giving 123456789.
    f.shotsText = "1234567890";
    // "x" is not a number, so it gives 0.
    f.repeatPause = "x";
    TakeExerciseForm(f, d);
    EXPECT_EQ(d.Time, 10);
    EXPECT_EQ(d.NumShoots, 123456789);
    EXPECT_EQ(d.RepeatTime, 0);
}

TEST(ExerciseEditorForm, TargetTypesFromEntryOneAndOutOfRangePositions) {
    ExerciseDescription d = Defaults();
    const int32_t types[] = {2, 0, 9, -1, 4};
    std::copy(std::begin(types), std::end(types), d.TargetTypes);
    const ExerciseForm f = FillExerciseForm(d, Sources());
    // The type list starts at entry 1 and skips the unused entry 0. So item k stands for type k +
    // 1, and the four items cover types 1 to 4.
    ASSERT_EQ(f.shooters[0].type.items.size(), 4u);
    EXPECT_EQ(f.shooters[0].type.items[0], "Грудная");

    struct Shown {
        bool checked, enabled;
        int selected;
        bool listEnabled;
    };
    // Type 2 selects item 1 and type 4 selects item 3. Type 0 gives an unchecked but enabled box.
    // 9 and -1 lie outside 1 to 4, so their boxes are disabled and nothing is selected.
    const Shown want[] = {{true, true, 1, true}, {false, true, -1, false}, {false, false, -1, false},
                          {false, false, -1, false}, {true, true, 3, true}};
    for (int i = 0; i < kTargetPositions; ++i) {
        EXPECT_EQ(f.shooters[i].checked, want[i].checked) << i;
        EXPECT_EQ(f.shooters[i].enabled, want[i].enabled) << i;
        EXPECT_EQ(f.shooters[i].type.selected, want[i].selected) << i;
        EXPECT_EQ(f.shooters[i].type.enabled, want[i].listEnabled) << i;
    }
    // Out of range becomes 0; -1 is left alone; a checked box gives its item + 1.
    ExerciseForm changed = f;
    // Checking position 2 with item 2 selected stores type 3.
    changed.shooters[1].checked = true;
    changed.shooters[1].type.selected = 2;
    TakeExerciseForm(changed, d);
    EXPECT_EQ(std::vector<int32_t>(d.TargetTypes, d.TargetTypes + 5), (std::vector<int32_t>{2, 3, 0, -1, 4}));
}

TEST(ExerciseEditorForm, ZeroingFileQorwIsTheDefaultItemAndLoadsItsCoefficients) {
    TempHome home;
    ZeroingCoeffs tir;
    tir.offsetX = 12.5;
    // Records 1 and 5 land in rows 0 and 4 of g_zeroingTable, as the checks after loading show.
    home.Write("Тир.pr", FormatZeroingRecord(1, tir) + FormatZeroingRecord(5, tir));
    ZeroingCoeffs qorw;
    qorw.offsetY = -3;
    home.Write("Qorw.pr", FormatZeroingRecord(1, qorw));
    // The one .act file becomes the only programme.
    home.Write("Старый.act", "10\n");

    const ExerciseEditorSources sources = ReadEditorSources(Sources().targetTypes, Sources().sounds);
    // Qorw comes first among the zeroing files.
    EXPECT_EQ(sources.zeroingFiles, (std::vector<std::string>{"Qorw", "Тир"}));
    EXPECT_EQ(sources.programmes, std::vector<std::string>{"Старый"});

    ExerciseDescription d = Defaults();
    ExerciseForm f = FillExerciseForm(d, sources);
    EXPECT_EQ(f.zeroing.items, (std::vector<std::string>{"Qorw <по умолчанию>", "Тир"}));
    EXPECT_EQ(f.zeroing.selected, 0);
    // Clears column 0 of every row, so only coefficients loaded by TakeExerciseForm show up.
    for (auto& target : g_zeroingTable) target[0] = ZeroingCoeffs{};
    TakeExerciseForm(f, d);
    EXPECT_EQ(d.CalibrationFile, "Qorw");
    // Taking the form with item 0 stores "Qorw" without the suffix and loads its offsetY of -3.
    EXPECT_EQ(g_zeroingTable[0][0].offsetY, -3);

    f.zeroing.selected = 1;
    TakeExerciseForm(f, d);
    EXPECT_EQ(d.CalibrationFile, "Тир");
    EXPECT_EQ(g_zeroingTable[0][0].offsetX, 12.5);
    EXPECT_EQ(g_zeroingTable[4][0].offsetX, 12.5);
    // Filling again from CalibrationFile "Тир" selects item 1.
    EXPECT_EQ(FillExerciseForm(d, sources).zeroing.selected, 1);

    // A stored name with a folder in it stays as it is but loads nothing: such a name could
    // reach outside the program folder.
    ZeroingCoeffs far;
    far.offsetX = 99;
    home.Write("Sub/Тир.pr", FormatZeroingRecord(1, far));
    // A name with a folder in it is kept on take but loads nothing, so the table stays zero.
    d.CalibrationFile = "Sub/Тир";
    f = FillExerciseForm(d, sources);
    for (auto& target : g_zeroingTable) target[0] = ZeroingCoeffs{};
    TakeExerciseForm(f, d);
    EXPECT_EQ(d.CalibrationFile, "Sub/Тир");
    EXPECT_EQ(g_zeroingTable[0][0].offsetX, 0);
}

TEST(ExerciseEditorForm, SoundsWithTheirDefaultItemsSelectedIgnoringCase) {
    ExerciseDescription d = Defaults();  // "Три_сигнала.WAV", "Выстрел_ПМ.WAV", "Стрельба_закончена.WAV"
    // Stored defaults match items ignoring case and extension, and each list's default item
    // carries the suffix.
    const ExerciseForm f = FillExerciseForm(d, Sources());
    EXPECT_EQ(f.soundStart.items,
              (std::vector<std::string>{"Выстрел_ПМ", "Стрельба_закончена", "Три_сигнала <по умолчанию>"}));
    EXPECT_EQ(f.soundShot.items,
              (std::vector<std::string>{"Выстрел_ПМ <по умолчанию>", "Стрельба_закончена", "Три_сигнала"}));
    EXPECT_EQ(f.soundStart.Text(), "Три_сигнала <по умолчанию>");
    EXPECT_EQ(f.soundShot.Text(), "Выстрел_ПМ <по умолчанию>");
    EXPECT_EQ(f.soundEnd.Text(), "Стрельба_закончена <по умолчанию>");
    const ExerciseDescription back = Untouched(d);
    // On take, the extension is written as lower-case ".wav".
    EXPECT_EQ(back.SoundStart, "Три_сигнала.wav");
    EXPECT_EQ(back.SoundShoot, "Выстрел_ПМ.wav");
    EXPECT_EQ(back.SoundEnd, "Стрельба_закончена.wav");

    // A sound of its own is not taken for a longer one that begins with its name; a stored
    // name without a match falls back to the first item that begins with it.
    ExerciseEditorSources s = Sources();
    s.sounds = {"Выстрел_ПМ", "выстрел", "Выстрел_АК"};
    // "Выстрел.wav" matches "выстрел" exactly, ignoring case, and not "Выстрел_ПМ", which only
    // begins with it.
    d.SoundShoot = "Выстрел.wav";
    // "Выстрел_а" has no exact match, so the first item that begins with it, ignoring case, is
    // taken: "Выстрел_АК".
    d.SoundEnd = "Выстрел_а.wav";
    const ExerciseForm g = FillExerciseForm(d, s);
    EXPECT_EQ(g.soundShot.Text(), "выстрел");
    EXPECT_EQ(g.soundEnd.Text(), "Выстрел_АК");
}

TEST(ExerciseEditorForm, ProgrammeListFollowsTheModeAndKeepsNamesWhoseFilesAreGone) {
    ExerciseDescription d = Defaults();
    ExerciseForm f = FillExerciseForm(d, Sources());
    EXPECT_FALSE(f.programme.enabled);
    EXPECT_EQ(f.programme.Text(), "Бегущие") << "an empty name selects the first programme";

    d.FlagSmartTarget = 1;
    // "прим" selects "Пример", the programme that begins with it, ignoring case.
    d.SmartTargetFileName = "прим";
    f = FillExerciseForm(d, Sources());
    EXPECT_TRUE(f.programme.enabled);
    EXPECT_EQ(f.programme.Text(), "Пример");

    // Names whose files are gone select nothing, and OK keeps them rather than blank them.
    d.SmartTargetFileName = "Удалённая";
    d.CalibrationFile = "Стрельбище";
    d.SoundEnd = "Сирена.wav";
    // Names without a file select nothing (index -1), and take keeps the stored names.
    f = FillExerciseForm(d, Sources());
    EXPECT_EQ(f.programme.selected, -1);
    EXPECT_EQ(f.zeroing.selected, -1);
    EXPECT_EQ(f.soundEnd.selected, -1);
    const ExerciseDescription back = Untouched(d);
    EXPECT_EQ(back.SmartTargetFileName, "Удалённая");
    EXPECT_EQ(back.CalibrationFile, "Стрельбище");
    EXPECT_EQ(back.SoundEnd, "Сирена.wav");
}

TEST(ExerciseEditorForm, UntouchedFormGivesTheDescriptionBackAndItsFileReadsTheSame) {
    TempHome home;
    ExerciseDescription d = Defaults();
    const int32_t types[] = {1, 2, 0, 4, 3};
    std::copy(std::begin(types), std::end(types), d.TargetTypes);
    d.Time = 45;
    d.NumShoots = 5;
    // Each of these flags gets a set value, so the round trip covers every check box.
    d.FlagChangeTargets = d.FlagRepeat = d.Qor_mode = d.FlagBothShooters = d.FlagSmartTarget = 1;
    d.FlagGunEnable = 0;
    d.RepeatTime = 30;
    d.NumPreShoots = 2;
    d.WeaponType = 7;  // no control: kept
    d.AutoPrint = 1;
    d.SoundStart = "Три_сигнала.wav";
    d.SoundShoot = "Выстрел_ПМ.wav";
    d.SoundEnd = "Стрельба_закончена.wav";
    d.CalibrationFile = "Тир";
    d.SmartTargetFileName = "Пример";
    const ExerciseDescription back = Untouched(d);
    EXPECT_EQ(back, d);

    std::string path;
    // The description taken back must also survive being written to a file and read again.
    ASSERT_EQ(WriteExerciseFile(home.File("Своё.exc"), back, {}, path), 0);
    ExerciseDescription read;
    ASSERT_EQ(ReadExerciseFile(path, read, path), 0);
    EXPECT_EQ(read, back);
}
