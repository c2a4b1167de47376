#pragma once
// Replacing a file whole. The new bytes go to a hidden temporary file beside it, which is flushed
// to the disk and renamed over the old file only when every write and the close succeeded, so a
// kill, a full disk or a power loss leaves the old file or the new one, never a cut one.
#include <string>
#include <string_view>

namespace qorw {

class FileReplacement {
public:
    // Opens the temporary file. A symbolic link keeps pointing where it did: the file behind it
    // is replaced, not the link.
    explicit FileReplacement(const std::string& path);
    // Removes the temporary file unless it was committed.
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // False after any failure; the later calls then do nothing.
    bool Write(std::string_view bytes);
    // Flushes, closes and renames over the target. False when any step failed (the old file is
    // then untouched).
    bool Commit();
    // The errno value of the first failure, 0 while none.
    int Error() const { return error_; }

private:
    bool Fail(int error);

    std::string target_;
    std::string temp_;
    int fd_ = -1;
    int error_ = 0;
    bool committed_ = false;
};

// The reason for an errno value of a file operation, in Russian ("нет доступа", ...).
std::string FileErrorText(int error);

// Temporary files that writers killed before their rename left in folder (hidden names ending in
// ".PID-N.tmp" whose process is gone) are removed; a live writer's are kept.
void RemoveStaleTemporaries(const std::string& folder);

}  // namespace qorw
