#pragma once
// The lifetime count of shots and its small scrambled file "Qor.tsh" in the program folder.
#include <array>
#include <atomic>
#include <cstdint>
#include <optional>
#include <string>

namespace qorw {

// Raised by the shooter threads (atomically) and by zeroing; written when an exercise closes.
extern std::atomic<int32_t> g_totalShots;

// 0 when read, 1 when the file could not be opened or is shorter than 25 bytes (then 0 shots).
int ReadTotalShots();
// 0 when written, 1 when the file could not be created (the count stays in memory; the reason,
// an errno value, goes to *error when asked: errno itself is not kept past the unlocking). What
// this console counted since it last read or wrote the file is added to the count the file holds
// now, so consoles sharing a program folder never write back each other's older counts.
int WriteTotalShots(int* error = nullptr);

constexpr size_t kTotalShotsFileSize = 25;
std::array<uint8_t, kTotalShotsFileSize> EncodeTotalShots(int32_t count);
// Nothing when the block is shorter than the file's 25 bytes.
std::optional<int32_t> DecodeTotalShots(const std::string& bytes);

int ReadTotalShotsFile(const std::string& path, std::atomic<int32_t>& counter);
int WriteTotalShotsFile(const std::string& path, int32_t count, int* error = nullptr);

}  // namespace qorw
