/*
 * Holds the rules that map an exercise description onto the editor's form and back.
 * FillExerciseForm turns stored numbers and file names into selectable lists. It matches stored
 * names against the zeroing files, programmes and sounds found, and marks a default item in each
 * list. TakeExerciseForm turns the selections and edits back into numbers and file names: it adds
 * extensions, strips the default mark, and loads the chosen zeroing file. Combo indices are
 * positions in the item lists, so the item order of ShotsItems and TimeItems must agree with the
 * switch cases in TakeExerciseForm.
 */
#include "config/ExerciseEditorForm.h"

#include <cstdlib>

#include "config/ProgramFolder.h"
#include "zeroing/Zeroing.h"

namespace qorw {

namespace {

// This caps how many zeroing and programme file names are listed.
constexpr size_t kMaxFolderNames = 100;
const char* const kDefaultZeroing = "Qorw";
// This mark is appended to the default item's text. TakeName strips it by comparing the selection
// with DefaultItem, so both directions use this same text.
const char* const kDefaultMark = " <по умолчанию>";
const char* const kStartSound = "Три_сигнала";
const char* const kShotSound = "Выстрел_ПМ";
const char* const kEndSound = "Стрельба_закончена";

// This is a prefix match after FoldCase on both sides. An empty prefix matches any text.
bool StartsWithFolded(const std::string& text, const std::string& prefix) {
    return FoldCase(text).rfind(FoldCase(prefix), 0) == 0;
}

// The text less its last n characters (UTF-8 code points, so a Cyrillic name is never cut
// inside a letter).
std::string DropLastChars(std::string text, int n) {
    // Each round first drops trailing continuation bytes (10xxxxxx), then the lead byte, so one
    // round removes one whole code point. For example, "Выстрел.wav" less 4 gives "Выстрел".
    for (; n > 0 && !text.empty(); --n) {
        while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80) text.pop_back();
        if (!text.empty()) text.pop_back();
    }
    return text;
}

// The item standing for the stored name among names: the same name, else the same name in
// another case, else (withPrefix) the first that begins with it ignoring case; -1 when none.
// A name of its own comes first so that "Выстрел" is not taken for "Выстрел_ПМ".
int FindStored(const std::vector<std::string>& names, const std::string& stored, bool withPrefix) {
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == stored) return int(i);
    for (size_t i = 0; i < names.size(); ++i)
        if (FoldCase(names[i]) == FoldCase(stored)) return int(i);
    // With an empty stored name, this prefix pass matches the first item, so a missing sound shows
    // as the first sound in the list.
    if (withPrefix)
        for (size_t i = 0; i < names.size(); ++i)
            if (StartsWithFolded(names[i], stored)) return int(i);
    return -1;
}

// A sound list: every sound, the one given as default marked; the stored sound selected.
ChoiceList SoundChoices(const std::vector<std::string>& sounds, const char* defaultSound, const std::string& stored) {
    ChoiceList list;
    for (const std::string& name : sounds) list.items.push_back(name == defaultSound ? DefaultItem(name) : name);
    // Stored sounds carry a 4-character extension that is dropped before the search, so
    // "Три_сигнала.wav" finds "Три_сигнала". The search runs on the unmarked names, so the default
    // mark never affects which item is found.
    list.selected = FindStored(sounds, DropLastChars(stored, 4), true);
    return list;
}

// The selected name into field, the default's mark taken off again.
void TakeName(const ChoiceList& list, std::string& field, const char* defaultName, const char* suffix) {
    // With nothing selected, or an index out of range, the field keeps its old value.
    if (list.selected < 0 || list.selected >= int(list.items.size())) return;
    std::string name = list.Text();
    // The marked default item gives back the plain name, so "Qorw <по умолчанию>" becomes "Qorw".
    // The suffix, such as ".wav" for sounds, is then appended.
    if (defaultName && name == DefaultItem(defaultName)) name = defaultName;
    field = name + suffix;
}

