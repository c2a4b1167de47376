#pragma once
// Number reading for archive texts, independent of the process locale: leading blanks are
// skipped and reading stops at the first character that does not belong to the number.
#include <cstdint>
#include <optional>
#include <string_view>

namespace qorw {

// The number at the start of text (after blanks), and how many characters it took.
std::optional<double> ScanDouble(std::string_view text, size_t* used = nullptr);
std::optional<long long> ScanInteger(std::string_view text, size_t* used = nullptr);

// Like atoi/atof: 0 when the text does not start with a number.
int TextToInt(std::string_view text);
// Like atoll: 0 when the text does not start with a number that fits 64 bits.
int64_t TextToInt64(std::string_view text);
double TextToDouble(std::string_view text);

}  // namespace qorw
