#include "config/SoundList.h"

#include "config/ProgramFolder.h"

namespace qorw {

std::vector<std::string> g_soundList;

void BuildSoundList() {
    g_soundList.clear();
    for (std::string name : ListFiles(ProgramPath("Sounds"), ".wav")) {
        if (g_soundList.size() >= kMaxSoundNames) break;
        if (name.size() > 4) name.resize(name.size() - 4);
        g_soundList.push_back(name);
    }
}

}  // namespace qorw
