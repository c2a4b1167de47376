#pragma once
// Shooter groups: one text file "<name>.grp" per group in the folder Groups of the program
// folder, one shooter name per line. The groups dialog and the record-and-print dialog list the
// groups and read and write the current group through these calls.
#include <string>
#include <vector>

namespace qorw {

constexpr size_t kMaxGroupNames = 100;  // groups listed, and shooters in a group

// The names of the groups, rebuilt by ListGroups.
extern std::vector<std::string> g_groupNames;

// The group read last: its shooters and the file they came from, which SaveGroup writes.
struct CurrentGroup {
    std::vector<std::string> names;
    std::string path;
    // Names the file held when it was read: more than names when it was cut at 100, and a save
    // then drops the rest.
    size_t namesInFile = 0;
};
extern CurrentGroup g_currentGroup;

// A group name must name one file inside Groups: not empty, no '/', not "." or "..".
bool IsValidGroupName(const std::string& name);
// The file of a group; empty for a name that cannot be one.
std::string GroupFilePath(const std::string& name);

// A group's name as the lists show it: a file name that is not UTF-8 came from an older
// installation and reads as Windows-1251. The file keeps its own bytes, which GroupFilePath
// takes.
std::string GroupShownName(const std::string& name);
// Group order: NameLess of the shown names.
bool GroupNameLess(const std::string& a, const std::string& b);
// The first 100 "*.grp" files of Groups in group order, without their extension, into
// g_groupNames.
void ListGroups();
// Reads a group file into g_currentGroup, one name per line (CR LF or LF; UTF-8, else
// Windows-1251), at most 100. 0 read, and path is the remembered one; 1 when it cannot be
// opened: the group is then empty and the remembered path stays.
int ReadGroup(const std::string& path);
// Makes `names` (at most 100 of them) the current group and writes them to its remembered file,
// one a line. 0 written, 1 not.
int SaveGroup(const std::vector<std::string>& names);

enum : int { kGroupCreated = 0, kGroupNotCreated = 1, kGroupExists = 2 };
// Creates the empty file of a new group, and the folder Groups when it is missing. A group of
// that name that exists already is kept as it is (kGroupExists).
int CreateGroup(const std::string& name);
// Removes the file of a group. True when it is gone.
bool DeleteGroup(const std::string& name);

}  // namespace qorw
