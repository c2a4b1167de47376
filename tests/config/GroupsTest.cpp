/*
 * Tests the group module's free functions and the globals they fill. ListGroups fills g_groupNames
 * from the Groups folder, ReadGroup loads a file's names and path into g_currentGroup, and
 * SaveGroup writes to the path that a successful read remembered. The fixture clears both globals
 * before each test, so no path from an earlier test becomes a save target. Also covered are the
 * name order used for sorting, creating and deleting groups, and the cap on the comment list.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "config/CommentList.h"
#include "config/Groups.h"
#include "config/ProgramFolder.h"
#include "support/TempHome.h"

using namespace qorw;
namespace fs = std::filesystem;

namespace {
struct GroupsFixture : ::testing::Test {
    qorw::test::TempHome home;
    void SetUp() override {
        g_groupNames.clear();
        g_currentGroup = {};
    }
};
}  // namespace

// Lines split on LF with an optional CR dropped. A last line without a line end still counts, a
// blank line becomes an empty name, and an empty file gives no names. Bytes that are not UTF-8 are
// read in the older encoding. ReadGroup returns 0 on success.
TEST_F(GroupsFixture, AGroupFileReadsOneNamePerLineWhateverItsLineEnds) {
    struct Case {
        const char* bytes;
        std::vector<std::string> names;
    } cases[] = {
        {"Иванов\nПетров\nСидоров", {"Иванов", "Петров", "Сидоров"}},  // the last line has no end
        {"Иванов\r\n\r\nСидоров\r\n", {"Иванов", "", "Сидоров"}},        // a blank line is a name
        {"\xC8\xE2\xE0\xED\xEE\xE2\r\n", {"Иванов"}},                   // from an older installation
        {"", {}},
    };
    for (const Case& c : cases) {
        home.Write("Groups/Взвод.grp", c.bytes);
        EXPECT_EQ(ReadGroup(GroupFilePath("Взвод")), 0);
        EXPECT_EQ(g_currentGroup.names, c.names) << c.bytes;
        EXPECT_EQ(g_currentGroup.path, home.File("Groups/Взвод.grp"));
    }
    // 400 characters checks that a long line is not split into several names.
    const std::string longName(400, 'x');
    home.Write("Groups/Взвод.grp", longName + "\n");
    ReadGroup(GroupFilePath("Взвод"));
    EXPECT_EQ(g_currentGroup.names, std::vector<std::string>{longName}) << "a long name stays one name";
}

// A failed read returns 1 and empties the names, but keeps the path of the last good read.
TEST_F(GroupsFixture, AGroupThatCannotBeReadIsEmptyAndKeepsTheRememberedFile) {
    home.Write("Groups/Взвод.grp", "Иванов\n");
    ReadGroup(GroupFilePath("Взвод"));
    EXPECT_EQ(ReadGroup(home.File("Groups/Нет.grp")), 1);
    EXPECT_TRUE(g_currentGroup.names.empty());
    EXPECT_EQ(g_currentGroup.path, home.File("Groups/Взвод.grp"));
}

// Listing keeps the first 100 .grp files in name order and skips other extensions and the bare
// .grp. Reading keeps the first 100 lines but counts all 150 in namesInFile.
TEST_F(GroupsFixture, AtMostAHundredGroupsAndAHundredShooters) {
    std::string lines;
    for (int i = 0; i < 150; ++i) {
        char name[32];
        // %03d zero-pads the numbers, so name order matches numeric order.
        std::snprintf(name, sizeof name, "Группа %03d.grp", i);
        home.Write(std::string("Groups/") + name, "");
        lines += "Стрелок " + std::to_string(i) + "\n";
    }
    home.Write("Groups/Заметки.txt", "");
    home.Write("Groups/.grp", "");
    ListGroups();
    ASSERT_EQ(g_groupNames.size(), 100u);
    EXPECT_EQ(g_groupNames.front(), "Группа 000");
    EXPECT_EQ(g_groupNames.back(), "Группа 099") << "the first hundred by name";

    home.Write("Groups/Рота.GRP", lines);
    // The lowercase name still opens the file stored as Рота.GRP, so the lookup ignores case in
    // both the name and the extension.
    EXPECT_EQ(ReadGroup(GroupFilePath("рота")), 0) << "found whatever the case";
    EXPECT_EQ(g_currentGroup.names.size(), 100u);
    EXPECT_EQ(g_currentGroup.names.back(), "Стрелок 99");
    EXPECT_EQ(g_currentGroup.namesInFile, 150u) << "what a save of the hundred would drop is known";
}

// NameLess is a strict less-than, so equal names give false. Case decides only when the letters
// are otherwise equal, with ё counted as е.
TEST(NameOrder, AsARussianReaderExpects) {
    struct Case {
        const char *a, *b;
        bool less;
    } cases[] = {
        {"adams", "Smith", true},      // case does not count
        {"Smith", "Андреев", true},    // Latin before Cyrillic
        {"ёжиков", "Яшин", true},      // ё among the е, not after я
        {"ёжиков", "Елкин", true},     // ё counts as е first
        {"Ёлкин", "ежов", false},
        {"Ёж", "Еда", false},
        {"Елкин", "Ёлкин", true},      // е before ё when nothing else differs
        {"Ёлкин", "Елкин", false},
        {"Иванов", "иванов", true},    // then by case, capitals first
        {"иванов", "Иванов", false},
        {"Иванов", "Иванов", false},
    };
    for (const Case& c : cases) EXPECT_EQ(NameLess(c.a, c.b), c.less) << c.a << " < " << c.b;
}

// g_groupNames keeps each file's own bytes so the file can be reopened, while GroupShownName
// converts the legacy name for display and sorting.
TEST_F(GroupsFixture, GroupsAreListedInNameOrderAndOldFileNamesReadAsWindows1251) {
    for (const char* name : {"Яшин", "ёжики", "Елки", "adams", "Smith"}) home.Write(std::string("Groups/") + name + ".grp", "");
    home.Write("Groups/\xC0\xE1\xE2.grp", "");  // "Абв" from an older installation
    ListGroups();
    std::vector<std::string> shown;
    for (const std::string& name : g_groupNames) shown.push_back(GroupShownName(name));
    EXPECT_EQ(shown, (std::vector<std::string>{"adams", "Smith", "Абв", "ёжики", "Елки", "Яшин"}));
    EXPECT_EQ(g_groupNames[2], "\xC0\xE1\xE2") << "the file's own bytes, which open it";
    EXPECT_EQ(ReadGroup(GroupFilePath(g_groupNames[2])), 0);
}

// Listing without a Groups folder gives nothing rather than failing. CreateGroup makes the folder
// and an empty file.
TEST_F(GroupsFixture, NoGroupsFolderListsNothingAndTheFirstGroupCreatesIt) {
    ListGroups();
    EXPECT_TRUE(g_groupNames.empty());
    EXPECT_EQ(CreateGroup("Первый взвод"), kGroupCreated);
    EXPECT_TRUE(fs::is_regular_file(home.File("Groups/Первый взвод.grp")));
    EXPECT_EQ(fs::file_size(home.File("Groups/Первый взвод.grp")), 0u);
    ListGroups();
    EXPECT_EQ(g_groupNames, std::vector<std::string>{"Первый взвод"});
}

// A group that exists under any case gives kGroupExists and is not truncated. An empty name, dot
// names and names with a slash give kGroupNotCreated and an empty path, so nothing is created
// outside the Groups folder.
TEST_F(GroupsFixture, CreatingKeepsAnExistingGroupAndRefusesNamesThatAreNotOneFile) {
    home.Write("Groups/Взвод.grp", "Иванов\n");
    EXPECT_EQ(CreateGroup("ВЗВОД"), kGroupExists);
    EXPECT_EQ(home.Read("Groups/Взвод.grp"), "Иванов\n");
    for (const char* bad : {"", ".", "..", "../Взлом", "a/b"}) {
        EXPECT_EQ(CreateGroup(bad), kGroupNotCreated) << bad;
        EXPECT_TRUE(GroupFilePath(bad).empty()) << bad;
    }
    EXPECT_FALSE(fs::exists(home.File("Взлом.grp")));
    EXPECT_FALSE(fs::exists(home.File("Groups/a")));
}

// SaveGroup writes names in the given order and turns an embedded line end into a space, so each
// name stays one line. It also updates the remembered names.
TEST_F(GroupsFixture, SavingWritesTheGivenOrderWithLfToTheRememberedFile) {
    home.Write("Groups/Взвод.grp", "Петров\r\n");
    ReadGroup(GroupFilePath("Взвод"));
    EXPECT_EQ(SaveGroup({"Андреев", "Борисов", "Два\nслова"}), 0);
    EXPECT_EQ(home.Read("Groups/Взвод.grp"), "Андреев\nБорисов\nДва слова\n");
    EXPECT_EQ(g_currentGroup.names.size(), 3u);

    // A path below a regular file cannot be created, so the save must fail with 1.
    g_currentGroup.path = home.File("Groups/Взвод.grp/внутри.grp");  // a file is no folder
    EXPECT_EQ(SaveGroup({"Иванов"}), 1);
    g_currentGroup = {};
    EXPECT_EQ(SaveGroup({"Иванов"}), 1) << "no group read: nowhere to save";
}

// DeleteGroup returns false for a group that is gone and for a name that climbs out of the folder.
TEST_F(GroupsFixture, DeletingRemovesOnlyTheGroupsFile) {
    home.Write("Groups/Взвод.grp", "Иванов\n");
    EXPECT_TRUE(DeleteGroup("Взвод"));
    EXPECT_FALSE(fs::exists(home.File("Groups/Взвод.grp")));
    EXPECT_FALSE(DeleteGroup("Взвод"));
    EXPECT_FALSE(DeleteGroup("../Groups"));
}

// ReadCommentList returns nothing when Qorw.cmt is absent, accepts either line ending, and stops
// at kMaxCommentLines.
TEST_F(GroupsFixture, CommentListIsEveryLineOfQorwCmt) {
    EXPECT_TRUE(ReadCommentList().empty());
    home.Write("Qorw.cmt", "Отлично\r\nСрыв спуска\n");
    EXPECT_EQ(ReadCommentList(), (std::vector<std::string>{"Отлично", "Срыв спуска"}));
    // A file of a million lines gives the dialog the first ones it can show, not all of them.
    std::string huge;
    for (int i = 0; i < 1000000; ++i) huge += "Комментарий " + std::to_string(i) + "\n";
    home.Write("Qorw.cmt", huge);
    const std::vector<std::string> shown = ReadCommentList();
    ASSERT_EQ(shown.size(), kMaxCommentLines);
    EXPECT_EQ(shown.front(), "Комментарий 0");
    // The last entry is number 1000, so entries 0 to 1000 make kMaxCommentLines equal to 1001.
    EXPECT_EQ(shown.back(), "Комментарий 1000");
}
