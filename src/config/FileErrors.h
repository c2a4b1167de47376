#pragma once
// File operations the user asked for that failed, told in Russian.
#include <string>

namespace qorw {

// The reason for an errno value of a file operation ("нет доступа", ...).
std::string FileErrorText(int error);
// Removes path. On failure shows "Не удается удалить файл ..." with the reason (caption: the
// application title) and returns false.
bool RemoveFileReporting(const std::string& path);
// "Не удается записать файл!" (caption: the application title), for a save the user asked for.
void ShowCannotWrite();

}  // namespace qorw
