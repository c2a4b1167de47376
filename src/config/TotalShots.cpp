#include "config/TotalShots.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "config/ProgramFolder.h"
#include "config/TextFile.h"
#include "platform/FilePath.h"

namespace qorw {

std::atomic<int32_t> g_totalShots{0};

namespace {
const char kFileName[] = "Qor.tsh";
constexpr size_t kDigitsAt = 8;
constexpr size_t kDigits = 10;
// Bytes outside the digits carry nothing; a fixed filler keeps the file the same every time.
constexpr char kFiller = '#';

uint8_t Scramble(uint8_t plain) { return uint8_t((plain ^ 0xF5) - 5); }
uint8_t Unscramble(uint8_t stored) { return uint8_t((stored + 5) ^ 0xF5); }
}  // namespace

std::array<uint8_t, kTotalShotsFileSize> EncodeTotalShots(int32_t count) {
    char plain[kTotalShotsFileSize + 1];
    for (size_t i = 0; i < kTotalShotsFileSize; ++i) plain[i] = kFiller;
    char digits[32];
    std::snprintf(digits, sizeof digits, "%10li", static_cast<long>(count));
    // "%10li" gives exactly ten characters for every 32-bit count (the widest, -2147483648, is 11;
    // its last ten are kept so the block never overflows).
    const size_t len = std::char_traits<char>::length(digits);
    const char* ten = digits + (len > kDigits ? len - kDigits : 0);
    for (size_t i = 0; i < kDigits; ++i) plain[kDigitsAt + i] = ten[i];
    std::array<uint8_t, kTotalShotsFileSize> out{};
    for (size_t i = 0; i < kTotalShotsFileSize; ++i) out[i] = Scramble(uint8_t(plain[i]));
    return out;
}

std::optional<int32_t> DecodeTotalShots(const std::string& bytes) {
    if (bytes.size() < kTotalShotsFileSize) return std::nullopt;
    char digits[kDigits + 1];
    for (size_t i = 0; i < kDigits; ++i) digits[i] = char(Unscramble(uint8_t(bytes[kDigitsAt + i])));
    digits[kDigits] = '\0';
    return int32_t(std::strtol(digits, nullptr, 10));
}

int ReadTotalShotsFile(const std::string& path, std::atomic<int32_t>& counter) {
    std::optional<std::string> bytes = ReadFileBytes(path);
    std::optional<int32_t> count = bytes ? DecodeTotalShots(*bytes) : std::nullopt;
    counter = count.value_or(0);
    return count ? 0 : 1;
}

int WriteTotalShotsFile(const std::string& path, int32_t count, int* error) {
    const auto block = EncodeTotalShots(count);
    return WriteFileBytes(path, std::string(block.begin(), block.end()), error) ? 0 : 1;
}

namespace {

// The count as the file held it when this console last read or wrote it. What the console adds
// is its count less this, so a second console on the same program folder keeps its shots too.
std::atomic<int32_t> g_countInFile{0};

// Two consoles adding to the file at once would each read it before the other wrote: the
// program folder is held for the read and the write (released by the system if the process
// dies). Without a lock the count is still written.
class FolderLock {
public:
    explicit FolderLock(const std::string& file) {
        fd_ = ::open(SplitPath(file).folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd_ >= 0)
            while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
            }
    }
    ~FolderLock() {
        if (fd_ >= 0) ::close(fd_);
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    int fd_ = -1;
};

// Counts wrap round as the 32-bit counter itself does.
int32_t Added(int32_t base, int32_t more) { return int32_t(uint32_t(base) + uint32_t(more)); }
int32_t Less(int32_t base, int32_t less) { return int32_t(uint32_t(base) - uint32_t(less)); }

}  // namespace

int ReadTotalShots() {
    const int status = ReadTotalShotsFile(ProgramPath(kFileName), g_totalShots);
    g_countInFile = g_totalShots.load();
    return status;
}

int WriteTotalShots(int* error) {
    const std::string path = ProgramPath(kFileName);
    FolderLock lock(path);
    const int32_t now = g_totalShots.load();
    const std::optional<std::string> bytes = ReadFileBytes(path);
    const std::optional<int32_t> inFile = bytes ? DecodeTotalShots(*bytes) : std::nullopt;
    // A file that went away (or was damaged) takes this console's count as it stands.
    const int32_t count = inFile ? Added(*inFile, Less(now, g_countInFile.load())) : now;
    if (WriteTotalShotsFile(path, count, error) != 0) return 1;
    // Shots taken while the file was written stay counted on top of the other consoles' ones.
    g_totalShots.fetch_add(Less(count, now));
    g_countInFile = count;
    return 0;
}

}  // namespace qorw
