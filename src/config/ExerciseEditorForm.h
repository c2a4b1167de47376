#pragma once
// What the exercise editor shows for a description, and the description it takes back from its
// controls. No widgets here: the dialog only maps this form onto its controls and back.
#include <string>
#include <vector>

#include "config/ExerciseDescription.h"

namespace qorw {

// A drop-down list: its items, the selected one (-1 for none) and whether it can be used.
struct ChoiceList {
    std::vector<std::string> items;
    int selected = -1;
    bool enabled = true;
    // The selected item, "" when none.
    std::string Text() const;
};

// What the folders and lists hold when the editor opens; the lists are not refreshed later.
struct ExerciseEditorSources {
    std::vector<std::string> targetTypes;   // the whole type list, entry 0 ("unused") included
    std::vector<std::string> zeroingFiles;  // "*.pr" of the program folder, less ".pr"
    std::vector<std::string> programmes;    // "*.act" of the program folder, less ".act"
    std::vector<std::string> sounds;        // the sound list
};
// The zeroing files and programmes of the program folder (at most 100 each) with the given
// type and sound lists.
ExerciseEditorSources ReadEditorSources(std::vector<std::string> targetTypes, std::vector<std::string> sounds);
// The programmes alone, read again after the programme list was open.
std::vector<std::string> EditorProgrammes();

// Items of the shots and time lists.
constexpr int kShotsOther = 3;     // "указать количество": the number comes from the edit
constexpr int kTimeOther = 2;      // likewise
constexpr int kTimeUnlimited = 3;  // "время стрельбы не ограничено"
const std::vector<std::string>& ShotsItems();
const std::vector<std::string>& TimeItems();

// The item that stands for the default zeroing file and the default sounds.
std::string DefaultItem(const std::string& name);

struct ExerciseForm {
    struct Shooter {
        bool checked = false;
        bool enabled = true;  // a type out of range disables the box
        ChoiceList type;      // item k is type k + 1; usable while checked
    };
    Shooter shooters[kTargetPositions];
    ChoiceList shots;
    std::string shotsText;  // the edit, usable while shots.selected is kShotsOther
    ChoiceList time;
    std::string timeText;  // usable while time.selected is kTimeOther
    bool fireTransfer = false;
    bool repeat = false;
    std::string repeatPause;
    bool competition = false;
    std::string sightingShots;
    bool bothShooters = false;
    bool aimMark = false;
    bool triggerJerk = false;
    bool aimTrace = false;
    ChoiceList zeroing;
    bool smartTarget = false;
    ChoiceList programme;  // usable while smartTarget
    ChoiceList soundStart, soundShot, soundEnd;
};

ExerciseForm FillExerciseForm(const ExerciseDescription& d, const ExerciseEditorSources& sources);
// The programme list for the stored name (again after the programmes may have changed).
ChoiceList ProgrammeChoices(const std::vector<std::string>& programmes, const std::string& stored, bool enabled);

// Takes the form into d and loads the zeroing file it names for targets 0..4 (a missing file
// leaves the coefficients as they are). A position of type -1 is left as it is. A list with
// nothing selected keeps the stored name, so opening the editor and pressing OK never blanks
// a zeroing file, programme or sound whose file is gone.
void TakeExerciseForm(const ExerciseForm& form, ExerciseDescription& d);

// The number of a number edit: its first nine characters as an integer, 0 when not numeric.
int32_t EditNumber(const std::string& text);

}  // namespace qorw
