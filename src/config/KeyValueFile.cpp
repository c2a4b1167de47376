/*
 * Parses key/value lines with sscanf: FirstWord finds the key, ApplyKeyValueLine hands the whole
 * line to the first rule with that key, and the Scan helpers skip two words and read the value.
 * ReadKeyValueFile runs this over the split lines of a file.
 */
#include "config/KeyValueFile.h"

#include <cstdio>

#include "config/TextFile.h"

namespace qorw {

std::string FirstWord(const std::string& line) {
    // sscanf's %s: skip white space, then take everything up to the next white space.
    char dummy;
    int start = -1, end = -1;
    // For "  Key 5" start is 2 and end 5, giving "Key"; on a blank line %*s fails, end stays -1
    // and the result is empty.
    std::sscanf(line.c_str(), " %n%*s%n%c", &start, &end, &dummy);
    if (start < 0 || end < 0) return {};
    return line.substr(size_t(start), size_t(end - start));
}

void ApplyKeyValueLine(const std::string& line, const std::vector<KeyRule>& rules) {
    const std::string key = FirstWord(line);
    if (key.empty()) return;
    for (const KeyRule& rule : rules) {
        // Only the first rule with a matching key runs; a matching rule with no apply still ends
        // the search.
        if (key == rule.key) {
            if (rule.apply) rule.apply(line);
            return;
        }
    }
}

bool ReadKeyValueFile(const std::string& path, const std::vector<KeyRule>& rules, size_t maxLines) {
    std::optional<std::string> text = ReadTextFile(path);
    if (!text) return false;
    for (const std::string& line : SplitLines(*text, maxLines)) ApplyKeyValueLine(line, rules);
    return true;
}

bool ScanInt(const std::string& line, int32_t& value) {
    int v;
    if (std::sscanf(line.c_str(), "%*s%*s%i", &v) != 1) return false;
    value = v;
    return true;
}

bool ScanUnsigned(const std::string& line, uint32_t& value) {
    unsigned v;
    if (std::sscanf(line.c_str(), "%*s%*s%u", &v) != 1) return false;
    value = v;
    return true;
}

bool ScanDouble(const std::string& line, double& value) {
    double v;
    if (std::sscanf(line.c_str(), "%*s%*s%lf", &v) != 1) return false;
    value = v;
    return true;
}

bool ScanText(const std::string& line, std::string& value) {
    int pos = -1;
    // pos is set only when both words were read, so a line of fewer than two words leaves it at
    // -1.
    std::sscanf(line.c_str(), "%*s%*s%n", &pos);
    if (pos < 0 || size_t(pos) >= line.size()) return false;
    // %[^\n] stops at a line end; a NUL inside the line ends the C string as well.
    std::string rest = line.substr(size_t(pos));
    rest = rest.substr(0, rest.find('\0'));
    if (rest.empty()) return false;
    if (rest[0] == ' ') rest.erase(0, 1);
    value = rest;
    return true;
}

}  // namespace qorw
