#include "app/Application.h"

#include <clocale>

#include "config/ExerciseFile.h"
#include "config/Settings.h"
#include "config/TotalShots.h"
#include "targets/TargetType.h"
#include "zeroing/Zeroing.h"

namespace qorw {

void RestoreNumericLocale() { std::setlocale(LC_NUMERIC, "C"); }

void LoadStartupData() {
    SetDefaultSettings(g_settings);
    ReadSettings();
    InitZeroingTable();
    BuildTargetTypeList();
    ResetExerciseDescription(g_workingDescription, true);
    ReadTotalShots();
}

}  // namespace qorw
