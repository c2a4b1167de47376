#pragma once
// Number reading for archive texts, independent of the process locale: leading blanks are
// skipped and reading stops at the first character that does not belong to the number.
#include <cstdint>
#include <optional>
#include <string_view>

namespace qorw {

// The number at the start of text (after blanks) into value, and how many characters it took
// into used; false (both untouched) when there is none.
bool ScanNumber(std::string_view text, double& value, size_t& used);
bool ScanNumber(std::string_view text, long long& value, size_t& used);

// The same as an optional. Inline: an optional handed back from a call goes through memory in
// a way that stalls the processor, and a shot list reads thousands of numbers.
inline std::optional<double> ScanDouble(std::string_view text, size_t* used = nullptr) {
    double value;
    size_t n;
    if (!ScanNumber(text, value, n)) return std::nullopt;
    if (used) *used = n;
    return value;
}
inline std::optional<long long> ScanInteger(std::string_view text, size_t* used = nullptr) {
    long long value;
    size_t n;
    if (!ScanNumber(text, value, n)) return std::nullopt;
    if (used) *used = n;
    return value;
}

// Like atoi/atof: 0 when the text does not start with a number.
int TextToInt(std::string_view text);
// Like atoll: 0 when the text does not start with a number that fits 64 bits.
int64_t TextToInt64(std::string_view text);
double TextToDouble(std::string_view text);

}  // namespace qorw
