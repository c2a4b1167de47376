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
};
extern CurrentGroup g_currentGroup;

// A group name must name one file inside Groups: not empty, no '/', not "." or "..".
bool IsValidGroupName(const std::string& name);
// The file of a group; empty for a name that cannot be one.
std::string GroupFilePath(const std::string& name);

// The first 100 "*.grp" files of Groups by name, without their extension, into g_groupNames.
void ListGroups();
// Reads a group file into g_currentGroup, one name per line (CR LF or LF; UTF-8, else
// Windows-1251), at most 100. 0 read; 1 when it cannot be opened: the group is then empty and
// the remembered path stays.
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
