/*
 * Fills the global sound-name list from "Sounds" through ListNames.
 */
#include "config/SoundList.h"

#include "config/ProgramFolder.h"

namespace qorw {

std::vector<std::string> g_soundList;

void BuildSoundList() {
    g_soundList = ListNames(ProgramPath("Sounds"), ".wav", kMaxSoundNames);
}

}  // namespace qorw
