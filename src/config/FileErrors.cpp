#include "config/FileErrors.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

#include "config/ProgramFolder.h"
#include "platform/FilePath.h"
#include "platform/MessageSink.h"

namespace qorw {

namespace {
bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// The archive or one of the files SQLite keeps beside it while it writes: a document in place of
// a journal would be taken for one at the next opening and could roll the archive back.
bool NamesTheArchive(const std::string& path, const struct stat* target) {
    const std::string archive = ArchivePath();
    struct stat file{};
    if (target && ::stat(archive.c_str(), &file) == 0 && SameFile(file, *target)) return true;
    const auto [folder, name] = SplitPath(path);
    const auto [archiveFolder, archiveName] = SplitPath(archive);
    struct stat a{}, b{};
    if (::stat(folder.c_str(), &a) != 0 || ::stat(archiveFolder.c_str(), &b) != 0 || !SameFile(a, b)) return false;
    for (const char* side : {"", "-journal", "-wal", "-shm"})
        if (name == archiveName + side) return true;
    return false;
}
}  // namespace

std::string UnfitTargetReason(const std::string& path) {
    struct stat st{};
    const bool exists = ::lstat(path.c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode)) return FileErrorText(EISDIR);
    if (exists && !S_ISREG(st.st_mode)) return "это не обычный файл";
    if (NamesTheArchive(path, exists ? &st : nullptr)) return "это файл архива";
    return {};
}

bool RemoveFileReporting(const std::string& path) {
    if (std::remove(path.c_str()) == 0) return true;
    const int error = errno;
    ShowMessage("Не удается удалить файл " + path + ":\n" + FileErrorText(error) + ".", kAppTitle, MsgIcon::Error);
    return false;
}

void ShowCannotWrite() { ShowMessage("Не удается записать файл!", kAppTitle, MsgIcon::Error); }

}  // namespace qorw
