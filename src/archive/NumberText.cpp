#include "archive/NumberText.h"

#include <charconv>
#include <climits>
#include <cstdint>
#include <type_traits>

namespace qorw {

namespace {
size_t SkipBlanks(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    return i;
}

// The plain decimals the archive writes ("-40.00", "9.5", "120"): up to 15 digits fit a double's
// mantissa exactly, and dividing by an exact power of ten then rounds once, correctly, so the
// value is the one from_chars gives. Anything else (an exponent, more digits) is left to it.
bool ScanPlainDecimal(const char* first, const char* last, double& value, const char*& end) {
    static constexpr double kPowers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const char* p = first;
    uint64_t mantissa = 0;
    int digits = 0, fraction = 0;
    for (; p < last && *p >= '0' && *p <= '9'; ++p, ++digits) mantissa = mantissa * 10 + uint64_t(*p - '0');
    if (digits == 0) return false;
    if (p < last && *p == '.') {
        ++p;
        for (; p < last && *p >= '0' && *p <= '9'; ++p, ++digits, ++fraction) mantissa = mantissa * 10 + uint64_t(*p - '0');
        if (fraction == 0) return false;  // "5." is left to from_chars, whichever way it reads it
    }
    if (digits > 15 || (p < last && (*p == 'e' || *p == 'E'))) return false;
    value = double(mantissa) / kPowers[fraction];
    end = p;
    return true;
}

// from_chars takes no '+'; the C formats do.
template <typename T>
bool Scan(std::string_view text, T& result, size_t& used) {
    size_t i = SkipBlanks(text);
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) return false;
    T value{};
    const char* first = text.data() + i;
    const char* last = text.data() + text.size();
    const char* end = nullptr;
    if constexpr (std::is_same_v<T, double>) {
        if (!ScanPlainDecimal(first, last, value, end)) end = nullptr;
    }
    if (!end) {
        const std::from_chars_result r = std::from_chars(first, last, value);
        if (r.ec != std::errc()) return false;
        end = r.ptr;
    }
    used = size_t(end - text.data());
    result = negative ? -value : value;
    return true;
}
}  // namespace

bool ScanNumber(std::string_view text, double& value, size_t& used) { return Scan(text, value, used); }
bool ScanNumber(std::string_view text, long long& value, size_t& used) { return Scan(text, value, used); }

int TextToInt(std::string_view text) {
    const std::optional<long long> v = ScanInteger(text);
    if (!v || *v < INT_MIN || *v > INT_MAX) return 0;
    return int(*v);
}

int64_t TextToInt64(std::string_view text) { return ScanInteger(text).value_or(0); }

double TextToDouble(std::string_view text) { return ScanDouble(text).value_or(0.0); }

}  // namespace qorw
