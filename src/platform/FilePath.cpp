/*
 * Splits at the last slash: "/x" gives "/" and "x", and "x" gives "." and "x".
 */
#include "platform/FilePath.h"

namespace qorw {

PathParts SplitPath(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return {".", path};
    return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

}  // namespace qorw
