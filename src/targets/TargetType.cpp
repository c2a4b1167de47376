/*
 * Builds the process-wide list of target types: the five built-in names at indices 0 to 4, then
 * the names of the loadable bitmap files in the Targets folder. Lookups by type index into this
 * list and return an empty string outside it. ShotRadiusOf gives each type's shot radius.
 */
#include "targets/TargetType.h"

#include "config/ProgramFolder.h"
#include "targets/BmpCheck.h"

namespace qorw {

std::vector<std::string> g_targetTypes;

const std::vector<std::string>& BuiltInTargetNames() {
    static const std::vector<std::string> names = {
        "eTargetUnused",
        "Мишень № 4Ф (грудная фигура)",
        "Мишень № 4С (спортивная)",
        "Мишень № 8 (крупный масштаб)",
        "Мишень № 8",
    };
    return names;
}

std::vector<std::string> FindPictureTargets(const std::string& folder) {
    std::vector<std::string> names;
    for (const std::string& file : ListFiles(folder, ".bmp")) {
        // A name of four characters or fewer would leave nothing once the extension is removed.
        if (file.size() <= 4) continue;
        if (!IsLoadableBmp(folder + file)) continue;
        names.push_back(file.substr(0, file.size() - 4));
    }
    return names;
}

void BuildTargetTypeList() {
    // Assigning rather than appending means a second build does not duplicate the entries.
    g_targetTypes = BuiltInTargetNames();
    for (std::string& name : FindPictureTargets(ProgramPath("Targets") + "/")) g_targetTypes.push_back(std::move(name));
}

std::string TargetTypeName(TargetType type) {
    if (type < 0 || size_t(type) >= g_targetTypes.size()) return {};
    return g_targetTypes[size_t(type)];
}

std::string PictureTargetPath(TargetType type) {
    // Indices below kFirstPictureTarget are built-in faces and have no file.
    if (type < kFirstPictureTarget || size_t(type) >= g_targetTypes.size()) return {};
    return ProgramPath("Targets/" + g_targetTypes[size_t(type)] + ".bmp");
}

// Uses the same radius of 10 that DrawTargetNo8 sets.
double ShotRadiusOf(TargetType type) { return type == kTargetNo8Large || type == kTargetNo8 ? 10.0 : 2.5; }

}  // namespace qorw
