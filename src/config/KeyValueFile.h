#pragma once
// The line-oriented key/value files of the console (settings, exercises, groups, ...).
// A line's first word is its key, matched exactly against a fixed table; the line is then
// scanned again whole with the format of that key: key word, separator word (any word, not
// checked), value. Unknown keys and values that do not scan are ignored line by line.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qorw {

struct KeyRule {
    const char* key;
    // Receives the whole line (no line end). Uses one of the Scan helpers below.
    std::function<void(const std::string& line)> apply;
};

// Reads the file (UTF-8, else Windows-1251), at most maxLines lines, and applies the rules.
// False when the file cannot be opened.
bool ReadKeyValueFile(const std::string& path, const std::vector<KeyRule>& rules, size_t maxLines = 1001);
void ApplyKeyValueLine(const std::string& line, const std::vector<KeyRule>& rules);

// The first blank-delimited word, as "%s" takes it.
std::string FirstWord(const std::string& line);

// "%s%s%i", "%s%s%u", "%s%s%lf": true and the value set when the number scans.
bool ScanInt(const std::string& line, int32_t& value);
bool ScanUnsigned(const std::string& line, uint32_t& value);
bool ScanDouble(const std::string& line, double& value);
// "%s%s%[^\n": everything after the separator word, less exactly one leading blank. False
// (value unchanged) when nothing follows the separator word.
bool ScanText(const std::string& line, std::string& value);

}  // namespace qorw
