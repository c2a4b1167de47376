#pragma once
// Taking a path apart the way the file operations need it.
#include <string>

namespace qorw {

struct PathParts {
    std::string folder;  // "." for a bare name, "/" for a name in the root
    std::string name;
};

// The folder a path's last component sits in, and that component: "a/b" gives "a" and "b".
PathParts SplitPath(const std::string& path);

}  // namespace qorw
