#include "config/FileErrors.h"

#include <cerrno>
#include <cstdio>

#include "platform/MessageSink.h"

namespace qorw {

std::string FileErrorText(int error) {
    switch (error) {
        case ENOENT: return "файл не найден";
        case EACCES:
        case EPERM: return "нет доступа";
        case EROFS: return "диск доступен только для чтения";
        case EBUSY: return "файл занят";
        case EISDIR: return "это папка, а не файл";
        case ENAMETOOLONG: return "слишком длинное имя";
        default: return "ошибка файловой системы (код " + std::to_string(error) + ")";
    }
}

bool RemoveFileReporting(const std::string& path) {
    if (std::remove(path.c_str()) == 0) return true;
    const int error = errno;
    ShowMessage("Не удается удалить файл " + path + ":\n" + FileErrorText(error) + ".", kAppTitle, MsgIcon::Error);
    return false;
}

void ShowCannotWrite() { ShowMessage("Не удается записать файл!", kAppTitle, MsgIcon::Error); }

}  // namespace qorw
