#pragma once
// The names of the sounds in the program folder's "Sounds" (without their extension), offered
// by the exercise editor. Built once at start-up.
#include <string>
#include <vector>

namespace qorw {

constexpr size_t kMaxSoundNames = 100;

extern std::vector<std::string> g_soundList;

// Every "*.wav" of "Sounds" (any case of the extension), at most 100 names.
void BuildSoundList();

}  // namespace qorw
