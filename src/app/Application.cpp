#include "app/Application.h"

#include <clocale>

#include "config/Settings.h"
#include "config/TotalShots.h"

namespace qorw {

void RestoreNumericLocale() { std::setlocale(LC_NUMERIC, "C"); }

void LoadStartupData() {
    SetDefaultSettings(g_settings);
    ReadSettings();
    ReadTotalShots();
}

}  // namespace qorw
