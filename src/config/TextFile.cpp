/*
 * Turns file bytes into UTF-8 text and back into files. DecodeText keeps bytes that are valid
 * UTF-8, dropping a byte-order mark, and reads anything else as Windows-1251. ReadTextFile is
 * ReadFileBytes followed by DecodeText. SplitLines cuts the result at CR, LF or CRLF.
 * WriteFileBytes hands the bytes to a FileReplacement and reports its error code.
 */
#include "config/TextFile.h"

#include "platform/FileReplacement.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace qorw {

bool IsValidUtf8(std::string_view s) {
    size_t i = 0;
    const size_t n = s.size();
    while (i < n) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        // Two bytes carry all of Cyrillic, the bulk of every text here: checked on their own.
        if (c >= 0xC2 && c <= 0xDF) {
            if (i + 1 >= n || (static_cast<unsigned char>(s[i + 1]) & 0xC0) != 0x80) return false;
            i += 2;
            continue;
        }
        int extra;
        uint32_t cp;
        // Among two-byte leads, only 0xC0 and 0xC1 reach this point. C1 81 gives cp 0x41, below
        // 0x80, and is rejected below as overlong. A lone continuation byte 0x80..0xBF, or a byte
        // 0xF8 and above, falls to the final else.
        if ((c & 0xE0) == 0xC0) {
            extra = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        // The lead at i needs `extra` bytes after it, so i + extra must still be inside the text.
        if (i + static_cast<size_t>(extra) >= n) return false;
        for (int k = 1; k <= extra; ++k) {
            const unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
        if ((extra == 1 && cp < 0x80) || (extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000) ||
            (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)
            return false;
        i += extra + 1;
    }
    return true;
}

namespace {
// Unicode code points of Windows-1251 bytes 0x80..0xBF; 0xC0..0xFF are U+0410..U+044F.
constexpr uint16_t kCp1251High[64] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039,
    0x040A, 0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0xFFFD, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408,
    0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB,
    0x0458, 0x0405, 0x0455, 0x0457};

// Three bytes are the most written, and every value AppendCp1251 passes is below 0x10000. For
// example, 0x0410 gives D0 90.
void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

void AppendCp1251(std::string& out, std::string_view bytes) {
    // Only a hint: ASCII takes one byte, and other values take two or three.
    out.reserve(out.size() + bytes.size() * 2);
    for (char ch : bytes) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c < 0x80) out += ch;
        else if (c >= 0xC0) AppendUtf8(out, 0x0410 + (c - 0xC0));
        else AppendUtf8(out, kCp1251High[c - 0x80]);
    }
}
}  // namespace

std::string Cp1251ToUtf8(std::string_view bytes) {
    std::string out;
    AppendCp1251(out, bytes);
    return out;
}

void DecodeText(std::string_view bytes, std::string& out) {
    if (IsValidUtf8(bytes)) {
        // The mark's bytes are valid UTF-8 themselves, so a UTF-8 file with a mark always takes
        // this path. A Windows-1251 text never has them stripped.
        if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
        out.assign(bytes.data(), bytes.size());
        return;
    }
    // Clears first because this overload reuses the caller's string, which may hold earlier text.
    out.clear();
    AppendCp1251(out, bytes);
}

std::string DecodeText(std::string_view bytes) {
    std::string out;
    DecodeText(bytes, out);
    return out;
}

std::optional<std::string> ReadFileBytes(const std::string& path) {
    // A folder opens like a file here but cannot be read: that is a file that cannot be opened.
    // A device or a pipe named in place of a file would never end, or wait for a writer.
    struct stat st{};
    // A path that does not exist fails stat and then fails fopen just below, which gives the same
    // nullopt.
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return std::nullopt;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return std::nullopt;
    std::string bytes;
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
    const bool failed = std::ferror(f);
    std::fclose(f);
    if (failed) return std::nullopt;
    return bytes;
}

std::optional<std::string> ReadTextFile(const std::string& path) {
    std::optional<std::string> bytes = ReadFileBytes(path);
    if (!bytes) return std::nullopt;
    return DecodeText(*bytes);
}

// maxLines 0 means no limit. A non-null total keeps the loop running past the limit so that every
// line is counted. For example, "a\r\nb\nc" with maxLines 2 gives {"a","b"} and total 3. A final
// newline starts no extra line, and empty text gives none.
std::vector<std::string> SplitLines(const std::string& text, size_t maxLines, size_t* total) {
    std::vector<std::string> lines;
    size_t count = 0;
    size_t start = 0;
    while (start < text.size() && (maxLines == 0 || count < maxLines || total)) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) end = text.size();
        // Past the limit the lines are only counted.
        if (maxLines == 0 || count < maxLines) lines.emplace_back(text, start, end - start);
        ++count;
        // A lone CR counts as a line end just as LF does. At the end of the text the compare sees
        // an empty tail, so start moves one past the size and the loop stops.
        start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    if (total) *total = count;
    return lines;
}

bool WriteFileBytes(const std::string& path, const std::string& bytes, int* error) {
    int failure = 0;
    {
        FileReplacement file(path);
        // Commit is tried only after a successful Write. Either failure takes the object's own
        // error code.
        if (!file.Write(bytes) || !file.Commit()) failure = file.Error();
    }
    // Set once the temporary file is gone: its removal may change errno.
    if (error) *error = failure;
    // Set as well, so a caller that passes no error pointer can still read the cause from errno.
    if (failure) errno = failure;
    return failure == 0;
}

}  // namespace qorw
