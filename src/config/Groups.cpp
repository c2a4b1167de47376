/*
 * Holds the group files of the Groups folder and the one group last read, in two globals:
 * ListGroups fills g_groupNames, ReadGroup fills g_currentGroup and remembers its path, and
 * SaveGroup writes back only to that remembered path, so a group must be read before it can be
 * saved. Every path goes through IsValidGroupName first, and a bad name yields an empty path, not
 * one outside Groups.
 */
#include "config/Groups.h"

#include <algorithm>
#include <filesystem>

#include "config/ProgramFolder.h"
#include "config/TextFile.h"

namespace fs = std::filesystem;

namespace qorw {

std::vector<std::string> g_groupNames;
CurrentGroup g_currentGroup;

namespace {
const char* const kGroupExtension = ".grp";
}

bool IsValidGroupName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (char c : name)
        if (c == '/' || c == '\0') return false;
    return true;
}

std::string GroupFilePath(const std::string& name) {
    if (!IsValidGroupName(name)) return {};
    return ProgramPath("Groups/" + name + kGroupExtension);
}

std::string GroupShownName(const std::string& name) { return DecodeText(name); }

bool GroupNameLess(const std::string& a, const std::string& b) {
    return NameLess(GroupShownName(a), GroupShownName(b));
}

void ListGroups() {
    g_groupNames.clear();
    for (const std::string& file : ListFiles(ProgramPath("Groups"), kGroupExtension)) {
        // A file called just ".grp" names no group.
        if (file.size() > 4) g_groupNames.push_back(file.substr(0, file.size() - 4));
    }
    std::sort(g_groupNames.begin(), g_groupNames.end(), GroupNameLess);
    // Sorting before the cut keeps the first 100 in shown-name order, not in the order the folder
    // listed them.
    if (g_groupNames.size() > kMaxGroupNames) g_groupNames.resize(kMaxGroupNames);
}

int ReadGroup(const std::string& path) {
    g_currentGroup.names.clear();
    g_currentGroup.namesInFile = 0;
    // An empty path, as GroupFilePath gives for a bad name, is treated like a file that cannot be
    // opened.
    const std::optional<std::string> text = path.empty() ? std::nullopt : ReadTextFile(path);
    if (!text) return 1;
    g_currentGroup.path = path;
    // A line is one name, however long: a long name is never split into two. The names past the
    // hundred are only counted.
    g_currentGroup.names = SplitLines(*text, kMaxGroupNames, &g_currentGroup.namesInFile);
    return 0;
}

int SaveGroup(const std::vector<std::string>& names) {
    if (g_currentGroup.path.empty()) return 1;
    // Names past the hundredth are dropped before writing, so the file and g_currentGroup.names
    // stay in step.
    std::vector<std::string> kept(names.begin(), names.begin() + std::min(names.size(), kMaxGroupNames));
    std::string bytes;
    for (std::string& name : kept) {
        // A line end inside a name would make two shooters of it.
        for (char& c : name)
            if (c == '\n' || c == '\r') c = ' ';
        bytes += name + "\n";
    }
    if (!WriteFileBytes(g_currentGroup.path, bytes)) return 1;
    // The current group changes only after the write succeeded; on failure it keeps what it held.
    g_currentGroup.names = std::move(kept);
    g_currentGroup.namesInFile = g_currentGroup.names.size();
    return 0;
}

int CreateGroup(const std::string& name) {
    if (!IsValidGroupName(name)) return kGroupNotCreated;
    std::error_code ec;
    fs::create_directories(ProgramPath("Groups"), ec);
    const std::string path = GroupFilePath(name);
    // An existing file returns before any write, so its shooters are not truncated.
    if (fs::exists(path, ec)) return kGroupExists;
    return WriteFileBytes(path, {}) ? kGroupCreated : kGroupNotCreated;
}

bool DeleteGroup(const std::string& name) {
    const std::string path = GroupFilePath(name);
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(path, ec) && fs::remove(path, ec);
}

}  // namespace qorw