// Returns the index of value among items, or other when it is not one of them. For example, 8
// among {3, 8, 10} gives 1, while 5 gives other.
int SelectNumber(int32_t value, std::initializer_list<int32_t> items, int other) {
    int i = 0;
    for (int32_t v : items) {
        if (v == value) return i;
        ++i;
    }
    return other;
}

}  // namespace

// The text is empty when selected is -1 or past the end of the list.
std::string ChoiceList::Text() const {
    return selected >= 0 && selected < int(items.size()) ? items[size_t(selected)] : std::string();
}

std::string DefaultItem(const std::string& name) { return name + kDefaultMark; }

const std::vector<std::string>& ShotsItems() {
    // Item order matters: the counts 3, 8 and 10 sit at indices 0, 1 and 2, which
    // TakeExerciseForm's switch maps back to those counts.
    static const std::vector<std::string> items = {"3", "8", "10", "указать количество"};
    return items;
}

const std::vector<std::string>& TimeItems() {
    // Indices 0 and 1 mean 3 and 10 seconds in both directions. The edit item and the unlimited
    // item are chosen through kTimeOther and kTimeUnlimited.
    static const std::vector<std::string> items = {"3 секунды", "10 секунд", "указать количество",
                                                   "время стрельбы не ограничено"};
    return items;
}

// The type and sound lists are moved in. The .pr and .act names are read from the program folder
// anew on each call.
ExerciseEditorSources ReadEditorSources(std::vector<std::string> targetTypes, std::vector<std::string> sounds) {
    ExerciseEditorSources s;
    s.targetTypes = std::move(targetTypes);
    s.sounds = std::move(sounds);
    s.zeroingFiles = ListNames(ProgramFolder(), ".pr", kMaxFolderNames);
    s.programmes = EditorProgrammes();
    return s;
}

std::vector<std::string> EditorProgrammes() { return ListNames(ProgramFolder(), ".act", kMaxFolderNames); }

ChoiceList ProgrammeChoices(const std::vector<std::string>& programmes, const std::string& stored, bool enabled) {
    ChoiceList list;
    list.items = programmes;
    list.selected = FindStored(programmes, stored, true);
    list.enabled = enabled;
    return list;
}

ExerciseForm FillExerciseForm(const ExerciseDescription& d, const ExerciseEditorSources& sources) {
    ExerciseForm f;
    // targetTypes[0] is not offered, because items start at index 1. Combo item k therefore stands
    // for type k+1, and lastType is the highest type number.
    const int lastType = int(sources.targetTypes.size()) - 1;
    for (int i = 0; i < kTargetPositions; ++i) {
        ExerciseForm::Shooter& s = f.shooters[i];
        if (!sources.targetTypes.empty())
            s.type.items.assign(sources.targetTypes.begin() + 1, sources.targetTypes.end());
        const int32_t type = d.TargetTypes[i];
        // With targetTypes {x, A, B}, lastType is 2, and a stored type 2 gives a checked row with
        // item 1 selected. A type of 0 gives an unchecked but enabled row. A type outside
        // 0..lastType, such as -1, gives an unchecked, disabled row.
        s.checked = type >= 1 && type <= lastType;
        s.enabled = type >= 0 && type <= lastType;
        s.type.selected = s.checked ? type - 1 : -1;
        s.type.enabled = s.checked;
    }

    f.shots.items = ShotsItems();
    // A count that is not a preset selects the other item. The edit text is filled whatever is
    // selected.
    f.shots.selected = SelectNumber(d.NumShoots, {3, 8, 10}, kShotsOther);
    f.shotsText = std::to_string(d.NumShoots);
    f.time.items = TimeItems();
    f.time.selected = SelectNumber(d.Time, {3, 10}, kTimeOther);
    // A time of zero overrides any match and selects the unlimited item.
    if (d.Time == 0) f.time.selected = kTimeUnlimited;
    f.timeText = std::to_string(d.Time);

    // A flag counts only when it is exactly 1. Any other value shows unchecked and is written back
    // as 0.
    f.aimMark = d.FlagGunEnable == 1;
    f.triggerJerk = d.FlagShowPostGun == 1;
    f.aimTrace = d.FlagShowTrace == 1;
    f.bothShooters = d.FlagBothShooters == 1;
    f.repeatPause = std::to_string(d.RepeatTime);
    f.repeat = d.FlagRepeat == 1;
    f.fireTransfer = d.FlagChangeTargets == 1;
    f.competition = d.Qor_mode == 1;
    f.sightingShots = std::to_string(d.NumPreShoots);

    for (const std::string& name : sources.zeroingFiles)
        f.zeroing.items.push_back(name == kDefaultZeroing ? DefaultItem(name) : name);
    // Only an exact or case-folded match selects a zeroing file. A stored name that is just a
    // prefix of a file name selects nothing.
    f.zeroing.selected = FindStored(sources.zeroingFiles, d.CalibrationFile, false);

    f.smartTarget = d.FlagSmartTarget == 1;
    f.programme = ProgrammeChoices(sources.programmes, d.SmartTargetFileName, f.smartTarget);

    f.soundStart = SoundChoices(sources.sounds, kStartSound, d.SoundStart);
    f.soundShot = SoundChoices(sources.sounds, kShotSound, d.SoundShoot);
    f.soundEnd = SoundChoices(sources.sounds, kEndSound, d.SoundEnd);
    return f;
}

