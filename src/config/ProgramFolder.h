#pragma once
// The program folder: where the console's own files live (settings, counter, zeroing files,
// Targets, Sounds, Exercises, Groups). Its text always ends in '/', and every data file is
// named by putting its name behind it.
#include <string>
#include <vector>

namespace qorw {

// The folder from the command line and environment: "--home DIR" wins, then QORW_HOME, then
// FolderForExecutable of the running executable's folder. Removes "--home DIR" from argv.
std::string FindProgramFolder(int& argc, char** argv);
// An installed program (its folder has a ../share/qorw beside it, and is not writable or holds
// no Targets folder of its own, as /usr/bin) keeps one program folder per user, UserDataFolder(),
// filled from the shared folder; anything else (a build tree) uses its own folder.
std::string FolderForExecutable(const std::string& executableFolder);
// "<dir>/../share/qorw/" of an executable's folder, "" when there is none.
std::string SharedDataFolder(const std::string& executableFolder);
// $XDG_DATA_HOME/qorw/, else ~/.local/share/qorw/; "" without either.
std::string UserDataFolder();
// Makes folder and copies into it every file of shared that it lacks; a file already there is
// never overwritten. Returns how many files were copied.
int FillProgramFolder(const std::string& shared, const std::string& folder);
void SetProgramFolder(const std::string& folder);
const std::string& ProgramFolder();
// ProgramFolder() + relative, with the relative part resolved as below.
std::string ProgramPath(const std::string& relative);
// The results archive of the program folder, Qorw.db.
std::string ArchivePath();

// Resolves each component of a path below base: the exact name when it exists, else the first
// entry whose name matches ignoring case (ASCII and Cyrillic); a component that matches
// nothing is kept as written, so the result also names files about to be created.
std::string ResolveCaseInsensitive(const std::string& base, const std::string& relative);

// Names (not paths) of the regular files in folder whose extension is ext ignoring case
// (ext like ".wav"), sorted by name. A missing folder gives an empty list.
std::vector<std::string> ListFiles(const std::string& folder, const std::string& ext);
// The same files as names the lists offer: each less as many characters as ext has when it is
// longer than that, at most limit of them.
std::vector<std::string> ListNames(const std::string& folder, const std::string& ext, size_t limit);
// List order as a Russian reader expects: ignoring case and with "ё" among the "е" ("е" first
// when nothing else differs), then byte order; so "а" comes before "Б" and Latin before Cyrillic.
bool NameLess(const std::string& a, const std::string& b);

// Lower case of ASCII and Cyrillic letters in UTF-8 text; other bytes unchanged.
std::string FoldCase(const std::string& utf8);

}  // namespace qorw
