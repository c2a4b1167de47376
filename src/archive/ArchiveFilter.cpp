#include "archive/ArchiveFilter.h"

#include <array>

#include "config/TextFile.h"

namespace qorw {

ArchiveFilter ArchiveFilter::ByCode(int32_t code) { return {"Code = ?", {int64_t(code)}}; }

namespace {

// Code point of each Windows-1251 byte 0x80..0xFF, taken from the one decoder we have.
const std::array<uint32_t, 128>& Cp1251CodePoints() {
    static const std::array<uint32_t, 128> table = [] {
        std::array<uint32_t, 128> t{};
        for (int b = 0x80; b < 0x100; ++b) {
            const std::string u = Cp1251ToUtf8(std::string(1, char(b)));
            uint32_t cp = static_cast<unsigned char>(u[0]) & (u.size() == 2 ? 0x1F : 0x0F);
            for (size_t k = 1; k < u.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(u[k]) & 0x3F);
            t[b - 0x80] = cp;
        }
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
    for (size_t i = 0; i < utf8.size();) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            out += char(c);
            ++i;
            continue;
        }
        const int len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
        uint32_t cp = c & (len == 2 ? 0x1F : len == 3 ? 0x0F : 0x07);
        for (int k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        i += size_t(len);
        const std::array<uint32_t, 128>& table = Cp1251CodePoints();
        size_t b = 0;
        while (b < table.size() && (table[b] != cp || cp == 0xFFFD)) ++b;
        if (b == table.size()) return false;
        out += char(0x80 + b);
    }
    return true;
}

ArchiveFilter BuildSearchFilter(const ArchiveSearch& s) {
    ArchiveFilter f;
    AddCondition(f, "Name1", s.name);
    AddCondition(f, "Group1", s.group);
    AddCondition(f, "Mark", s.mark);
    AddCondition(f, "Comment", s.comment);
    if (!s.date.empty()) {
        if (!f.condition.empty()) f.condition += " AND ";
        f.condition += "(\"DateTime\" LIKE '%' || ? || '%')";
        f.values.push_back(s.date);
    }
    return f;
}

}  // namespace qorw
