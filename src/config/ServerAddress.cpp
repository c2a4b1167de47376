#include "config/ServerAddress.h"

#include <libpq-fe.h>

#include <algorithm>
#include <cctype>
#include <string_view>

namespace qorw {

namespace {
// A value in the keyword=value form: quoted, with quotes and backslashes escaped.
std::string Quoted(const char* value) {
    std::string out = "'";
    for (const char* p = value; *p; ++p) {
        if (*p == '\'' || *p == '\\') out += '\\';
        out += *p;
    }
    return out + "'";
}

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// A malformed address may spell the key wrongly too ("PASSWORD", "passwd"): anything that looks
// like a password goes.
bool LooksLikePassword(std::string_view key) { return Lower(key).find("pass") != std::string::npos; }

bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

bool StartsWithUriPrefix(std::string_view text) {
    const std::string lower = Lower(text.substr(0, 13));
    return lower.rfind("postgresql://", 0) == 0 || lower.rfind("postgres://", 0) == 0;
}

// A URI query key with its %XX escapes undone; false when an escape is broken.
bool DecodePercent(std::string_view text, std::string& out) {
    out.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        if (i + 2 >= text.size() || !std::isxdigit(static_cast<unsigned char>(text[i + 1])) ||
            !std::isxdigit(static_cast<unsigned char>(text[i + 2])))
            return false;
        out += char(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
        i += 2;
    }
    return true;
}

// keyword=value pairs that libpq refused: every pair is walked the way libpq walks it (values
// quoted or not, backslash escapes) and the password pairs are dropped; the rest stays as typed.
// A bare word that may be part of a password ("password secret", "user:pw@host") leaves nothing
// that can be trusted: "".
std::string ScrubKeywordValue(const std::string& text) {
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        if (IsSpace(text[i])) {
            out += text[i++];
            continue;
        }
        const size_t start = i;
        while (i < text.size() && !IsSpace(text[i]) && text[i] != '=') ++i;
        const std::string_view key(text.data() + start, i - start);
        if (key.find('@') != std::string_view::npos) return "";  // "user:pw@host" typed here
        size_t j = i;
        while (j < text.size() && IsSpace(text[j])) ++j;
        if (j >= text.size() || text[j] != '=') {
            if (LooksLikePassword(key)) return "";
            out += key;
            continue;
        }
        i = j + 1;
        while (i < text.size() && IsSpace(text[i])) ++i;
        const bool quoted = i < text.size() && text[i] == '\'';
        if (quoted) ++i;
        for (; i < text.size(); ++i) {
            if (text[i] == '\\') {
                ++i;
                continue;
            }
            if (quoted ? text[i] == '\'' : IsSpace(text[i])) break;
        }
        if (quoted && i < text.size()) ++i;  // the closing quote; an unclosed one runs to the end
        i = std::min(i, text.size());
        if (!LooksLikePassword(key))
            out.append(text, start, i - start);
        else
            while (!out.empty() && IsSpace(out.back())) out.pop_back();  // and the space before it
    }
    return out;
}

// A URI that libpq refused: the password of "user:password@host" and any password parameter of
// the query go. The user part ends at the last '@' before the query, since a password typed
// without escapes may hold '@'; when it holds '/' as well, where the host starts is a guess: "".
std::string ScrubUri(const std::string& text) {
    const size_t prefixEnd = text.find("://") + 3;
    const size_t queryStart = std::min(text.find('?', prefixEnd), text.size());
    std::string out = text.substr(0, prefixEnd);
    const size_t at = text.rfind('@', queryStart - 1);
    size_t hostStart = prefixEnd;
    if (at != std::string::npos && at >= prefixEnd) {
        const std::string_view user(text.data() + prefixEnd, at - prefixEnd);
        const size_t colon = user.find(':');
        if (colon != std::string_view::npos && user.find('/') != std::string_view::npos) return "";
        out += user.substr(0, colon);
        hostStart = at;
    }
    out.append(text, hostStart, queryStart - hostStart);
    if (queryStart == text.size()) return out;
    // The parameters between '&'s: a password's key may be spelt with %XX escapes, and a key whose
    // escapes are broken cannot be read, so it goes too.
    std::string kept;
    size_t p = queryStart + 1;
    while (p <= text.size()) {
        const size_t end = std::min(text.find('&', p), text.size());
        const std::string_view param(text.data() + p, end - p);
        const std::string_view key = param.substr(0, param.find('='));
        std::string decoded;
        const bool isPassword = LooksLikePassword(key) || !DecodePercent(key, decoded) || LooksLikePassword(decoded);
        if (!isPassword && !param.empty()) {
            kept += kept.empty() ? "?" : "&";
            kept += param;
        }
        p = end + 1;
    }
    return out + kept;
}

// What is left of an address libpq cannot parse once its password is taken out, or "" when the
// password's extent cannot be told.
std::string ScrubMalformed(const std::string& text) {
    size_t first = 0;
    while (first < text.size() && IsSpace(text[first])) ++first;
    const std::string_view rest(text.data() + first, text.size() - first);
    std::string out = StartsWithUriPrefix(rest) ? ScrubUri(std::string(rest)) : ScrubKeywordValue(text);
    // A dropped pair leaves its spaces behind.
    while (!out.empty() && IsSpace(out.back())) out.pop_back();
    size_t lead = 0;
    while (lead < out.size() && IsSpace(out[lead])) ++lead;
    return out.substr(lead);
}
}  // namespace

std::string WithoutPassword(const std::string& conninfo) {
    PQconninfoOption* options = PQconninfoParse(conninfo.c_str(), nullptr);
    // libpq refused it, yet it may still hold a password the settings file must not keep.
    if (!options) return ScrubMalformed(conninfo);
    bool hadPassword = false;
    std::string rebuilt;
    for (const PQconninfoOption* o = options; o->keyword; ++o) {
        if (!o->val) continue;
        if (std::string(o->keyword) == "password") {
            hadPassword = true;
            continue;
        }
        if (!rebuilt.empty()) rebuilt += ' ';
        rebuilt += std::string(o->keyword) + "=" + Quoted(o->val);
    }
    PQconninfoFree(options);
    // The address the user typed stays readable unless it must change.
    return hadPassword ? rebuilt : conninfo;
}

}  // namespace qorw