// Reads at most the first 9 characters with atoi, so the value always fits in int32. Parsing stops
// at the first non-digit, so "12abc" gives 12, and "" or "abc" give 0.
int32_t EditNumber(const std::string& text) { return int32_t(std::atoi(text.substr(0, 9).c_str())); }

void TakeExerciseForm(const ExerciseForm& f, ExerciseDescription& d) {
    for (int i = 0; i < kTargetPositions; ++i) {
        // Positions stored as -1 stay -1 whatever the form shows. Every other position becomes the
        // selected type plus 1, or 0 when unchecked.
        if (d.TargetTypes[i] == -1) continue;
        const ExerciseForm::Shooter& s = f.shooters[i];
        d.TargetTypes[i] = s.checked ? s.type.selected + 1 : 0;
    }

    switch (f.shots.selected) {
        case 0: d.NumShoots = 3; break;
        case 1: d.NumShoots = 8; break;
        case 2: d.NumShoots = 10; break;
        // Any other index, including kShotsOther and -1, takes the count from the edit.
        default: d.NumShoots = EditNumber(f.shotsText); break;
    }
    switch (f.time.selected) {
        case 0: d.Time = 3; break;
        case 1: d.Time = 10; break;
        case kTimeUnlimited: d.Time = 0; break;
        // Any other index, including kTimeOther and -1, takes the time from the edit.
        default: d.Time = EditNumber(f.timeText); break;
    }

    // The checkbox values are stored as 1 or 0.
    d.FlagChangeTargets = f.fireTransfer;
    d.FlagRepeat = f.repeat;
    d.RepeatTime = EditNumber(f.repeatPause);
    d.Qor_mode = f.competition;
    d.NumPreShoots = EditNumber(f.sightingShots);
    d.FlagBothShooters = f.bothShooters;
    d.FlagGunEnable = f.aimMark;
    d.FlagShowPostGun = f.triggerJerk;
    d.FlagShowTrace = f.aimTrace;

    // With nothing selected, CalibrationFile keeps its old name, and that name is loaded below all
    // the same.
    TakeName(f.zeroing, d.CalibrationFile, kDefaultZeroing, "");
    // A stored name with a folder in it could reach outside the program folder: it loads nothing.
    if (const std::string path = ZeroingFilePath(d.CalibrationFile); !path.empty()) LoadZeroingFileAllTargets(path);

    TakeName(f.soundStart, d.SoundStart, kStartSound, ".wav");
    TakeName(f.soundShot, d.SoundShoot, kShotSound, ".wav");
    TakeName(f.soundEnd, d.SoundEnd, kEndSound, ".wav");

    d.FlagSmartTarget = f.smartTarget;
    // Programme names have no default mark and no suffix. The name is taken even when
    // active-target mode is off.
    TakeName(f.programme, d.SmartTargetFileName, nullptr, "");
}

}  // namespace qorw
