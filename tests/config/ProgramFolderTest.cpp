#include <gtest/gtest.h>

#include <cstdlib>

#include "config/ProgramFolder.h"
#include "support/TempHome.h"

using namespace qorw;
using qorw::test::TempHome;

TEST(ProgramFolder, HomeOptionThenEnvironmentThenExecutableFolder) {
    auto find = [](std::vector<std::string> words) {
        std::vector<char*> argv;
        for (auto& w : words) argv.push_back(w.data());
        argv.push_back(nullptr);
        int argc = int(words.size());
        std::string folder = FindProgramFolder(argc, argv.data());
        std::string rest;
        for (int i = 1; i < argc; ++i) rest += std::string(argv[i]) + ";";
        return std::make_pair(folder, rest);
    };
    setenv("QORW_HOME", "/tmp/env-home", 1);
    EXPECT_EQ(find({"qorw", "--home", "/tmp/h", "x"}), std::make_pair(std::string("/tmp/h/"), std::string("x;")));
    EXPECT_EQ(find({"qorw", "y", "--home=/tmp/h2/"}), std::make_pair(std::string("/tmp/h2/"), std::string("y;")));
    EXPECT_EQ(find({"qorw"}).first, "/tmp/env-home/");
    unsetenv("QORW_HOME");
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
    EXPECT_EQ(ProgramPath("sounds/три_сигнала.wav"), home.Path() + "Sounds/Три_сигнала.WAV");
    EXPECT_EQ(ProgramPath("EXERCISES/ПЯТЬ СТРЕЛКОВ.EXC"), home.Path() + "Exercises/Пять стрелков.exc");
    EXPECT_EQ(ProgramPath("Exercises/Новое.exc"), home.Path() + "Exercises/Новое.exc") << "new files keep their name";
    EXPECT_EQ(ListFiles(home.Path() + "Sounds", ".wav"),
              (std::vector<std::string>{"Выстрел_ПМ.wav", "Три_сигнала.WAV"}));
    EXPECT_TRUE(ListFiles(home.Path() + "Nowhere", ".wav").empty());
    EXPECT_EQ(FoldCase("ЁЖЗ Abc ёжз"), "ёжз abc ёжз");
}
