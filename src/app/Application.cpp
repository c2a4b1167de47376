/*
 * Pins number formatting to the C locale and loads the start-up data in a fixed order. The
 * defaults are set before ReadSettings, so any setting the file lacks keeps its default value.
 */
#include "app/Application.h"

#include <clocale>

#include "config/ExerciseFile.h"
#include "config/Settings.h"
#include "config/SoundList.h"
#include "config/TotalShots.h"
#include "link/LinkState.h"
#include "targets/TargetType.h"
#include "zeroing/Zeroing.h"

namespace qorw {

void RestoreNumericLocale() { std::setlocale(LC_NUMERIC, "C"); }

void LoadStartupData() {
    SetDefaultSettings(g_settings);
    ReadSettings();
    InitZeroingTable();
    BuildTargetTypeList();
    BuildSoundList();
    ResetExerciseDescription(g_workingDescription, true);
    g_messagesAllowed = true;
    ReadTotalShots();
}

}  // namespace qorw
