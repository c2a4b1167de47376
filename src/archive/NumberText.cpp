#include "archive/NumberText.h"

#include <charconv>
#include <climits>

namespace qorw {

namespace {
size_t SkipBlanks(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    return i;
}

// from_chars takes no '+'; the C formats do.
template <typename T>
std::optional<T> Scan(std::string_view text, size_t* used) {
    size_t i = SkipBlanks(text);
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) return std::nullopt;
    T value{};
    const auto [end, ec] = std::from_chars(text.data() + i, text.data() + text.size(), value);
    if (ec != std::errc()) return std::nullopt;
    if (used) *used = size_t(end - text.data());
    return negative ? -value : value;
}
}  // namespace

std::optional<double> ScanDouble(std::string_view text, size_t* used) { return Scan<double>(text, used); }
std::optional<long long> ScanInteger(std::string_view text, size_t* used) { return Scan<long long>(text, used); }

int TextToInt(std::string_view text) {
    const std::optional<long long> v = ScanInteger(text);
    if (!v || *v < INT_MIN || *v > INT_MAX) return 0;
    return int(*v);
}

int64_t TextToInt64(std::string_view text) { return ScanInteger(text).value_or(0); }

double TextToDouble(std::string_view text) { return ScanDouble(text).value_or(0.0); }

}  // namespace qorw
