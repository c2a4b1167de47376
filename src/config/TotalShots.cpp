#include "config/TotalShots.h"

#include <cstdio>
#include <cstdlib>

#include "config/ProgramFolder.h"
#include "config/TextFile.h"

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

int WriteTotalShotsFile(const std::string& path, int32_t count) {
    const auto block = EncodeTotalShots(count);
    return WriteFileBytes(path, std::string(block.begin(), block.end())) ? 0 : 1;
}

int ReadTotalShots() { return ReadTotalShotsFile(ProgramPath(kFileName), g_totalShots); }

int WriteTotalShots() { return WriteTotalShotsFile(ProgramPath(kFileName), g_totalShots.load()); }

}  // namespace qorw
