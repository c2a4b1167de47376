/*
 * Bytes go to a temporary file created exclusively in the target's folder. Commit flushes it,
 * closes it, renames it over the target and syncs the folder; the destructor removes it if Commit
 * never succeeded. Fail records only the first errno, and after that Write and Commit return false
 * at once. The constructor first sweeps the folder of temporaries left by writers that no longer
 * run, which it finds by the name pattern that WriterOf parses.
 */
#include "platform/FileReplacement.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform/FilePath.h"

namespace qorw {

namespace {

constexpr std::string_view kSuffix = ".tmp";

std::string ReplacedFile(const std::string& path) {
    struct stat st{};
    // Only a path that is itself a symbolic link is resolved; if realpath fails, the path is kept
    // as given.
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    char resolved[PATH_MAX];
    return ::realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

// The rename is on the disk only once the folder is.
void SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// The process id in a temporary name ".NAME.PID-N.tmp", or 0 when the name is not one of ours.
pid_t WriterOf(std::string_view name) {
    if (name.size() < 2 || name[0] != '.' || name.size() <= kSuffix.size() ||
        name.substr(name.size() - kSuffix.size()) != kSuffix)
        return 0;
    // Example: ".log.1234-7.tmp" loses ".tmp", dash falls before 7, dot is the one before 1234,
    // the digits between them pass the check, and 1234 is returned.
    name.remove_suffix(kSuffix.size());
    const size_t dash = name.rfind('-');
    const size_t dot = name.rfind('.', dash);
    if (dash == std::string_view::npos || dot == std::string_view::npos || dot == 0 || dash == dot + 1 ||
        dash + 1 == name.size())
        return 0;
    for (size_t i = dot + 1; i < name.size(); ++i)
        if (i != dash && (name[i] < '0' || name[i] > '9')) return 0;
    // At most nine digits, so the number always fits in pid_t.
    if (dash - dot - 1 > 9) return 0;
    return pid_t(std::atol(std::string(name.substr(dot + 1, dash - dot - 1)).c_str()));
}

}  // namespace

std::string FileErrorText(int error) {
    switch (error) {
        case ENOENT: return "файл не найден";
        case EACCES:
        case EPERM: return "нет доступа";
        case EROFS: return "диск доступен только для чтения";
        case EBUSY: return "файл занят";
        case EISDIR: return "это папка, а не файл";
        case ENAMETOOLONG: return "слишком длинное имя";
        case ENOSPC: return "нет места на диске";
        case EDQUOT: return "превышена квота диска";
        case EFBIG: return "превышен допустимый размер файла";
        case EIO: return "ошибка ввода-вывода";
        default: return "ошибка файловой системы (код " + std::to_string(error) + ")";
    }
}

void RemoveStaleTemporaries(const std::string& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    const pid_t self = ::getpid();
    while (const dirent* entry = ::readdir(dir)) {
        const pid_t pid = WriterOf(entry->d_name);
        if (pid <= 0 || pid == self) continue;
        // kill with signal 0 only tests whether the process exists: EPERM means a live process of
        // another user, so only ESRCH marks the writer as gone.
        if (::kill(pid, 0) == 0 || errno != ESRCH) continue;  // alive, or not ours to tell
        const std::string path = folder + "/" + entry->d_name;
        struct stat st{};
        // lstat keeps links and folders with a matching name untouched.
        if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(path.c_str());
    }
    ::closedir(dir);
}

FileReplacement::FileReplacement(const std::string& path) : target_(ReplacedFile(path)) {
    const auto [folder, name] = SplitPath(target_);
    RemoveStaleTemporaries(folder);
    // A hidden name with a suffix no listing of the console matches ("*.exc", "*.grp", ...),
    // unique to this process and this write, so two writers of one file never share it.
    static std::atomic<unsigned> serial{0};
    for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
        temp_ = (folder == "/" ? "" : folder) + "/." + name + "." + std::to_string(::getpid()) + "-" +
                std::to_string(serial++) + ".tmp";
        fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        // EEXIST moves on to the next serial; any other error ends the attempts.
        if (fd_ < 0 && errno != EEXIST) break;
    }
    if (fd_ < 0) {
        Fail(errno ? errno : EEXIST);
        // Cleared so the destructor never unlinks a name this object did not create.
        temp_.clear();
        return;
    }
    struct stat old{};
    // The replacement takes the old file's permission bits; a file with no old version keeps 0666
    // less the umask.
    if (::stat(target_.c_str(), &old) == 0) ::fchmod(fd_, old.st_mode & 07777);
}

FileReplacement::~FileReplacement() {
    if (fd_ >= 0) ::close(fd_);
    if (!committed_ && !temp_.empty()) ::unlink(temp_.c_str());
}

bool FileReplacement::Fail(int error) {
    if (!error_) error_ = error;
    return false;
}

bool FileReplacement::Write(std::string_view bytes) {
    if (error_) return false;
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        // A write of zero bytes would make the loop repeat for ever, so it counts as EIO.
        if (n <= 0) return Fail(n < 0 ? errno : EIO);
        bytes.remove_prefix(size_t(n));
    }
    return true;
}

bool FileReplacement::Commit() {
    if (error_) return false;
    if (committed_) return true;
    if (::fsync(fd_) != 0) return Fail(errno);
    const int fd = fd_;
    // fd_ is cleared before close so the destructor never closes the descriptor a second time,
    // whether or not close succeeds.
    fd_ = -1;
    if (::close(fd) != 0) return Fail(errno);
    // The temporary sits in the target's folder, so the rename stays within one file system and
    // replaces the target in one step.
    if (::rename(temp_.c_str(), target_.c_str()) != 0) return Fail(errno);
    committed_ = true;
    SyncFolder(SplitPath(target_).folder);
    return true;
}

}  // namespace qorw
