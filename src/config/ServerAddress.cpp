#include "config/ServerAddress.h"

#include <libpq-fe.h>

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
}  // namespace

std::string WithoutPassword(const std::string& conninfo) {
    PQconninfoOption* options = PQconninfoParse(conninfo.c_str(), nullptr);
    if (!options) return conninfo;  // not an address at all: nothing in it can be taken apart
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
