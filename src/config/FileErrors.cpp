#include "config/FileErrors.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

#include "config/ProgramFolder.h"
#include "platform/MessageSink.h"

namespace qorw {

std::string UnfitTargetReason(const std::string& path) {
    struct stat st{};
    if (::lstat(path.c_str(), &st) != 0) return {};  // a new name
    if (S_ISDIR(st.st_mode)) return FileErrorText(EISDIR);
    if (!S_ISREG(st.st_mode)) return "это не обычный файл";
    struct stat guarded{};
    if (::stat(ArchivePath().c_str(), &guarded) == 0 && guarded.st_dev == st.st_dev &&
        guarded.st_ino == st.st_ino)
        return "это файл архива";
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
