/*
 * Tests how the program folder is chosen and how files inside it are found. FindProgramFolder
 * prefers a --home option, then QORW_HOME, then the executable's folder, and removes the option
 * from argv. FolderForExecutable fills a per-user data folder from shipped files only for an
 * installed layout. Path lookups and listings ignore case.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "config/ProgramFolder.h"
#include "support/TempHome.h"

using namespace qorw;
using qorw::test::TempHome;

TEST(ProgramFolder, HomeOptionThenEnvironmentThenExecutableFolder) {
    // Builds a null-terminated argv and returns the chosen folder together with the arguments left
    // after the call, showing that the option was consumed and argc shrank.
    auto find = [](std::vector<std::string> words) {
        std::vector<char*> argv;
        for (auto& w : words) argv.push_back(w.data());
        argv.push_back(nullptr);
        int argc = int(words.size());
        std::string folder = FindProgramFolder(argc, argv.data());
        std::string rest;
        // Starts at 1 to skip the program name and uses argc as updated by the call.
        for (int i = 1; i < argc; ++i) rest += std::string(argv[i]) + ";";
        return std::make_pair(folder, rest);
    };
    setenv("QORW_HOME", "/tmp/env-home", 1);
    // Both the separate and the = form beat the environment, and the result ends with one slash
    // either way.
    EXPECT_EQ(find({"qorw", "--home", "/tmp/h", "x"}), std::make_pair(std::string("/tmp/h/"), std::string("x;")));
    EXPECT_EQ(find({"qorw", "y", "--home=/tmp/h2/"}), std::make_pair(std::string("/tmp/h2/"), std::string("y;")));
    EXPECT_EQ(find({"qorw"}).first, "/tmp/env-home/");
    unsetenv("QORW_HOME");
    // With the variable unset the executable's folder is used; only its trailing slash and its
    // difference from the environment value can be checked.
    const std::string exeFolder = find({"qorw"}).first;
    EXPECT_EQ(exeFolder.back(), '/');
    EXPECT_NE(exeFolder, "/tmp/env-home/");
}

TEST(ProgramFolder, NamesAreFoundIgnoringCaseAndExtensionsListedIgnoringCase) {
    TempHome home;
    home.Write("Sounds/Три_сигнала.WAV", "x");
    home.Write("Sounds/Выстрел_ПМ.wav", "x");
    home.Write("Sounds/readme.txt", "x");
    home.Write("Exercises/Пять стрелков.exc", "x");
    // Existing paths resolve to their spelling on disk, while a path with no match comes back as
    // given so it can be created.
    EXPECT_EQ(ProgramPath("sounds/три_сигнала.wav"), home.Path() + "Sounds/Три_сигнала.WAV");
    EXPECT_EQ(ProgramPath("EXERCISES/ПЯТЬ СТРЕЛКОВ.EXC"), home.Path() + "Exercises/Пять стрелков.exc");
    EXPECT_EQ(ProgramPath("Exercises/Новое.exc"), home.Path() + "Exercises/Новое.exc") << "new files keep their name";
    // The extension matches in any case, other files are left out, and a missing folder lists
    // nothing.
    EXPECT_EQ(ListFiles(home.Path() + "Sounds", ".wav"),
              (std::vector<std::string>{"Выстрел_ПМ.wav", "Три_сигнала.WAV"}));
    EXPECT_TRUE(ListFiles(home.Path() + "Nowhere", ".wav").empty());
    // FoldCase lowers Cyrillic, including Ё, as well as Latin letters.
    EXPECT_EQ(FoldCase("ЁЖЗ Abc ёжз"), "ёжз abc ёжз");
}

// An installed program (binaries in <root>/usr/bin, shipped files in <root>/usr/share/qorw) keeps
// each user's program folder in the XDG data home, filled from the shared files; a folder that
// holds its own files (a build tree) stays the program folder.
TEST(ProgramFolder, AnInstalledProgramFillsTheUsersFolderAndNeverOverwritesIt) {
    TempHome root;
    // Three layouts follow: usr/bin with usr/share/qorw counts as installed, build/bin keeps its
    // own Targets, and other/bin has no shared files.
    root.Write("usr/share/qorw/Targets/target1.bmp", "BM shipped");
    root.Write("usr/share/qorw/Exercises/Пример.exc", "TargetTypes = 1\n");
    root.Write("usr/share/qorw/Qorw.cmt", "Срыв спуска\n");
    root.Write("usr/bin/.keep", "");
    root.Write("build/bin/Targets/target1.bmp", "BM built");
    root.Write("build/share/.keep", "");
    root.Write("other/bin/.keep", "");
    // Points the data home into the temporary root so the user folder is created there.
    setenv("XDG_DATA_HOME", root.File("xdg").c_str(), 1);
    const std::string mine = root.File("xdg/qorw/");

    const struct Case {
        const char* what;
        std::string exeFolder;
        std::string folder;
    } cases[] = {
        {"installed", root.File("usr/bin/"), mine},
        {"a build tree keeps its files beside the binaries", root.File("build/bin/"), root.File("build/bin/")},
        {"no shared files", root.File("other/bin/"), root.File("other/bin/")},
    };
    // Only the installed case copies files; the other two return the executable's folder
    // unchanged.
    for (const Case& c : cases) EXPECT_EQ(FolderForExecutable(c.exeFolder), c.folder) << c.what;
    EXPECT_EQ(root.Read("xdg/qorw/Targets/target1.bmp"), "BM shipped");
    EXPECT_EQ(root.Read("xdg/qorw/Exercises/Пример.exc"), "TargetTypes = 1\n");

    // The instructor changes a shipped file and writes one of his own; an update ships a new file.
    root.Write("xdg/qorw/Exercises/Пример.exc", "TargetTypes = 2\n");
    root.Write("xdg/qorw/qorw.cfg", "SerialPort = 5\n");
    root.Write("usr/share/qorw/Exercises/Новое.exc", "TargetTypes = 3\n");
    // A second run copies only files missing from the user folder and leaves edited and user-made
    // files alone.
    EXPECT_EQ(FolderForExecutable(root.File("usr/bin/")), mine);
    EXPECT_EQ(root.Read("xdg/qorw/Exercises/Пример.exc"), "TargetTypes = 2\n") << "never overwritten";
    EXPECT_EQ(root.Read("xdg/qorw/qorw.cfg"), "SerialPort = 5\n");
    EXPECT_EQ(root.Read("xdg/qorw/Exercises/Новое.exc"), "TargetTypes = 3\n") << "what an update brings is added";

    // Without XDG_DATA_HOME the folder is ~/.local/share/qorw.
    unsetenv("XDG_DATA_HOME");
    // HOME is saved and restored so later tests see the real value.
    const char* home = std::getenv("HOME");
    const std::string savedHome = home ? home : "";
    setenv("HOME", root.File("home").c_str(), 1);
    EXPECT_EQ(FolderForExecutable(root.File("usr/bin/")), root.File("home/.local/share/qorw/"));
    EXPECT_EQ(root.Read("home/.local/share/qorw/Qorw.cmt"), "Срыв спуска\n");
    if (savedHome.empty()) unsetenv("HOME");
    else setenv("HOME", savedHome.c_str(), 1);
}
