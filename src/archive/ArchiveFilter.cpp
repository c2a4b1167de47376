#include "archive/ArchiveFilter.h"

#include <array>

#include "config/TextFile.h"
#include "xls/Utf16.h"

namespace qorw {

// The name quoted: a server folds unquoted names to lower case.
ArchiveFilter ArchiveFilter::ByCode(int64_t code) { return {"\"Code\" = ?", {code}}; }

namespace {

// Code point of each Windows-1251 byte 0x80..0xFF, taken from the one decoder we have.
const std::array<uint32_t, 128>& Cp1251CodePoints() {
    static const std::array<uint32_t, 128> table = [] {
        std::array<uint32_t, 128> t{};
        for (int b = 0x80; b < 0x100; ++b) t[size_t(b - 0x80)] = xls::Utf8ToUtf16(Cp1251ToUtf8(std::string(1, char(b))))[0];
        return t;
    }();
    return table;
}

void AddCondition(ArchiveFilter& f, const char* column, const std::string& text) {
    if (text.empty()) return;
    if (!f.condition.empty()) f.condition += " AND ";
    std::string legacy;
    if (Utf8ToCp1251(text, legacy) && legacy != text) {
        f.condition += std::string("(\"") + column + "\" = ? OR \"" + column + "\" = ?)";
        f.values.push_back(text);
        f.values.push_back(legacy);
    } else {
        f.condition += std::string("(\"") + column + "\" = ?)";
        f.values.push_back(text);
    }
}

}  // namespace

bool Utf8ToCp1251(const std::string& utf8, std::string& out) {
    if (!IsValidUtf8(utf8)) return false;
    out.clear();
    const std::array<uint32_t, 128>& table = Cp1251CodePoints();
    for (char16_t c : xls::Utf8ToUtf16(utf8)) {
        if (c < 0x80) {
            out += char(c);
            continue;
        }
        size_t b = 0;
        while (b < table.size() && (table[b] != c || c == 0xFFFD)) ++b;
        if (b == table.size()) return false;
        out += char(0x80 + b);
    }
    return true;
}

ArchiveFilter ArchiveFilter::ByName(const std::string& name) {
    if (name.empty()) return {"(\"Name1\" = ? OR \"Name1\" IS NULL)", {std::string()}};
    ArchiveFilter f;
    AddCondition(f, "Name1", name);
    return f;
}

ArchiveFilter BuildSearchFilter(const ArchiveSearch& s) {
    ArchiveFilter f;
    AddCondition(f, "Name1", s.name);
    AddCondition(f, "Group1", s.group);
    AddCondition(f, "Mark", s.mark);
    AddCondition(f, "Comment", s.comment);
    if (!s.date.empty()) {
        if (!f.condition.empty()) f.condition += " AND ";
        // Any part of the date matches; what the user typed is matched as typed, so '%' and '_'
        // stand for themselves rather than for any text.
        f.condition += "(\"DateTime\" LIKE '%' || ? || '%' ESCAPE '\\')";
        std::string pattern;
        for (char c : s.date) {
            if (c == '%' || c == '_' || c == '\\') pattern += '\\';
            pattern += c;
        }
        f.values.push_back(pattern);
    }
    return f;
}

}  // namespace qorw
