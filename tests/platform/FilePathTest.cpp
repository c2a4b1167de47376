#include <gtest/gtest.h>

#include "platform/FilePath.h"

using namespace qorw;

// Every writer and lock of the console finds a file's folder this way: a bare name sits in the
// current folder and a name in the root in "/", never in "".
TEST(FilePath, SplitPathGivesTheFolderAndTheName) {
    const struct {
        const char* path;
        const char* folder;
        const char* name;
    } cases[] = {
        {"/home/i/Qorw/Qor.tsh", "/home/i/Qorw", "Qor.tsh"},
        {"Qorw/Упражнения/1.exc", "Qorw/Упражнения", "1.exc"},
        {"qorw.cfg", ".", "qorw.cfg"},
        {"/qorw.cfg", "/", "qorw.cfg"},
        {"Qorw/", "Qorw", ""},
    };
    for (const auto& c : cases) {
        const PathParts parts = SplitPath(c.path);
        EXPECT_EQ(parts.folder, c.folder) << c.path;
        EXPECT_EQ(parts.name, c.name) << c.path;
    }
}
