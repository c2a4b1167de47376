#pragma once
// Target types: an index into the list built at start-up. Entry 0 marks an unused position,
// 1..4 are the built-in faces, 5 and up the pictures found in the Targets folder.
#include <string>
#include <vector>

namespace qorw {

using TargetType = int;

constexpr TargetType kTargetUnused = 0;
constexpr TargetType kTargetChest = 1;     // chest figure
constexpr TargetType kTargetSport = 2;     // sport target, 10 rings
constexpr TargetType kTargetNo8Large = 3;  // target No. 8 at zoom 1.0
constexpr TargetType kTargetNo8 = 4;       // target No. 8 at zoom 0.5
constexpr TargetType kFirstPictureTarget = 5;

// Names of the entries 0..4.
const std::vector<std::string>& BuiltInTargetNames();

// The list names of the picture targets in folder: every "*.bmp" (extension in any case) whose
// name is longer than four characters and that loads as a bitmap, less its last four characters.
std::vector<std::string> FindPictureTargets(const std::string& folder);

// The process-wide list. Built on the GUI thread at start-up, read by everyone afterwards.
extern std::vector<std::string> g_targetTypes;
// Built-in entries, then the pictures of "Targets" in the program folder.
void BuildTargetTypeList();
// The list name of a type; empty for an index outside the list.
std::string TargetTypeName(TargetType type);
// The picture file of a picture type in the program folder; empty for any other type.
std::string PictureTargetPath(TargetType type);

// Radius of the shot hole in target units for a type.
double ShotRadiusOf(TargetType type);

}  // namespace qorw
