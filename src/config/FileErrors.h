#pragma once
// File operations the user asked for that failed, told in Russian.
#include <string>

#include "platform/FileReplacement.h"  // FileErrorText

namespace qorw {

// Why a document the user named (a workbook, a PDF) may not go to path: "" for a new name or a
// regular file. A link, a pipe, a device or a folder is never replaced by a plain file, nor the
// archive of the program folder, whichever name leads to it, nor the journal files beside it.
std::string UnfitTargetReason(const std::string& path);
// Removes path. On failure shows "Не удается удалить файл ..." with the reason (caption: the
// application title) and returns false.
bool RemoveFileReporting(const std::string& path);
// "Не удается записать файл!" (caption: the application title), for a save the user asked for.
void ShowCannotWrite();

}  // namespace qorw
